#pragma once
// Text for the user holds bytes of two kinds. The system's own words and the
// loaded files' texts are Windows-1252, as every text of the system is.
// Bytes that the user's own system gave (file names, the arguments of a
// command line) are in that system's encoding and are shown as they are:
// decoded as Windows-1252, a folder "Vidéos" would show as "VidÃ©os". A text
// that holds both marks where the second kind, the verbatim bytes, stand.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace chanxref {

// Bytes [start, start + size) of a text.
struct TextSpan {
  std::size_t start = 0;
  std::size_t size = 0;
};

// A text and its verbatim spans, built piece by piece. A text made of
// Windows-1252 alone has no span, so a std::string stands for one.
struct MixedText {
  std::string text;
  std::vector<TextSpan> verbatim;  // in order, apart

  MixedText() = default;
  MixedText(std::string windows1252) : text(std::move(windows1252)) {}
  MixedText(const char* windows1252) : text(windows1252) {}
  MixedText(std::string bytes, std::vector<TextSpan> verbatim_spans)
      : text(std::move(bytes)), verbatim(std::move(verbatim_spans)) {}
  static MixedText Verbatim(std::string_view bytes) { return MixedText().AddVerbatim(bytes); }

  MixedText& operator+=(std::string_view windows1252) {
    text += windows1252;
    return *this;
  }
  MixedText& AddVerbatim(std::string_view bytes);
  MixedText& Append(const MixedText& more);
  bool empty() const { return text.empty(); }
};

// What becomes of verbatim bytes that are no valid UTF-8 when a text goes
// to UTF-8: a terminal gets them as they are, as it gets them from any other
// program; output that must be UTF-8 throughout (the machine formats) gets
// them decoded as Windows-1252, as the rest.
enum class InvalidVerbatim { AsTheyAre, Decoded };

// The text in UTF-8: its Windows-1252 bytes decoded, its verbatim spans as
// they are.
std::string MixedToUtf8(std::string_view text, std::span<const TextSpan> verbatim,
                        InvalidVerbatim invalid = InvalidVerbatim::AsTheyAre);
inline std::string MixedToUtf8(const MixedText& text, InvalidVerbatim invalid = InvalidVerbatim::AsTheyAre) {
  return MixedToUtf8(text.text, text.verbatim, invalid);
}

// Verbatim bytes for output that must be UTF-8: as they are when they are
// valid UTF-8, else decoded as Windows-1252.
std::string VerbatimToUtf8(std::string_view bytes);

}  // namespace chanxref
