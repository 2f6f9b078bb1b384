#pragma once
// The invariants of a record list after its reader has run on fuzzed bytes:
// count + 1 slots, the placeholder intact in slot 0, the records those of
// the plain model in file order, and the input file closed again. Then the
// same bytes loaded again, after a different and longer file, and after a
// missing name, give exactly the same list.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/reading/input_file.h"
#include "core/state/record_list.h"
#include "core/state/records.h"
#include "core/state/state.h"
#include "fuzz/fuzz_support.h"

namespace chanxref::fuzz {

template <typename Record>
void CheckRecordList(const RecordList<Record>& list, int count, const std::vector<Record>& expected,
                     const std::string& placeholder_dump) {
  FUZZ_CHECK(count >= 0, "negative count");
  FUZZ_CHECK(static_cast<std::size_t>(count) == expected.size(),
             "count " + std::to_string(count) + ", expected " + std::to_string(expected.size()));
  FUZZ_CHECK(list.size() == static_cast<std::size_t>(count) + 1,
             "list has " + std::to_string(list.size()) + " slots for count " + std::to_string(count));
  FUZZ_CHECK(Dump(list[0]) == placeholder_dump, "placeholder slot is " + Quote(Dump(list[0])));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    FUZZ_CHECK(list[i + 1] == expected[i], "record " + std::to_string(i + 1) + " is " + Quote(Dump(list[i + 1])) +
                                               ", expected " + Quote(Dump(expected[i])));
  }
  FUZZ_CHECK(!InputFileOpen(), "the input file was left open");
}

// `load` is the reader, `list`/`count` its state, `prior` a file of another,
// longer content of the same kind.
template <typename Record, typename Load>
void CheckReader(Load load, const RecordList<Record>& list, const int& count, std::string_view bytes,
                 const TempFile& file, const TempFile& prior, const std::vector<Record>& expected,
                 const std::string& placeholder_dump) {
  file.Write(bytes);
  ResetState();
  FUZZ_CHECK(load(file.Name()), "an existing file gave false");
  CheckRecordList(list, count, expected, placeholder_dump);

  FUZZ_CHECK(!load(MissingName()), "a missing file gave true");
  CheckRecordList(list, count, expected, placeholder_dump);

  FUZZ_CHECK(load(prior.Name()), "the prior file gave false");
  FUZZ_CHECK(load(file.Name()), "the second load gave false");
  CheckRecordList(list, count, expected, placeholder_dump);
  ResetState();
}

// The files a record reader's target loads: the fuzzed bytes, and two
// earlier files of the same kind, a few records and more than the list's
// first capacity, so that some fuzzed loads replace a list that has grown.
struct ReaderFiles {
  ReaderFiles(const char* file_tag, const char* small_tag, const char* large_tag, std::string (*text)(int records))
      : file(file_tag), small_prior(small_tag), large_prior(large_tag) {
    small_prior.Write(text(3));
    large_prior.Write(text(1100));
  }
  TempFile file;
  TempFile small_prior;
  TempFile large_prior;
};

// One fuzz input through a record reader, checked against the reader's
// plain model.
template <typename Record, typename Load, typename Model>
int FuzzRecordReader(const std::uint8_t* data, std::size_t size, const ReaderFiles& files, Load load,
                     const RecordList<Record>& list, const int& count, Model model,
                     const std::string& placeholder_dump) {
  const std::string bytes = MaybeAcrossBufferBoundary(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckReader(load, list, count, bytes, files.file, size % 8 == 1 ? files.large_prior : files.small_prior,
              model(bytes), placeholder_dump);
  return 0;
}

}  // namespace chanxref::fuzz
