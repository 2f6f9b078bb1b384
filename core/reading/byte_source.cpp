/*
 * Reads a file's bytes, inflating them when the file starts with the gzip magic bytes. The
 * constructor buffers the first two bytes to decide this. Plain reads return the buffered bytes
 * first, then read the file directly. Compressed reads feed chunks from Fill through zlib and
 * follow concatenated gzip members. Corrupt, truncated or overly expanding data sets problem_ and
 * makes every later Read return 0 rather than throw. ReadHead uses a ByteSource to collect a
 * file's first bytes.
 */
#include "core/reading/byte_source.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>
#include <string_view>

namespace chanxref {
namespace {

// Compressed bytes are read in smaller pieces than plain ones: a piece
// inflates to several times its size.
constexpr std::size_t kCompressedChunk = std::size_t{1} << 16;

bool IsGzipStart(std::string_view bytes) { return bytes.size() >= 2 && bytes[0] == '\x1f' && bytes[1] == '\x8b'; }

}  // namespace

struct ByteSource::Inflater {
  Inflater() {
    // 16 + the largest window: a gzip header and trailer around the data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
  }
  ~Inflater() { inflateEnd(&stream); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  z_stream stream{};
  bool finished = false;  // the last member ended
};

ByteSource::ByteSource(const FileDescriptor& file) : file_(file) {
  // A single ReadSome may return one byte, so this loops until two bytes are buffered or the file
  // ends.
  while (input_.size() < 2 && Fill()) {
  }
  if (IsGzipStart(input_)) inflater_ = std::make_unique<Inflater>();
}

ByteSource::~ByteSource() = default;

bool ByteSource::Fill() {
  if (input_end_) return false;
  // Drops the consumed bytes before appending, so input_ holds only unread input plus the new
  // chunk. Once a read returns 0, no further reads happen.
  input_.erase(0, input_pos_);
  input_pos_ = 0;
  const std::size_t old = input_.size();
  input_.resize(old + kCompressedChunk);
  const std::size_t got = file_.ReadSome(input_.data() + old, kCompressedChunk);
  input_.resize(old + got);
  read_ += got;
  input_end_ = got == 0;
  return got > 0;
}

std::size_t ByteSource::Read(char* into, std::size_t size) {
  if (!inflater_) {
    if (input_pos_ < input_.size()) {
      const std::size_t count = std::min(size, input_.size() - input_pos_);
      input_.copy(into, count, input_pos_);
      input_pos_ += count;
      return count;
    }
    return input_end_ ? 0 : file_.ReadSome(into, size);
  }
  // After a problem or the last member, every call returns 0, which callers see as end of data.
  if (problem_ || inflater_->finished || size == 0) return 0;
  z_stream& z = inflater_->stream;
  // The avail_out field is a uInt, so very large requests are clamped to what it can hold.
  const auto room = static_cast<uInt>(std::min<std::size_t>(size, UINT_MAX));
  z.next_out = reinterpret_cast<Bytef*>(into);
  z.avail_out = room;
  // Keeps inflating until at least one byte comes out, so a return of 0 means end or a problem,
  // never a pause.
  while (z.avail_out == room) {
    if (input_pos_ == input_.size() && !Fill()) {
      problem_ = "truncated gzip data";
      break;
    }
    z.next_in = reinterpret_cast<Bytef*>(input_.data() + input_pos_);
    z.avail_in = static_cast<uInt>(input_.size() - input_pos_);
    const int status = inflate(&z, Z_NO_FLUSH);
    input_pos_ = input_.size() - z.avail_in;
    // A finished member followed by another gzip header resets the inflater and carries on. Any
    // other trailing bytes end the data.
    if (status == Z_STREAM_END) {
      while (input_.size() - input_pos_ < 2 && Fill()) {
      }
      if (!IsGzipStart(std::string_view(input_).substr(input_pos_))) {
        inflater_->finished = true;
        break;
      }
      inflateReset(&z);
    } else if (status == Z_MEM_ERROR) {
      throw std::bad_alloc();
    } else if (status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_STREAM_ERROR) {
      problem_ = "corrupt gzip data (" + std::string(z.msg != nullptr ? z.msg : "no message") + ")";
      break;
    }
    // Z_OK, or Z_BUF_ERROR when the input ran out: read more.
  }
  const std::size_t produced = room - z.avail_out;
  inflated_ += produced;
  // After the allowance, output beyond kMaxExpansion times the bytes read from the file, counted
  // from the first read, is refused.
  if (inflated_ > kExpansionAllowance && inflated_ / kMaxExpansion > read_) {
    problem_ = "gzip data that expands more than " + std::to_string(kMaxExpansion) + " times";
    return 0;
  }
  return produced;
}

std::string ReadHead(const std::string& name, std::size_t limit, bool* compressed) {
  const FileDescriptor file(OpenRegularFile(name));
  ByteSource source(file);
  std::string head(limit, '\0');
  std::size_t size = 0;
  // Read may return fewer bytes than asked, so this loops until the limit is reached or a read
  // returns 0.
  while (size < limit) {
    const std::size_t got = source.Read(head.data() + size, limit - size);
    if (got == 0) break;
    size += got;
  }
  head.resize(size);
  if (compressed != nullptr) *compressed = source.Compressed();
  return head;
}

}  // namespace chanxref
