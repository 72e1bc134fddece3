// Reads every token of the input with a few capacities; the buffer is sized
// exactly, so any write past capacity + 1 bytes is caught by the sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "config/token_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (int capacity : {0, 1, 63, 4096}) {
    vorlix::ByteStream stream(data, size);
    auto buffer = std::make_unique<char[]>(capacity + 1);
    for (;;) {
      std::size_t before = stream.position();
      vorlix::read_token(buffer.get(), stream, capacity);
      if (std::strlen(buffer.get()) > static_cast<std::size_t>(capacity)) std::abort();
      if (buffer[0] == '\0') break;
      if (stream.position() <= before) std::abort();  // every token consumes input
    }
  }
  return 0;
}
