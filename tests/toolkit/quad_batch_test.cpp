// The batching of the ES renderer, without a GPU: what reaches a draw call
// when. Each case is a sequence of the toolkit's drawing calls and the
// batches it must give: one per change of texture or blending that has
// quads waiting, none for a colour change, none empty.
#include "toolkit/quad_batch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

// One batch as drawn: its texture, blending, and the colour of each quad.
struct Drawn {
  std::uint32_t texture;
  bool blending;
  std::vector<Rgba> colors;
};

bool operator==(const Drawn& a, const Drawn& b) {
  if (a.texture != b.texture || a.blending != b.blending || a.colors.size() != b.colors.size()) return false;
  for (std::size_t i = 0; i < a.colors.size(); ++i)
    if (a.colors[i].r != b.colors[i].r || a.colors[i].g != b.colors[i].g || a.colors[i].b != b.colors[i].b ||
        a.colors[i].a != b.colors[i].a)
      return false;
  return true;
}

std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  out << "{texture " << d.texture << (d.blending ? ", blended, " : ", opaque, ") << d.colors.size() << " quads:";
  for (const Rgba& c : d.colors) out << " " << int(c.r) << "/" << int(c.a);
  return out << "}";
}

struct Recorder {
  std::vector<Drawn> drawn;
  QuadBatch batch{[this](const Batch& b) {
    Drawn d{b.texture, b.blending, {}};
    EXPECT_EQ(b.vertices.size() % 4, 0u) << "whole quads only";
    for (std::size_t i = 0; i < b.vertices.size(); i += 4) {
      const BatchVertex& v = b.vertices[i];
      for (std::size_t k = 1; k < 4; ++k) EXPECT_EQ(b.vertices[i + k].r, v.r) << "one colour per quad";
      d.colors.push_back({v.r, v.g, v.b, v.a});
    }
    drawn.push_back(std::move(d));
  }};

  void quad() {
    const Vertex corners[4] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}};
    batch.add_quad(corners);
  }
};

constexpr Rgba kWhite{255, 255, 255, 255}, kRed{200, 0, 0, 255}, kShadow{10, 0, 0, 128};

// A script: t<n> binds texture n, b/o blending on/off, c<r> sets colour r
// (kRed or kShadow by its red), q draws a quad, f flushes.
void run(Recorder& r, const std::string& script) {
  for (std::size_t i = 0; i < script.size(); ++i) {
    switch (script[i]) {
      case 't': r.batch.bind_texture(std::uint32_t(script[++i] - '0')); break;
      case 'b': r.batch.set_blending(true); break;
      case 'o': r.batch.set_blending(false); break;
      case 'c': r.batch.set_color(script[++i] == 'r' ? kRed : kShadow); break;
      case 'q': r.quad(); break;
      case 'f': r.batch.flush(); break;
      default: break;
    }
  }
}

TEST(QuadBatch, DrawsWhenTextureOrBlendingChangesAndNeverForAColour) {
  const struct {
    const char* script;
    std::vector<Drawn> expected;
  } cases[] = {
      // Glyphs with shadows: the colour changes every quad, one batch.
      {"t2 cs q cr q cs q cr q f", {{2, true, {kShadow, kRed, kShadow, kRed}}}},
      // A picture drawn opaque, then text over it: two batches.
      {"o t1 q b t2 cr q q f", {{1, false, {kWhite}}, {2, true, {kRed, kRed}}}},
      // Binding the same texture or setting the same blending again changes nothing.
      {"t1 q t1 b q f", {{1, true, {kWhite, kWhite}}}},
      // Changes with nothing waiting draw nothing; a flush of nothing neither.
      {"f t3 o b t1 t2 f", {}},
      // Back and forth between two textures: a batch each time.
      {"t1 q t2 q t1 q f", {{1, true, {kWhite}}, {2, true, {kWhite}}, {1, true, {kWhite}}}},
      // Quads not yet flushed are not drawn.
      {"t1 q q", {}},
  };
  for (const auto& c : cases) {
    Recorder r;
    run(r, c.script);
    EXPECT_EQ(r.drawn, c.expected) << "script: " << c.script;
  }
}

TEST(QuadBatch, AFullBatchIsDrawnBeforeTheNextQuadAndKeepsItsCorners) {
  Recorder r;
  r.batch.bind_texture(4);
  for (std::size_t i = 0; i < QuadBatch::kMaxQuads; ++i) r.quad();
  EXPECT_TRUE(r.drawn.empty());
  r.quad();
  ASSERT_EQ(r.drawn.size(), 1u);
  EXPECT_EQ(r.drawn[0].colors.size(), QuadBatch::kMaxQuads);
  EXPECT_EQ(r.batch.waiting_quads(), 1u);

  std::vector<BatchVertex> seen;
  QuadBatch batch([&](const Batch& b) { seen = b.vertices; });
  batch.set_color({1, 2, 3, 4});
  const Vertex corners[4] = {{10, 20, 0.25f, 0.5f}, {30, 20, 0.75f, 0.5f}, {30, 40, 0.75f, 1}, {10, 40, 0.25f, 1}};
  batch.add_quad(corners);
  batch.flush();
  ASSERT_EQ(seen.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(seen[k].x, corners[k].x);
    EXPECT_EQ(seen[k].y, corners[k].y);
    EXPECT_EQ(seen[k].s, corners[k].s);
    EXPECT_EQ(seen[k].t, corners[k].t);
    EXPECT_EQ(seen[k].b, 3);
    EXPECT_EQ(seen[k].a, 4);
  }
}

}  // namespace
}  // namespace vorlix
