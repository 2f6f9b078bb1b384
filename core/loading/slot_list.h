#pragma once
// Every file slot and every file format, and what each is. Loading,
// start-up, the load summary, the window's browse dialog and the command
// line's load options read these lists instead of telling slots or formats
// apart themselves: a new format of a slot is its reader plus one entry of
// FileFormats().

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chanxref {

struct ReadNotes;

// The window's browse buttons carry these tags; SlotLoads is indexed by them.
enum SlotTag { kZap2ItSlot = 0, kSiliconDustSlot = 1, kSageScanSlot = 2, kSagePropertiesSlot = 3 };

// A kind of file that a slot reads.
struct FileFormat {
  SlotTag slot;
  std::string_view name;  // what the load summary says a file was read as: "XMLTV guide"
  std::string_view kind;  // "an XMLTV guide", as in "this looks like an XMLTV guide"
  // The browse dialog's filter for these files, as Qt writes name filters:
  // the description, then the patterns in parentheses.
  std::string_view dialog_filter;
  // Whether the first bytes of a file (FileHead::text) look like this
  // format: the load summary's guess at what a file that gave no record is.
  bool (*looks_like)(std::string_view head);
  // Reads the file into the slot's list. False, changing nothing, when no
  // file of that name exists, or when this is not the slot's last format and
  // the file's content is not of this format; I/O errors throw.
  bool (*load)(const std::string& name);
  // Why a file read as this format gave no record, from what its reader
  // noted.
  std::string (*no_records)(const ReadNotes& notes);
  // What the load summary adds to the slot's counts for a file read as
  // this format ("95 channel ids, 77 repeated"), or the empty text; none
  // for most formats.
  std::string (*more_counts)(const ReadNotes& notes) = nullptr;
};

// The first bytes of a file, as the load summary looks at them.
struct FileHead {
  bool compressed = false;  // the file is gzip-compressed
  std::string bytes;        // the bytes, inflated when compressed
  // The same as text: a byte-order mark dropped, UTF-16 decoded to UTF-8.
  std::string text;
};

// A kind of file that users give a slot although no format of the slot
// reads it (or reads it to no use), and what the load summary says of it.
struct WrongFile {
  std::optional<SlotTag> only_in = std::nullopt;  // the slot it is said in; every slot when none
  bool with_records = false;                      // said also when the file gave records
  // The summary's words for a file of this kind; the empty text for any
  // other file.
  std::string (*diagnose)(const FileHead& head) = nullptr;
};

// One count of a slot's records, as the load summary words it.
struct RecordCount {
  std::string_view one;   // "station"
  std::string_view many;  // "stations"
  int (*count)();
  bool said_when_none = true;  // "0 stations"; else a count of none is left out
};

struct FileSlot {
  SlotTag tag;
  std::string_view label;      // the load summary's name of the slot: "Zap2It"
  std::string_view file_noun;  // what a view's notice asks for: "the Zap2It text file"
  // The entry of the folder that start-up loads: a name, or a pattern with
  // one "*" (any run of bytes) of which the first matching entry is loaded.
  std::string_view startup_name;
  // Names start-up tries in order when the folder has no entry of the
  // start-up name: what today's tools call their files.
  std::vector<std::string_view> fallback_names = {};
  std::string_view option;  // the command line's load option: "--zap2it"
  // The browse dialog's filters besides its formats': other names its files
  // come under ("Web page (*.htm *.html)", as a browser saves a page).
  std::vector<std::string_view> more_filters = {};
  bool* loaded;             // the loaded flag that the slot's loads set
  std::vector<RecordCount> records;
};

// The slots in tag order.
const std::vector<FileSlot>& FileSlots();
// The slot of a tag of FileSlots(); nullptr for any other number.
const FileSlot* FindSlot(int tag);
// The slot whose load option is `option`; nullptr when none is.
const FileSlot* FindSlotOption(std::string_view option);

// Every format, in the order the load summary tests their content, a more
// particular test first. A slot tries its formats in this order and takes
// the first that reads the file: the formats recognised by their content
// come first, and the slot's last format is its own reader, which reads any
// file.
const std::vector<FileFormat>& FileFormats();
// The format of the tuner's channel list, which a fetched list is loaded as.
const FileFormat& TunerListFormat();
// The formats of a slot, in list order.
std::vector<const FileFormat*> SlotFormats(int tag);

// The wrong files, in the order the load summary tests them, before it
// guesses at a file of another slot.
const std::vector<WrongFile>& WrongFiles();

// The browse dialog's filters for a slot: its own reader's files first, then
// those of the formats recognised by their content, the slot's other names,
// and all files.
std::vector<std::string_view> DialogFilters(int tag);

}  // namespace chanxref
