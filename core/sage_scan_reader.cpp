// Sage scan lines begin with "CH:" and carry "name:value" fields separated
// by single blanks. Each piece is cut between its own "name:" and " " plus
// the next field's name, both searched from the start of the line, so the
// field order major, minor, prog, phy, frq, mod is what the reader needs.

#include "core/input_file.h"
#include "core/reader_frame.h"
#include "core/readers.h"
#include "core/state.h"
#include "core/text.h"

namespace chanxref {

bool LoadSageScan(const std::string& name) {
  return RunReaderFrame(name, SageScanList, SageScanCount, [](RecordSink<SageScanData>& sink) {
    if (CopyView(CurrentLine, 1, 3) != "CH:") return;
    SageScanData& record = sink.NewRecord();
    const std::string_view phy = TextBetween("phy:", " frq");
    const std::string_view major = TextBetween("major:", " minor");
    const std::string_view minor = TextBetween("minor:", " prog");
    const std::string_view prog = TextBetween("prog:", " phy");
    record.Channel.assign(phy).append("-").append(major).append("-").append(minor);
    record.PhyProg.assign(phy).append("-").append(prog);
    record.Frequency = TextBetween("frq:", " mod");
  });
}

}  // namespace chanxref
