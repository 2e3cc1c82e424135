/*
 * Packs a string into a GZip stream written as Base64 text, and unpacks such text again. Both
 * directions keep their zlib stream and scratch buffer per thread, so repeated calls reuse the
 * memory and threads share no state. A stream is reset whenever it is fetched, and problems come
 * back as failed results with a message. Unpacked output is limited in size and goes through
 * Utf8::Sanitize before it is returned.
 */
#include "core/utils/compression.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "core/utils/base64.h"
#include "core/utils/utf8.h"

namespace PlumekCore::Utils {

namespace {

constexpr int GZIP_WINDOW_BITS = 15 + 16;  // 32 KiB window, GZip wrapper
constexpr int MEMORY_LEVEL = 8;

// Owns one zlib compressor for the life of its thread. Copying is deleted because two copies would
// release the same internal state twice.
class DeflateStream {
public:
  DeflateStream() {
    // Zeroed allocator fields tell zlib to use its default allocation functions; deflateInit2
    // reads them, so this has to come first.
    std::memset(&m_stream, 0, sizeof m_stream);
    m_ready = deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW_BITS,
                           MEMORY_LEVEL, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~DeflateStream() {
    if (m_ready) deflateEnd(&m_stream);
  }
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;

  // Resetting on fetch, not after use, means a call that failed halfway leaves nothing behind for
  // the next one.
  z_stream* Get() { return m_ready && deflateReset(&m_stream) == Z_OK ? &m_stream : nullptr; }

private:
  z_stream m_stream;
  bool m_ready = false;
};

class InflateStream {
public:
  InflateStream() {
    std::memset(&m_stream, 0, sizeof m_stream);
    // With these window bits inflate accepts the GZip wrapper only; raw deflate or zlib-wrapped
    // data is reported as an error.
    m_ready = inflateInit2(&m_stream, GZIP_WINDOW_BITS) == Z_OK;
  }
  ~InflateStream() {
    if (m_ready) inflateEnd(&m_stream);
  }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;

  z_stream* Get() { return m_ready && inflateReset(&m_stream) == Z_OK ? &m_stream : nullptr; }

private:
  z_stream m_stream;
  bool m_ready = false;
};

}  // namespace

Engine::Result<std::string> Compression::CompressStringGZip(std::string_view inputString) {
  thread_local DeflateStream t_deflate;
  thread_local std::string t_buffer;
  z_stream* stream = t_deflate.Get();
  if (!stream) return Engine::Result<std::string>::Fail("GZip: deflate stream unavailable");
  // deflateBound gives the largest size a single finishing call can need, so one deflate() is
  // enough and any result but Z_STREAM_END is a failure.
  const uLong bound = deflateBound(stream, static_cast<uLong>(inputString.size()));
  // The buffer only grows, so it may hold stale bytes past this result; total_out below marks the
  // real end.
  if (t_buffer.size() < bound) t_buffer.resize(bound);
  // zlib declares the input pointer non-const but does not write through it.
  stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(inputString.data()));
  stream->avail_in = static_cast<uInt>(inputString.size());
  stream->next_out = reinterpret_cast<Bytef*>(t_buffer.data());
  stream->avail_out = static_cast<uInt>(bound);
  const int status = deflate(stream, Z_FINISH);
  if (status != Z_STREAM_END) {
    return Engine::Result<std::string>::Fail(std::string("GZip: deflate failed: ") +
                                     (stream->msg ? stream->msg : "no room for the output"));
  }
  std::string text;
  Base64::Encode(std::string_view(t_buffer.data(), stream->total_out), text);
  return Engine::Result<std::string>::Ok(std::move(text));
}

Engine::Result<std::string> Compression::DecompressStringGZip(std::string_view compressedString) {
  thread_local InflateStream t_inflate;
  thread_local std::string t_bytes;
  if (Engine::Status decoded = Base64::Decode(compressedString, t_bytes); !decoded) return decoded.AsFailure();
  // Empty text decodes successfully to no bytes, so it is caught here. A compressed empty string
  // is not empty, as it still has the GZip header and trailer.
  if (t_bytes.empty()) return Engine::Result<std::string>::Fail("GZip: empty stream");
  z_stream* stream = t_inflate.Get();
  if (!stream) return Engine::Result<std::string>::Fail("GZip: inflate stream unavailable");

  std::string out;
  // One byte more than the limit, so that reaching it tells an over-long stream apart.
  const std::size_t capacity = MAX_DECOMPRESSED_BYTES + 1;
  // Starts from a guess of four times the packed size, at least 1024 bytes: 100 packed bytes start
  // at 1024, 1000 at 4000. The loop doubles it when full.
  out.resize(std::min<std::size_t>(capacity, std::max<std::size_t>(t_bytes.size() * 4, 1024)));
  std::size_t produced = 0;
  stream->next_in = reinterpret_cast<Bytef*>(t_bytes.data());
  stream->avail_in = static_cast<uInt>(t_bytes.size());
  for (;;) {
    if (produced == out.size()) {
      if (out.size() == capacity) {
        return Engine::Result<std::string>::Fail("GZip: decompressed text exceeds 16 MiB");
      }
      out.resize(std::min(capacity, out.size() * 2));
    }
    // Set anew on each pass, because growing `out` may move its memory.
    stream->next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    stream->avail_out = static_cast<uInt>(out.size() - produced);
    const int status = inflate(stream, Z_NO_FLUSH);
    // Counted from the buffer rather than total_out, which inflateReset sets back to zero between
    // members.
    produced = out.size() - stream->avail_out;
    if (produced > MAX_DECOMPRESSED_BYTES) {
      return Engine::Result<std::string>::Fail("GZip: decompressed text exceeds 16 MiB");
    }
    if (status == Z_STREAM_END) {
      if (stream->avail_in == 0) break;
      // Another member follows (RFC 1952 allows a series of members).
      if (inflateReset(stream) != Z_OK) return Engine::Result<std::string>::Fail("GZip: reset failed");
      // The next member's output is appended to what is already there. Trailing bytes that do not
      // form a member end in an error.
      continue;
    }
    if (status == Z_OK) continue;
    // No output room left only means the buffer must grow at the top of the loop. The same status
    // with room to spare means the input ran out before the stream's end, which also stops the
    // loop on cut-off data.
    if (status == Z_BUF_ERROR && stream->avail_out == 0) continue;
    if (status == Z_BUF_ERROR) return Engine::Result<std::string>::Fail("GZip: truncated stream");
    return Engine::Result<std::string>::Fail(std::string("GZip: ") +
                                     (stream->msg ? stream->msg : "bad stream"));
  }
  out.resize(produced);
  Utf8::Sanitize(out);
  return Engine::Result<std::string>::Ok(std::move(out));
}

}  // namespace PlumekCore::Utils
