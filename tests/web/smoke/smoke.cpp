// The web libraries working together in a browser: an SDL window with an
// OpenGL ES 2 (WebGL 1) context, cleared to blue, showing two textured quads,
// the left one a PNG decoded by libpng (its pixels inflated by zlib), the
// right one a JPEG decoded by libjpeg. A JPEG of garbage must come back as a
// decoding error through libjpeg's error exit (setjmp/longjmp in WebAssembly).
// The outcome goes to the page's title, "smoke: drawn" or "smoke: failed: why",
// for the browser-side check, which reads the colours off a screenshot.
#include <SDL.h>
#include <SDL_opengles2.h>
#include <emscripten.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
};

void report(const std::string& outcome) {
  std::printf("%s\n", outcome.c_str());
  EM_ASM({ document.title = UTF8ToString($0); }, outcome.c_str());
}

int fail(const std::string& why) {
  report("smoke: failed: " + why);
  return 1;
}

// ---- decoding ----------------------------------------------------------------

// Returns false, with `why` set, when the file cannot be read as a PNG.
bool read_png(const char* path, Picture& out, std::string& why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    why = image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    why = image.message;
    return false;
  }
  return true;
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf target;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jump_on_error(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, error->message);
  std::longjmp(error->target, 1);
}

// Returns false, with `why` set, when the bytes are not a JPEG libjpeg can
// decode; libjpeg's state is released either way.
bool decode_jpeg(const std::vector<unsigned char>& bytes, Picture& out, std::string& why) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jump_on_error;
  if (setjmp(error.target)) {
    why = error.message;
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &out.rgba[static_cast<size_t>(info.output_scanline) * out.width * 4];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

std::vector<unsigned char> file_bytes(const char* path) {
  std::vector<unsigned char> bytes;
  if (std::FILE* f = std::fopen(path, "rb")) {
    unsigned char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
      bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
  }
  return bytes;
}

// ---- drawing -------------------------------------------------------------------

const char* const vertex_shader =
    "attribute vec2 position; attribute vec2 uv; varying vec2 v_uv;\n"
    "void main() { v_uv = uv; gl_Position = vec4(position, 0.0, 1.0); }\n";
const char* const fragment_shader =
    "precision mediump float; varying vec2 v_uv; uniform sampler2D picture;\n"
    "void main() { gl_FragColor = texture2D(picture, v_uv); }\n";

GLuint compile(GLenum kind, const char* text) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

GLuint texture_of(const Picture& picture) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, picture.rgba.data());
  return texture;
}

// Draws the picture over the canvas rectangle [x0, x1) x [y0, y1) in pixels
// from the top left, its first row at the top. The vertices go through a
// buffer object: WebGL has no client-side vertex arrays.
void draw_quad(GLuint texture, float x0, float y0, float x1, float y1, float w, float h) {
  auto cx = [w](float x) { return x / w * 2 - 1; };
  auto cy = [h](float y) { return 1 - y / h * 2; };
  const GLfloat vertices[] = {cx(x0), cy(y0), 0, 0, cx(x1), cy(y0), 1, 0,
                              cx(x0), cy(y1), 0, 1, cx(x1), cy(y1), 1, 1};
  glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STREAM_DRAW);
  glBindTexture(GL_TEXTURE_2D, texture);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), nullptr);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat),
                        reinterpret_cast<const void*>(2 * sizeof(GLfloat)));
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace

int main() {
  const int width = 128, height = 64;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
    return fail(std::string("SDL_Init: ") + SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        width, height, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return fail(std::string("window: ") + SDL_GetError());
  std::printf("video driver %s, GL %s, renderer %s\n", SDL_GetCurrentVideoDriver(),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  Picture png, jpeg, garbage_out;
  std::string why;
  if (!read_png("/smoke/top-red-bottom-green.png", png, why))
    return fail("PNG: " + why);
  if (!decode_jpeg(file_bytes("/smoke/left-yellow-right-violet.jpg"), jpeg, why))
    return fail("JPEG: " + why);
  std::vector<unsigned char> garbage(64, 0x5a);
  if (decode_jpeg(garbage, garbage_out, why))
    return fail("a JPEG of garbage was decoded");
  std::printf("garbage JPEG refused: %s\n", why.c_str());

  GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, vertex_shader));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment_shader));
  glBindAttribLocation(program, 0, "position");
  glBindAttribLocation(program, 1, "uv");
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) return fail("the shaders did not link");
  glUseProgram(program);
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);

  glViewport(0, 0, width, height);
  glClearColor(32 / 255.f, 96 / 255.f, 160 / 255.f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  draw_quad(texture_of(png), 8, 8, 56, 56, width, height);
  draw_quad(texture_of(jpeg), 72, 8, 120, 56, width, height);
  SDL_GL_SwapWindow(window);
  if (GLenum error = glGetError(); error != GL_NO_ERROR)
    return fail("GL error " + std::to_string(error));
  report("smoke: drawn");
  return 0;
}
