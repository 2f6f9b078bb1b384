#pragma once
// The records the three list readers build. Every field is a byte string,
// and each record knows which of its fields its file gave (`given`). A field
// that no line of its record sets is not given and holds the text the text
// tables print for it: the placeholder "   -" for the readers of the four
// tables' files (every field of a new record starts so), the empty text
// where the files users make today have no such field. The joins compare
// the texts, so a field not given joins as its text does; the machine
// formats ask `given` and print no value for it.

#include <cstdint>
#include <string>
#include <string_view>

namespace chanxref {

inline constexpr const char* PlaceholderText = "   -";
inline constexpr int ListCapacity = 1000;

// Which fields of a record its file gave: bit n for field n of the
// record's Field order.
class GivenFields {
 public:
  constexpr bool Has(unsigned field) const { return ((bits_ >> field) & 1u) != 0; }
  constexpr void Add(unsigned field) { bits_ = static_cast<std::uint8_t>(bits_ | (1u << field)); }
  bool operator==(const GivenFields&) const = default;

 private:
  std::uint8_t bits_ = 0;
};

struct Zap2ItData {
  enum Field : unsigned { kStnNum, kChannel, kStaName };
  std::string StnNum = PlaceholderText;
  std::string Channel = PlaceholderText;
  std::string StaName = PlaceholderText;
  GivenFields given;
  bool operator==(const Zap2ItData&) const = default;
};

struct SiliconDustData {
  enum Field : unsigned { kModulation, kFrequency, kPhyProg, kGuideNumber, kGuideName, kResolution, kAspect };
  std::string Modulation = PlaceholderText;
  std::string Frequency = PlaceholderText;
  std::string PhyProg = PlaceholderText;
  std::string GuideNumber = PlaceholderText;
  std::string GuideName = PlaceholderText;
  std::string Resolution = PlaceholderText;
  std::string Aspect = PlaceholderText;
  GivenFields given;
  // The remap view's renaming pass appended "DT" to GuideName; the reports
  // read the names as loaded.
  bool Renamed = false;
  // What a tuner's channel list says of the program: it is copy-protected
  // ("DRM"), or an ATSC 3.0 entry, with the record number of the same
  // station's ATSC 1.0 entry (0 for none). Neither is part of the Dump.
  bool CopyProtected = false;
  bool Atsc3 = false;
  int Atsc1Program = 0;
  bool operator==(const SiliconDustData&) const = default;
};

// The program's guide name as the scan gave it.
inline std::string_view NameAsRead(const SiliconDustData& program) {
  const std::string_view name = program.GuideName;
  return program.Renamed ? name.substr(0, name.size() - 2) : name;
}

// A channel line of a .frq as Sage itself reads it (for what the tuner
// does with a tune string): "CH:" or "ch:" after leading blanks, then
// "name:value" fields separated by blanks, looked up by name in any order;
// a line without a "phy:" that is an integer is no channel. A field that is
// absent or no integer reads as 0, the index as -1. A scan has as many of
// these as lines, so they hold numbers only.
struct SageChannel {
  std::int32_t index = -1;
  std::int32_t major = 0;
  std::int32_t minor = 0;
  std::int32_t prog = 0;
  std::int32_t phy = 0;
  bool operator==(const SageChannel&) const = default;
  bool SameChannel(const SageChannel& other) const {
    return phy == other.phy && major == other.major && minor == other.minor;
  }
  // "phy-major-minor", as Sage's own scan writes a physical channel.
  std::string Channel() const {
    return std::to_string(phy) + "-" + std::to_string(major) + "-" + std::to_string(minor);
  }
  // "phy-prog", as the tuner's scan joins the two.
  std::string PhyProg() const { return std::to_string(phy) + "-" + std::to_string(prog); }
};

struct SageScanData {
  enum Field : unsigned { kChannel, kPhyProg, kFrequency, kFrqValue };
  std::string Channel = PlaceholderText;
  std::string PhyProg = PlaceholderText;
  std::string Frequency = PlaceholderText;
  // The frequency as the line really holds it: the text after the first
  // "frq:" up to the next blank or the end of the line, whatever follows
  // (Frequency, cut at " mod", is empty for over-the-air lines). Not part
  // of the record's Dump.
  std::string FrqValue = PlaceholderText;
  GivenFields given;
  // The same line as Sage itself reads it, and its place among the lines
  // Sage reads (SageChannels); -1 where Sage skips the line: it has no
  // "phy:". Not part of the record's Dump.
  SageChannel Sage;
  std::int32_t SageLine = -1;
  bool SageSkips() const { return SageLine < 0; }
  bool operator==(const SageScanData&) const = default;
};

// The text fields of each record type, in its Field order.
template <typename Record>
struct RecordFields;
template <>
struct RecordFields<Zap2ItData> {
  static constexpr std::string Zap2ItData::*kMembers[] = {&Zap2ItData::StnNum, &Zap2ItData::Channel,
                                                          &Zap2ItData::StaName};
  static constexpr unsigned kDumped = 3;
};
template <>
struct RecordFields<SiliconDustData> {
  static constexpr std::string SiliconDustData::*kMembers[] = {
      &SiliconDustData::Modulation,  &SiliconDustData::Frequency, &SiliconDustData::PhyProg,
      &SiliconDustData::GuideNumber, &SiliconDustData::GuideName, &SiliconDustData::Resolution,
      &SiliconDustData::Aspect};
  static constexpr unsigned kDumped = 7;
};
template <>
struct RecordFields<SageScanData> {
  static constexpr std::string SageScanData::*kMembers[] = {&SageScanData::Channel, &SageScanData::PhyProg,
                                                            &SageScanData::Frequency, &SageScanData::FrqValue};
  static constexpr unsigned kDumped = 3;
};

// The text of a field.
template <typename Record>
const std::string& FieldText(const Record& record, typename Record::Field field) {
  return record.*RecordFields<Record>::kMembers[field];
}

// The field the file gives, to be set: the one way a reader sets a field.
template <typename Record>
std::string& Give(Record& record, typename Record::Field field) {
  record.given.Add(field);
  return record.*RecordFields<Record>::kMembers[field];
}

// A capture device input that a guide provider feeds, or a capture device
// (a network encoder) none of whose inputs has a guide provider: then
// HasProvider is false, ProviderId, TuningMode and TuningPlugin are empty
// and Input is empty. The last three fields are not part of its Dump.
struct CaptureDevice {
  std::string ProviderId;
  std::string TuningMode;
  std::string TuningPlugin;
  std::string EncoderMerit;
  std::string DeviceName;
  std::string DeviceNum;
  std::string Encoder;  // the encoder id of its keys ("31035317")
  std::string Input;    // the input's crossbar type and index ("100/0")
  bool HasProvider = true;
  bool operator==(const CaptureDevice&) const = default;
};

// What stands for the provider of a device that has none.
inline constexpr const char* kNoGuideProvider = "no guide provider";

// Canonical one-line dumps, for tests and diagnostics: fields in order,
// separated by "|", bytes as they are. A field not given whose text is not
// the placeholder is written after a "~", a given field whose text is the
// placeholder in double quotes.
std::string Dump(const Zap2ItData& r);
std::string Dump(const SiliconDustData& r);
std::string Dump(const SageScanData& r);
std::string Dump(const CaptureDevice& r);

}  // namespace chanxref
