#pragma once
// The bytes of a file as the XMLTV guide reader and the load summary take
// them: a file that starts with gzip's magic bytes 1f 8b is inflated as a
// stream (zlib), member after member, so that a compressed guide is read
// only as far as its reader asks and costs a fixed few buffers more than
// the same guide uncompressed; any other file is passed on as it is.
//
// Inflating ends early, with a problem that says why, when the data is
// corrupt, when the file ends inside a member, and when the data inflates
// to more than kMaxExpansion times the compressed bytes read (past the
// first kExpansionAllowance bytes): real guides compress some ten times, a
// compression bomb a thousand. Bytes after a member that do not start
// another member are ignored, as gzip itself does with trailing zeros.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/reading/input_file.h"

namespace chanxref {

class ByteSource {
 public:
  static constexpr std::uint64_t kMaxExpansion = 100;
  static constexpr std::uint64_t kExpansionAllowance = std::uint64_t{4} << 20;

  // Reads the first bytes of `file` to see whether it is compressed.
  explicit ByteSource(const FileDescriptor& file);
  ~ByteSource();
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  bool Compressed() const { return inflater_ != nullptr; }

  // Up to `size` bytes (inflated, for a compressed file) into `into`; 0 at
  // the end of the data, or where inflating stopped early. I/O errors throw
  // IoError.
  std::size_t Read(char* into, std::size_t size);

  // Why inflating stopped before the end of the data: "corrupt gzip data
  // (MESSAGE)", "truncated gzip data" or "gzip data that expands more than
  // 100 times"; nullopt while the data is whole.
  const std::optional<std::string>& Problem() const { return problem_; }

 private:
  struct Inflater;
  bool Fill();

  const FileDescriptor& file_;
  std::string input_;         // bytes read and not yet passed on or inflated
  std::size_t input_pos_ = 0;
  bool input_end_ = false;
  std::unique_ptr<Inflater> inflater_;
  std::uint64_t read_ = 0;     // compressed bytes read
  std::uint64_t inflated_ = 0;
  std::optional<std::string> problem_;
};

// The first `limit` bytes of the file `name` as ByteSource gives them, or
// fewer when it has fewer; whether it was compressed in `compressed`. I/O
// errors throw IoError.
std::string ReadHead(const std::string& name, std::size_t limit, bool* compressed = nullptr);

}  // namespace chanxref
