// Decodes picture files as the program loads them and prints, per file, the
// outcome, the size in the file and of the raster, and the decoding time;
// bench/scripts/measure-pictures runs it once per file for its peak memory.
//
//   decode-picture FILE...
#include <chrono>
#include <cstdio>

#include "config/byte_stream.h"
#include "toolkit/textures.h"

namespace {

const char* fault_name(vorlix::PictureFault fault) {
  using vorlix::PictureFault;
  switch (fault) {
    case PictureFault::kNone: return "decoded";
    case PictureFault::kNotAPicture: return "not-a-picture";
    case PictureFault::kUnsupported: return "unsupported";
    case PictureFault::kTooLarge: return "too-large";
    case PictureFault::kTooCostly: return "too-costly";
    case PictureFault::kDamaged: return "damaged";
    case PictureFault::kOutOfMemory: return "out-of-memory";
    case PictureFault::kStopped: return "stopped";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    std::string why;
    auto bytes = vorlix::read_file_bytes(argv[i], vorlix::kMaxPictureFileBytes, &why);
    if (!bytes) {
      std::fprintf(stderr, "decode-picture: %s %s\n", argv[i], why.c_str());
      status = 2;
      continue;
    }
    vorlix::Raster raster;
    vorlix::DecodeTerms terms;
    const auto start = std::chrono::steady_clock::now();
    vorlix::decode_picture(bytes->data(), bytes->size(), raster, &terms);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s %s %lldx%lld %dx%d %.3f\n", argv[i], fault_name(terms.fault), static_cast<long long>(terms.width),
                static_cast<long long>(terms.height), raster.width, raster.height, seconds);
  }
  return status;
}
