// Reading a whole stream buffer straight into a string, sized up front when it can seek.
#include "reader/stream_text.h"

#include <istream>

namespace Json {
namespace detail {
namespace {

constexpr size_t kMinimumRoom = 64 * 1024;

// Room for the bytes left in a seekable buffer plus one, so that the read that finds the end
// needs no growth; a fixed amount when the buffer cannot tell. Its position is kept.
size_t initialRoom(std::streambuf& buffer) {
  const std::streampos here = buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
  if (here == std::streampos(-1)) return kMinimumRoom;
  const std::streampos last = buffer.pubseekoff(0, std::ios_base::end, std::ios_base::in);
  buffer.pubseekpos(here, std::ios_base::in);
  if (last == std::streampos(-1)) return kMinimumRoom;
  return last > here ? static_cast<size_t>(last - here) + 1 : 1;
}

}  // namespace

String readStream(std::istream& in) {
  String text;
  std::streambuf* buffer = in.rdbuf();
  if (buffer == nullptr) return text;
  text.resize(initialRoom(*buffer));
  size_t used = 0;
  for (;;) {
    const std::streamsize got =
        buffer->sgetn(&text[used], static_cast<std::streamsize>(text.size() - used));
    if (got <= 0) break;
    used += static_cast<size_t>(got);
    if (used == text.size()) text.resize(text.size() * 2);
  }
  text.resize(used);
  return text;
}

}  // namespace detail
}  // namespace Json
