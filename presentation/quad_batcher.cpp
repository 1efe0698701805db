/*
 * Turns rectangles, lines, outlines and laid-out text into coloured, textured triangles and sends
 * them to the engine in runs that share one image and one state block. A queued draw works out
 * four corners, makes its image current, lets Shows and DrawUncovered drop or cut the quad, and
 * adds the rest to the vertex arrays. Those arrays carry no state of their own, so the setters
 * send the queue before they change what Flush will read. Projection and tint differ: they are
 * worked into each vertex as it is appended. Glyph images that are not power-of-two bypass the
 * queue, which is sent first to keep the paint order. BeginFrame comes before the frame's draws,
 * since it records the target that SetRenderTarget returns to.
 */
#include "presentation/quad_batcher.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/gr_device.h"
#include "presentation/bitmap_font.h"
#include "presentation/formatted_text.h"
#include "presentation/material.h"
#include "presentation/modulate_color.h"
#include "presentation/quad_batcher_testing.h"
#include "presentation/runtime_atlas.h"
#include "runtime/log.h"

QuadBatcher* g_quadBatcher = nullptr;
int g_wideMode = 0;
int g_wideOffset = 0;

namespace {

constexpr Color kWhite{255, 255, 255, 255};

QuadObserver* g_quadObserver = nullptr;  // tests only (quad_batcher_testing.h)

// Called before a quad is tested for being hidden or covered, so the observer also hears of quads
// that never reach the queue.
void Observe(const Image* image, const QuadRect& rect, const TextureRect& tex, float angle, Color colour,
             const Material* material, Point pivot = {}) {
  if (g_quadObserver) [[unlikely]] {
    g_quadObserver->OnQuad(DrawnQuad{image, rect, angle, pivot, colour, material, tex});
  }
}

// The device's numbers of the blend factors and the texture operation the skip of clear quads reads.
constexpr uint8_t kBlendOne = 2, kBlendSourceAlpha = 5, kBlendInverseSourceAlpha = 6;
constexpr uint8_t kModulate = 4;

// Texture times vertex colour, blended by source alpha, clamped addressing.
constexpr GrStateBlock kDefaultStates{{1, 1, 0, 0}, 4, 4, 1, 0x65, 0x0F};

Color WithAlpha(Color c, uint8_t a) {
  c.a = a;
  return c;
}

}  // namespace

// Returns the observer it replaces, so that a caller can put that one back afterwards.
QuadObserver* SetQuadObserver(QuadObserver* observer) {
  QuadObserver* previous = g_quadObserver;
  g_quadObserver = observer;
  return previous;
}

QuadBatcher::QuadBatcher()
    : positions(new float[2 * kMaxVertices]),
      colours(new uint32_t[kMaxVertices]),
      texCoords(new float[2 * kMaxVertices]),
      indices(new uint16_t[kMaxVertices]),
      defaultStates(kDefaultStates),
      currentStates{{1, 1, 0, 0}, 1, 1, 1, 0x65, 0x0F} {
  // Queued vertices are never shared between triangles, so one ascending list serves every Flush;
  // the highest index, 2003, fits in 16 bits.
  for (int32_t i = 0; i < kMaxVertices; ++i) indices[i] = static_cast<uint16_t>(i);
  Reset();
}

// Defined here because the unique_ptr to RuntimeAtlas needs the complete type to delete it, and
// the header only declares the class.
QuadBatcher::~QuadBatcher() { Destroy(); }

// Vertices still queued are dropped, not drawn; call Flush first if they matter.
void QuadBatcher::Reset() {
  atlas.reset();
  image.Release();
  renderTarget.Release();
  material = nullptr;
  vertexCount = 0;
  projection = Matrix3::Identity;
  tint = kWhite;
  // With a 1024-pixel screen this is -(1366 - 1024) / 2 = -171, the left edge of the wide picture
  // in game coordinates. Only the stored rectangle changes here; the engine's clip is not touched.
  clipRect[0] = -(kWideWidth - screenWidth) / 2;
  clipRect[1] = 0;
  clipRect[2] = kWideWidth;
  clipRect[3] = screenHeight;
}

// Can run twice, as it does when the destructor follows an explicit call. With the arrays gone and
// the count at 0, AppendVertices and Flush return without doing anything.
void QuadBatcher::Destroy() {
  atlas.reset();
  positions.reset();
  colours.reset();
  texCoords.reset();
  indices.reset();
  vertexCount = 0;
  renderTarget.Release();
  image.Release();
}

RuntimeAtlas& QuadBatcher::Atlas() {
  if (!atlas) atlas = std::make_unique<RuntimeAtlas>();
  return *atlas;
}

// The engine takes edges, not sizes. The wide clip starts at 0 without the wide offset, so the
// strips either side of the 1024-pixel picture can be drawn to as well. clipRect is left as it
// was.
void QuadBatcher::SetBackBufferClip() { grSetClipRect(0, 0, g_wideMode ? kWideWidth : screenWidth, screenHeight); }

bool QuadBatcher::BeginFrame() {
  UncoverAll();
  Atlas();
  grBeginFrame();
  currentStates = defaultStates;
  // Read before the next line deselects it; SetRenderTarget selects this target again when it is
  // given an empty reference.
  backBufferTarget = grGetRenderTarget();
  grSetRenderTarget(nullptr);
  SetBackBufferClip();
  projection = Matrix3::Identity;
  return true;
}

// ---- State switches.

void QuadBatcher::SetImage(ResourceRef<Image> newImage) {
  if (newImage == image) return;
  // Flush reads the image member when it draws, so triangles queued under the old image must go
  // out before it is replaced.
  Flush();
  image = std::move(newImage);
}

void QuadBatcher::SetMaterial(const Material* newMaterial) {
  if (newMaterial == material) return;
  Flush();
  material = newMaterial;
  // The block is copied. Changing the states inside the current material has no effect on later
  // draws, and setting the same pointer again returns early above.
  currentStates = material ? material->states : defaultStates;
}

void QuadBatcher::SetRenderTarget(ResourceRef<Image> target) {
  // An image that cannot be drawn into is refused before anything is sent or changed, so the
  // present target stays selected.
  if (target == renderTarget || (target && !target->isRenderTarget)) return;
  Flush();
  renderTarget = std::move(target);
  if (renderTarget) {
    renderTarget->GetSprite();  // a target lost with the device is made again before it is selected
    grSetRenderTarget(renderTarget->renderTarget);
  } else {
    grSetRenderTarget(backBufferTarget);
    // Coming back to the back buffer opens the clip to its full size; a narrower clip set earlier
    // has to be set again.
    SetBackBufferClip();
  }
  // The world matrix contains half the target's width and height, so the same transform gives a
  // different matrix for each target size.
  SetTransform(transform);
}

void QuadBatcher::SetTransform(const Matrix4& m) {
  Flush();
  transform = m;
  const float w = static_cast<float>(renderTarget ? renderTarget->width : screenWidth);
  const float h = static_cast<float>(renderTarget ? renderTarget->height : screenHeight);
  // Applied left to right to row vectors. On the 1024 x 768 screen, (-1, 1) becomes (-1, -1) after
  // the y flip, then (0, 0), and stays at pixel (0, 0); (1, -1) becomes (1, 1), then (2, 2), then
  // pixel (1024, 768).
  Matrix4 world = m * Matrix4::Scaling(1, -1, 1) * Matrix4::TranslationXYZ(1, 1, 0) *
                  Matrix4::Scaling(w / 2, h / 2, 1);
  // The shift comes last so that it counts in whole pixels. A render target has no side strips and
  // is not shifted.
  if (g_wideMode && !renderTarget) world = world * Matrix4::TranslationXYZ(static_cast<float>(g_wideOffset), 0, 0);
  grSetWorldMatrix(world.m);
}

void QuadBatcher::SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  Flush();
  clipRect[0] = x;
  clipRect[1] = y;
  clipRect[2] = width;
  clipRect[3] = height;
  const int32_t shift = g_wideMode ? g_wideOffset : 0;
  // clipRect keeps the unshifted values while the engine gets shifted edges. With an offset of
  // 171, (10, 20, 100, 50) becomes the edges 181, 20, 281, 70.
  grSetClipRect(x + shift, y, x + width + shift, y + height);
}

// ---- Queue and draw.

void QuadBatcher::Flush() {
  // Makes a call on an empty queue cost nothing, which lets the setters flush without checking
  // first.
  if (vertexCount == 0) return;
  if (image) {
    grDrawTexturedTriangles(currentStates, image->GetSprite(), vertexCount, positions.get(), colours.get(),
                            texCoords.get(), vertexCount / 3, indices.get());
  } else {
    grDrawColouredTriangles(currentStates, vertexCount, positions.get(), colours.get(), vertexCount / 3,
                            indices.get());
  }
  vertexCount = 0;
}

// Treats the point as the row vector (x, y, 1) and divides by the resulting w. With an identity
// matrix except for m[6] = 10, the point (5, 5) has w = 1 and lands on (15, 5). A w of 0 has no
// finite result and gives (0, 0).
Point QuadBatcher::Project(float x, float y) const {
  const float* m = projection.m;
  const float w = m[2] * x + m[5] * y + m[8];
  if (w == 0.0f) return {0.0f, 0.0f};
  return {(m[0] * x + m[3] * y + m[6]) / w, (m[1] * x + m[4] * y + m[7]) / w};
}

// Takes all n vertices or none, and never sends the queue to make room: AddTriangles and
// DrawIndexed see to that beforehand. Tint and projection are applied here, so game code can
// change either between draws without a flush.
void QuadBatcher::AppendVertices(const QuadVertex* v, int32_t n) {
  if (n <= 0 || !positions) return;
  if (n > kMaxVertices - vertexCount) {
    kqLog("render", "%d vertices refused: the queue holds %d more", n, kMaxVertices - vertexCount);
    return;
  }
  float* p = positions.get() + 2 * vertexCount;
  float* t = texCoords.get() + 2 * vertexCount;
  uint32_t* c = colours.get() + vertexCount;
  // The flag alone decides whether the matrix is used. Code that writes single elements of
  // projection must clear it, or the change is ignored.
  const bool plain = projection.identityFlag != 0;
  const bool white = tint == kWhite;
  for (int32_t i = 0; i < n; ++i) {
    if (plain) {
      p[2 * i] = v[i].x;
      p[2 * i + 1] = v[i].y;
    } else {
      const Point q = Project(v[i].x, v[i].y);
      p[2 * i] = q.x;
      p[2 * i + 1] = q.y;
    }
    c[i] = (white ? v[i].colour : ModulateColor(v[i].colour, tint)).ToArgb();
    t[2 * i] = v[i].u;
    t[2 * i + 1] = v[i].v;
  }
  vertexCount += n;
}

bool QuadBatcher::skipHidden = true;

// Errs towards drawing: false is returned only when the quad surely changes nothing. It reads the
// current states, tint, projection and engine clip, so these must already be the ones the quad
// will be drawn with.
bool QuadBatcher::Shows(const QuadVertex (&corner)[4]) const {
  if (!skipHidden) return true;
  // Source alpha against its inverse or against one, the alpha taken from the vertex colour times
  // the texture: a quad of alpha 0 adds nothing, colour or alpha.
  const GrStateBlock& b = currentStates;
  // The low four bits hold the source factor and the high four the destination: 0x65 gives source
  // 5 and destination 6, source alpha against its inverse.
  const uint8_t source = b.blend & 0x0F, destination = b.blend >> 4;
  if (source == kBlendSourceAlpha && (destination == kBlendInverseSourceAlpha || destination == kBlendOne) &&
      b.alphaOp0 == kModulate) {
    bool clear = true;
    // Alpha is interpolated across the quad, so a single corner above 0 makes part of it visible;
    // all four must be 0 after the tint.
    for (const QuadVertex& c : corner) clear = clear && (tint == kWhite ? c.colour : ModulateColor(c.colour, tint)).a == 0;
    if (clear) return false;
  }
  // Past the clip: the corners in the target's pixels, through the projection and the engine's world
  // matrix, all more than a pixel beyond one edge.
  float world[16];
  grGetWorldMatrix(world);
  int left = 0, top = 0, right = 0, bottom = 0;
  grGetClipRect(&left, &top, &right, &bottom);
  // Counts corners past the left, right, top and bottom edges. All four must lie past the same
  // edge: a quad larger than the clip has corners past different edges and still fills it.
  int beyond[4] = {0, 0, 0, 0};
  for (const QuadVertex& c : corner) {
    const Point p = projection.identityFlag != 0 ? Point{c.x, c.y} : Project(c.x, c.y);
    const float w = p.x * world[3] + p.y * world[7] + world[15];
    // At or behind the projection's plane the pixel position means nothing, so the quad is drawn.
    // Written as a negation so that a NaN ends up here too.
    if (!(w > 0.0f)) return true;
    const float x = (p.x * world[0] + p.y * world[4] + world[12]) / w;
    const float y = (p.x * world[1] + p.y * world[5] + world[13]) / w;
    // The one-pixel margin leaves room for rounding: with the left edge at 0, a corner at -1 still
    // counts as inside and one at -1.5 is beyond.
    beyond[0] += x < static_cast<float>(left) - 1.0f;
    beyond[1] += x > static_cast<float>(right) + 1.0f;
    beyond[2] += y < static_cast<float>(top) - 1.0f;
    beyond[3] += y > static_cast<float>(bottom) + 1.0f;
  }
  return beyond[0] < 4 && beyond[1] < 4 && beyond[2] < 4 && beyond[3] < 4;
}

bool QuadBatcher::leaveOutCovered = true;

void QuadBatcher::Cover(const void* owner, const QuadRect& rect) {
  // Empty, mirrored and NaN rectangles are turned away, so the cover tests can take x + width as
  // the right edge and y + height as the bottom.
  if (!leaveOutCovered || !(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
  covers_.push_back(CoverRect{owner, rect});
  FindCoversBounds();
}

// Removes all rectangles of the owner, who may have several. Uncover calls this from inside its
// loop over covers_, which works only because it returns straight afterwards.
void QuadBatcher::UncoverOwner(const void* owner) {
  std::erase_if(covers_, [owner](const CoverRect& c) { return c.owner == owner; });
  FindCoversBounds();
}

void QuadBatcher::UncoverAll() {
  covers_.clear();
  coversBounds_ = {};
}

void QuadBatcher::FindCoversBounds() {
  if (covers_.empty()) {
    coversBounds_ = {};
    return;
  }
  float x0 = covers_[0].rect.x, y0 = covers_[0].rect.y, x1 = x0, y1 = y0;
  for (const CoverRect& c : covers_) {
    x0 = std::min(x0, c.rect.x), y0 = std::min(y0, c.rect.y);
    x1 = std::max(x1, c.rect.x + c.rect.width), y1 = std::max(y1, c.rect.y + c.rect.height);
  }
  coversBounds_ = QuadRect{x0, y0, x1 - x0, y1 - y0};
}

bool QuadBatcher::DrawUncovered(const QuadVertex (&corner)[4]) {
  // Covers are in game pixels of the back buffer; corners meant for another target, or still to be
  // projected, cannot be compared with them.
  if (covers_.empty() || !leaveOutCovered || renderTarget || projection.identityFlag == 0) return false;
  const auto inside = [](const QuadRect& a, const QuadRect& c) {
    return a.x >= c.x && a.y >= c.y && a.x + a.width <= c.x + c.width && a.y + a.height <= c.y + c.height;
  };
  // Any quad (turned or not) wholly inside a cover is left out.
  float x0 = corner[0].x, y0 = corner[0].y, x1 = x0, y1 = y0;
  for (const QuadVertex& c : corner) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  // Most quads lie apart from every cover: one look at the rectangle round them all. Edges that
  // only touch it go on to the covers, as a quad on a cover's edge is inside it.
  const QuadRect& all = coversBounds_;
  if (x0 > all.x + all.width || x1 < all.x || y0 > all.y + all.height || y1 < all.y) return false;
  const QuadRect bounds{x0, y0, x1 - x0, y1 - y0};
  for (const CoverRect& c : covers_) {
    if (inside(bounds, c.rect)) return true;
  }
  // Only an upright rectangle (corners top-left, top-right, bottom-left, bottom-right) is cut.
  const QuadVertex &tl = corner[0], &tr = corner[1], &bl = corner[2], &br = corner[3];
  // Exact comparison works because DrawImage copies one value into both corners of a side. Turned
  // or mirrored quads fail here and are drawn whole, which costs only fill, as the cover is
  // painted over them later.
  if (!(tl.x < tr.x && tl.y < bl.y) || tl.x != bl.x || tr.x != br.x || tl.y != tr.y || bl.y != br.y) return false;
  const QuadRect whole{tl.x, tl.y, tr.x - tl.x, bl.y - tl.y};
  const auto overlaps = [](const QuadRect& a, const QuadRect& c) {
    return a.x < c.x + c.width && c.x < a.x + a.width && a.y < c.y + c.height && c.y < a.y + a.height;
  };
  // The overlap test is strict, so a quad that merely shares an edge with a cover is not cut.
  const bool touched = std::any_of(covers_.begin(), covers_.end(), [&](const CoverRect& c) { return overlaps(whole, c.rect); });
  if (!touched) return false;
  // Pieces take the colour of the whole: the corners must share one.
  const uint32_t colour = tl.colour.ToArgb();
  if (tr.colour.ToArgb() != colour || bl.colour.ToArgb() != colour || br.colour.ToArgb() != colour) return false;
  if (tl.u != bl.u || tr.u != br.u || tl.v != tr.v || bl.v != br.v) return false;  // a texture turned in the quad
  // The rectangle less each cover in turn: the bands above and below the cover, and the parts
  // left and right of it between them.
  std::vector<QuadRect>& pieces = pieces_;
  std::vector<QuadRect>& next = nextPieces_;
  pieces.assign(1, whole);
  // After each round the pieces are disjoint and clear of the covers handled so far. Cutting (20,
  // 30, 40, 50) out of (0, 0, 100, 100) leaves (0, 0, 100, 30) above, (0, 80, 100, 20) below, (0,
  // 30, 20, 50) left and (60, 30, 40, 50) right. If several covers hide the quad between them, no
  // piece is left and nothing is queued.
  for (const CoverRect& c : covers_) {
    next.clear();
    for (const QuadRect& p : pieces) {
      if (!overlaps(p, c.rect)) {
        next.push_back(p);
        continue;
      }
      const float top = std::max(p.y, c.rect.y), bottom = std::min(p.y + p.height, c.rect.y + c.rect.height);
      const float left = std::max(p.x, c.rect.x), right = std::min(p.x + p.width, c.rect.x + c.rect.width);
      if (p.y < top) next.push_back(QuadRect{p.x, p.y, p.width, top - p.y});
      if (bottom < p.y + p.height) next.push_back(QuadRect{p.x, bottom, p.width, p.y + p.height - bottom});
      if (p.x < left) next.push_back(QuadRect{p.x, top, left - p.x, bottom - top});
      if (right < p.x + p.width) next.push_back(QuadRect{right, top, p.x + p.width - right, bottom - top});
    }
    pieces.swap(next);
  }
  // Each piece with the texture coordinates of its place in the whole.
  const auto at = [&](float x, float y) {
    // The upright check above guarantees a width and height above 0. For a whole from x = 0 to 100
    // with u from 0 to 0.5, a piece edge at x = 60 gets 0.6 of the way, u = 0.3.
    const float fx = (x - whole.x) / whole.width, fy = (y - whole.y) / whole.height;
    QuadVertex v{x, y, tl.colour, tl.u + (tr.u - tl.u) * fx, tl.v + (bl.v - tl.v) * fy};
    return v;
  };
  for (const QuadRect& p : pieces) {
    const QuadVertex a = at(p.x, p.y), b = at(p.x + p.width, p.y), c = at(p.x, p.y + p.height),
                     d = at(p.x + p.width, p.y + p.height);
    const QuadVertex v[6] = {a, d, c, a, b, d};
    AddTriangles(v, 6);
  }
  return true;
}

// Expects n to be a multiple of 3. Fills the queue up to the last whole triangle, sends it and
// carries on: with 2001 queued and 6 to add, 3 go in, the queue is sent, and the other 3 start the
// next one. With no room left k is 0 and the flush alone makes progress.
void QuadBatcher::AddTriangles(const QuadVertex* v, int32_t n) {
  while (vertexCount + n > kMaxVertices) {
    const int32_t k = 3 * ((kMaxVertices - vertexCount) / 3);
    AppendVertices(v, k);
    Flush();
    v += k;
    n -= k;
  }
  AppendVertices(v, n);
}

void QuadBatcher::DrawIndexed(const QuadVertex* v, int32_t n, const uint16_t* list, int32_t indexCount) {
  // The caller's indices count from its own first vertex, so that vertex must land at position 0
  // of the arrays.
  Flush();
  if (n > kMaxVertices) return;
  if (g_quadObserver) [[unlikely]] {
    g_quadObserver->OnMesh(DrawnMesh{image.Get(), n, indexCount, material});
  }
  AppendVertices(v, n);
  // Nothing was appended when n is 0 or less, or when the arrays have been freed.
  if (vertexCount == 0) return;
  if (image) {
    grDrawTexturedTriangles(currentStates, image->GetSprite(), vertexCount, positions.get(), colours.get(),
                            texCoords.get(), indexCount / 3, list);
  } else {
    grDrawColouredTriangles(currentStates, vertexCount, positions.get(), colours.get(), indexCount / 3, list);
  }
  // Already drawn with the caller's list; left in place, the vertices would be drawn again by the
  // next Flush in plain ascending order.
  vertexCount = 0;
}

// ---- Draws.

namespace {

// The corners of a quad in the order top-left, top-right, bottom-left, bottom-right, with their
// texture coordinates and colours, as the two triangles (TL, BR, BL) and (TL, TR, BR).
struct Quad {
  QuadVertex corner[4];

  // Converts fractions of the image to texture coordinates through the image's scale: with scaleX
  // 0.5, u = 0 and du = 1 run from 0 to 0.5. Without an image the scale is 1.
  void Texture(const Image* image, const TextureRect& tex) {
    const float sx = image ? image->scaleX : 1.0f, sy = image ? image->scaleY : 1.0f;
    const float uL = tex.u * sx, uR = (tex.u + tex.du) * sx, vT = tex.v * sy, vB = (tex.v + tex.dv) * sy;
    corner[0].u = corner[2].u = uL;
    corner[1].u = corner[3].u = uR;
    corner[0].v = corner[1].v = vT;
    corner[2].v = corner[3].v = vB;
  }
  // Each gradient colour goes to the two corners of one side and is blended across the quad. Any
  // other mode gives all corners the flat colour.
  void Colours(int32_t mode, Color from, Color to, Color colour) {
    if (mode == QuadBatcher::kGradientHorizontal) {
      corner[0].colour = corner[2].colour = from;
      corner[1].colour = corner[3].colour = to;
    } else if (mode == QuadBatcher::kGradientVertical) {
      corner[0].colour = corner[1].colour = from;
      corner[2].colour = corner[3].colour = to;
    } else {
      for (QuadVertex& c : corner) c.colour = colour;
    }
  }
  // The image must be current before this is called, because both DrawUncovered and AddTriangles
  // put vertices in the queue that will be drawn with it.
  void Submit(QuadBatcher& batcher) const {
    if (!batcher.Shows(corner)) return;
    if (batcher.DrawUncovered(corner)) return;
    const QuadVertex v[6] = {corner[0], corner[3], corner[2], corner[0], corner[1], corner[3]};
    batcher.AddTriangles(v, 6);
  }
};

}  // namespace

void QuadBatcher::DrawImage(ResourceRef<Image> img, const QuadRect& dst, const TextureRect& tex, Color colour) {
  Observe(img.Get(), dst, tex, 0.0f, colour, material);
  Quad q;
  q.corner[0].x = q.corner[2].x = dst.x;
  q.corner[1].x = q.corner[3].x = dst.x + dst.width;
  q.corner[0].y = q.corner[1].y = dst.y;
  q.corner[2].y = q.corner[3].y = dst.y + dst.height;
  q.Texture(img.Get(), tex);
  // A gradient keeps its own colours and takes only the argument's alpha.
  const auto scaled = [&](Color g) { return WithAlpha(g, static_cast<uint8_t>(g.a * colour.a / 255)); };
  // Alpha is multiplied in integers and rounded down: a gradient alpha of 200 with an argument
  // alpha of 128 gives 200 * 128 / 255 = 100.
  q.Colours(gradientMode, scaled(gradientFrom), scaled(gradientTo), colour);
  // The reference is moved away here, so everything that reads img has to come before.
  SetImage(std::move(img));
  q.Submit(*this);
}

void QuadBatcher::DrawImageRotated(ResourceRef<Image> img, const QuadRect& dst, const TextureRect& tex, float angle,
                                   Point pivot, Color colour) {
  Observe(img.Get(), dst, tex, angle, colour, material, pivot);
  const float px = pivot.x * dst.width, py = pivot.y * dst.height;
  const Point centre{dst.x + px, dst.y + py};
  const float c = CosF(angle), s = SinF(angle);
  // Corners relative to the pivot, in the corner order of Quad. A 100 x 20 rectangle with pivot
  // (0, 0.5) gives (0, -10), (100, -10), (0, 10), (100, 10). As y runs downwards, a positive angle
  // turns them clockwise on the screen.
  const Point offset[4] = {{-px, -py}, {dst.width - px, -py}, {-px, dst.height - py}, {dst.width - px, dst.height - py}};
  Quad q;
  for (int i = 0; i < 4; ++i) {
    q.corner[i].x = offset[i].x * c - offset[i].y * s + centre.x;
    q.corner[i].y = offset[i].x * s + offset[i].y * c + centre.y;
  }
  q.Texture(img.Get(), tex);
  q.Colours(gradientMode, gradientFrom, gradientTo, colour);
  SetImage(std::move(img));
  q.Submit(*this);
}

void QuadBatcher::DrawImageProjected(ResourceRef<Image> img, const QuadRect& dst, const TextureRect& tex,
                                     Color colour) {
  if (!img || img->powerOfTwo) {
    DrawImage(std::move(img), dst, tex, colour);
    return;
  }
  Observe(img.Get(), dst, tex, 0.0f, colour, material);
  // The sprite draw below happens at once, so earlier quads must be sent first or they would be
  // painted over this one.
  Flush();
  // Two opposite corners are projected and the other two built from them, so the sprite stays
  // upright. Tint, gradient and covers play no part on this path.
  const Point p0 = Project(dst.x, dst.y);
  const Point p1 = Project(dst.x + dst.width, dst.y + dst.height);
  const float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
  // The sprite draw is given pixels instead of fractions: for a width of 100, u = 0.25 and du =
  // 0.5 give left 25 and right 75. Both corner lists below go round the rectangle, unlike the row
  // order of Quad.
  const float left = w * tex.u, top = h * tex.v, right = left + w * tex.du, bottom = top + h * tex.dv;
  const float dest[8] = {p0.x, p0.y, p1.x, p0.y, p1.x, p1.y, p0.x, p1.y};
  const float source[8] = {left, top, right, top, right, bottom, left, bottom};
  const uint32_t argb = colour.ToArgb();
  const uint32_t corners[4] = {argb, argb, argb, argb};
  const uint32_t speculars[4] = {0, 0, 0, 0};
  grDrawSprite(currentStates, dest, img->GetSprite(), source, corners, speculars, 0.0f);
}

void QuadBatcher::DrawLine(Point from, Point to, Color colour, float thickness, ResourceRef<Image> img,
                           const TextureRect& tex) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float length = SqrtF(dx * dx + dy * dy);
  if (!(length > 0.0f)) return;  // no direction to draw in
  // Rounding can push the ratio just past 1 or -1, where acos would return NaN.
  const float c = std::fmin(1.0f, std::fmax(-1.0f, dx / length));
  float a = static_cast<float>(std::acos(static_cast<double>(c)));
  // acos cannot tell up from down, so lines going down take the other half of the circle. From (0,
  // 0) to (0, 10) a is first pi / 2, then 3 pi / 2; drawn at -3 pi / 2, a clockwise quarter turn,
  // the line points down.
  if (dy > 0.0f) a = kTwoPi - a;
  DrawImageRotated(std::move(img), {from.x, from.y, length, thickness}, tex, -a, {0.0f, 0.5f}, colour);
}

// Each side lies half a thickness lower than its corners, as DrawLine turns about that point. For
// (0, 0, 100, 50) at thickness 2, the top covers y 0 to 2, the bottom y 50 to 52, and the right
// side x 99 to 101 from y 1 to 51.
void QuadBatcher::DrawRectOutline(const QuadRect& r, Color colour, float thickness) {
  const TextureRect whole{0, 0, 1, 1};
  const Point tl{r.x, r.y}, tr{r.x + r.width, r.y}, br{r.x + r.width, r.y + r.height}, bl{r.x, r.y + r.height};
  DrawLine(tl, tr, colour, thickness, {}, whole);
  DrawLine(tr, br, colour, thickness, {}, whole);
  DrawLine(br, bl, colour, thickness, {}, whole);
  DrawLine(bl, tl, colour, thickness, {}, whole);
}

void QuadBatcher::DrawRotatedRectOutline(const QuadRect& r, Point pivot, Color colour, float thickness, float angle) {
  const Point centre{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
  const float c = CosF(angle), s = SinF(angle);
  const auto turned = [&](float x, float y) {
    const float dx = x - centre.x, dy = y - centre.y;
    return Point{dx * c - dy * s + centre.x, dx * s + dy * c + centre.y};
  };
  const Point corner[4] = {turned(r.x, r.y), turned(r.x + r.width, r.y), turned(r.x + r.width, r.y + r.height),
                           turned(r.x, r.y + r.height)};
  const TextureRect whole{0, 0, 1, 1};
  // The corners are already turned, so DrawLine finds each side's angle from its ends; the
  // remainder joins the last corner to the first.
  for (int i = 0; i < 4; ++i) DrawLine(corner[i], corner[(i + 1) % 4], colour, thickness, {}, whole);
}

// ---- Texts.

void QuadBatcher::DrawGlyphItem(Game::FormattedText& text, int32_t item, float x, float y, float w, float h,
                                Color colour) {
  const Game::FormattedTextItem& g = text.Items.At(item);
  DrawImageProjected(g.image, {x, y, w, h}, g.texture, colour);
}

void QuadBatcher::DrawTextAt(Handle<Game::FormattedText> text, int32_t x, int32_t y, Color colour) {
  DrawTextLayout(std::move(text), static_cast<float>(x), static_cast<float>(y), colour);
}

void QuadBatcher::DrawTextLayout(Handle<Game::FormattedText> text, float x, float y, Color colour) {
  if (!text) return;
  Game::FormattedText& t = *text;
  for (int32_t i = 0; i < t.Items.Count(); ++i) {
    // Comes before the item is read below; one whose u is still negative afterwards is passed
    // over.
    PrepareTextGlyph(t, i);
    const Game::FormattedTextItem& g = t.Items[i];
    if (g.texture.u < 0.0f) continue;
    const float gx = x + static_cast<float>(g.x), gy = y + static_cast<float>(g.y);
    const float w = static_cast<float>(g.width), h = static_cast<float>(g.height);

    // The extra passes need their own flat colours, so the gradient is switched off for them and
    // put back before the glyph itself. Passes run glyph by glyph, each glyph last over its own
    // shadow, emboss and outline.
    const int32_t savedMode = gradientMode;
    const Color savedFrom = gradientFrom, savedTo = gradientTo;
    gradientMode = kGradientNone;
    gradientFrom = kWhite;
    if (t.shadow) DrawGlyphItem(t, i, gx + 2, gy + 2, w, h, Color{0, 0, 0, 38});
    if (t.Embossed) DrawGlyphItem(t, i, gx - 1, gy, w + 1.5f, h + 1.5f, Color{255, 255, 255, 127});
    if (t.outlineThickness > 0) {
      const float d = static_cast<float>(t.outlineThickness);
      // Eight shifted copies make the outline, four straight and four diagonal: a thickness of 2
      // puts them at (2, 0), (-2, 0), (2, 2) and so on round the glyph.
      const Point offsets[8] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {d, d}, {-d, -d}, {d, -d}, {-d, d}};
      for (const Point& o : offsets) DrawGlyphItem(t, i, gx + o.x, gy + o.y, w, h, t.outlineColor);
    }
    gradientMode = savedMode;
    gradientFrom = savedFrom;
    gradientTo = savedTo;
    DrawGlyphItem(t, i, gx, gy, w, h, colour);
  }
}

void QuadBatcher::DrawGlyph(Handle<Game::FormattedText> text, int32_t item, int32_t x, int32_t y, Color colour) {
  DrawGlyphAt(std::move(text), item, static_cast<float>(x), static_cast<float>(y), colour);
}

// Leaves the gradient as the caller set it. The item index must be one of the text's items; only
// an empty text handle is checked for.
void QuadBatcher::DrawGlyphAt(Handle<Game::FormattedText> text, int32_t item, float x, float y, Color colour) {
  if (!text) return;
  Game::FormattedText& t = *text;
  PrepareTextGlyph(t, item);
  const Game::FormattedTextItem& g = t.Items[item];
  if (g.texture.u < 0.0f) return;
  DrawGlyphItem(t, item, x + static_cast<float>(g.x), y + static_cast<float>(g.y), static_cast<float>(g.width),
                static_cast<float>(g.height), colour);
}
