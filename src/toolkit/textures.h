// The image loader and the two texture classes. The loader decodes picture
// files into its working raster; a texture turns that raster into a mipmapped
// texture made through the renderer. The font sheet also keeps its pixels,
// which the font measures; a picture keeps none once uploaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/raster.h"
#include "toolkit/renderer.h"
#include "toolkit/tree.h"

namespace vorlix {

// Decodes a JPEG or PNG file held in memory, told apart by content (a PNG
// begins with its signature; anything else is taken for a JPEG). False, out
// unchanged, when the picture is refused; terms, when given, say why.
bool decode_picture(const unsigned char* data, std::size_t size, Raster& out, DecodeTerms* terms = nullptr);

// Decodes picture files where they are; writes and deletes nothing. A path
// may use '\' or '/' between its parts.
class MainGraphic final : public ORVCTL_Base {
 public:
  MainGraphic() = default;
  ~MainGraphic() override { Release(false); }
  void Release(bool all_following) override;

  // Decodes a JPEG or PNG file, told apart by content, into bitmap (3
  // channels), on terms. False, bitmap unchanged, when the file cannot be
  // read or is not a valid picture; terms.fault then says why a picture
  // was refused (kNone when the file could not be read).
  bool LoadJpeg(std::string_view path);
  // Decodes a BMP file into bitmap (1 coverage channel). False, bitmap
  // unchanged, when the file cannot be read or is not a valid picture.
  bool LoadBmp(std::string_view path);

  Raster bitmap;  // the working raster shared by every load
  // Every picture decode is asked terms.stop between rows (the program sets
  // it, so that a signal ends a slow decode) and tells why it failed.
  DecodeTerms terms;
};

// A white texture whose alpha is the coverage of an 8-bit BMP: the font sheet.
class gTexture8 final : public ORVCTL_Base {
 public:
  gTexture8(MainGraphic* loader, Renderer& renderer);
  ~gTexture8() override { Release(false); }
  void Release(bool all_following) override;

  // Loads a BMP file. False when the file cannot be decoded (the texture
  // stays as it was) or when the texture cannot be built (it is left empty).
  bool Load(std::string_view path);
  // Deletes the texture and the pixel buffer.
  void Free();

  std::unique_ptr<unsigned char[]> pixels;  // width x height x R, G, B, A; null when none
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::uint32_t texture = 0;  // 0 when none
  MainGraphic* loader;

 private:
  bool Upload();
  Renderer& renderer_;
};

// An opaque RGB texture made from a JPEG or PNG file. It uploads the loader's raster
// as it is and keeps no pixel copy: nothing reads a picture's pixels after
// the upload, and the copies of the six start-up pictures cost ~10 MB.
class gTexture24 final : public ORVCTL_Base {
 public:
  gTexture24(MainGraphic* loader, Renderer& renderer);
  ~gTexture24() override { Release(false); }
  void Release(bool all_following) override;

  // Loads a JPEG or PNG file. False when the file cannot be decoded (the texture
  // stays as it was) or when the texture cannot be built (it is left empty).
  bool Load(std::string_view path);
  // Deletes the texture.
  void Free();

  std::int32_t height = 0;
  std::int32_t width = 0;
  std::uint32_t texture = 0;  // 0 when none
  std::string file;           // the path the texture was made from; empty when none
  MainGraphic* loader;

 private:
  bool Upload();
  Renderer& renderer_;
};

}  // namespace vorlix
