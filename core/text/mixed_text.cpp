/*
 * Keeps a byte text with marked verbatim spans and turns it into UTF-8. Bytes outside the spans
 * are read as Windows-1252, while bytes inside may already be UTF-8. AddVerbatim and Append keep
 * the spans in ascending, non-overlapping order, which MixedToUtf8 needs to walk the text and the
 * spans together.
 */
#include "core/text/mixed_text.h"

#include "core/text/windows1252.h"

namespace chanxref {

MixedText& MixedText::AddVerbatim(std::string_view bytes) {
  if (bytes.empty()) return *this;
  // A span that ends exactly where the text ends is extended, so consecutive verbatim additions
  // make one span.
  if (!verbatim.empty() && verbatim.back().start + verbatim.back().size == text.size()) {
    verbatim.back().size += bytes.size();
  } else {
    verbatim.push_back({text.size(), bytes.size()});
  }
  text += bytes;
  return *this;
}

MixedText& MixedText::Append(const MixedText& more) {
  std::size_t at = 0;
  for (const TextSpan& span : more.verbatim) {
    *this += std::string_view(more.text).substr(at, span.start - at);
    AddVerbatim(std::string_view(more.text).substr(span.start, span.size));
    at = span.start + span.size;
  }
  return *this += std::string_view(more.text).substr(at);
}

std::string VerbatimToUtf8(std::string_view bytes) {
  Utf8Check check;
  check.Feed(bytes);
  // Verbatim bytes that already form valid UTF-8 pass unchanged; any others are decoded as
  // Windows-1252.
  return check.Valid() ? std::string(bytes) : Windows1252ToUtf8(bytes);
}

std::string MixedToUtf8(std::string_view text, std::span<const TextSpan> verbatim, InvalidVerbatim invalid) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (const TextSpan& span : verbatim) {
    out += Windows1252ToUtf8(text.substr(at, span.start - at));
    const std::string_view bytes = text.substr(span.start, span.size);
    out += invalid == InvalidVerbatim::Decoded ? VerbatimToUtf8(bytes) : std::string(bytes);
    at = span.start + span.size;
  }
  out += Windows1252ToUtf8(text.substr(at));
  return out;
}

}  // namespace chanxref
