#pragma once
// The quad batcher: the game layer's one render context.
//
// Every picture the game draws goes through the QuadBatcher. It queues triangles that share one
// image and one render-state block and hands them to the engine's triangle-list draws in one call
// when the image, material, render target, transform or clip changes, when its arrays are full
// (2,004 vertices = 668 triangles), or when the frame ends. On top of that it offers the game's
// drawing vocabulary: image rectangles (plain, with a colour gradient, rotated about a pivot),
// lines and rectangle outlines, laid-out texts with shadow, emboss and outline passes.
//
// Positions are logical pixels of the 1024 x 768 game screen, y downwards; in wide mode the
// picture is shifted right by the wide offset and the back buffer is clipped to 1366 pixels.
// Texture rectangles are fractions of an image.
//
//   batcher.SetMaterial(&Game::kAdditiveMaterial);
//   batcher.DrawImage(glow, {x, y, 64, 64}, {0, 0, 1, 1}, Color{255, 255, 255, 128});
//   batcher.SetMaterial(nullptr);
//
// Game code writes tint, gradientMode, gradientFrom, gradientTo and projection directly and puts
// back what it found. Main thread only.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/graphics/render_batch.h"
#include "presentation/image.h"
#include "runtime/color.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

class Material;
class RuntimeAtlas;
class CRenderTarget;
namespace Game {
class FormattedText;
}

// The wide mode the game's display mode left (the game sets both when it starts the graphics):
// 1 when the display mode is wider than 1024 pixels, and the offset the picture is shifted by,
// (display width - 1024) / 2, 0 when not wide.
extern int g_wideMode;
extern int g_wideOffset;

// A vertex as draws and game code hand it to the batcher.
struct QuadVertex {
  float x = 0.0f, y = 0.0f;
  Color colour{};
  float u = 0.0f, v = 0.0f;
};

// A destination rectangle in game pixels; a negative width or height mirrors.
struct QuadRect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

class QuadBatcher {
 public:
  static constexpr int32_t kMaxVertices = 2004;  // 668 triangles, within the engine's stream
  static constexpr int32_t kWideWidth = 1366;

  enum GradientMode : int32_t { kGradientNone = 0, kGradientHorizontal = 1, kGradientVertical = 2 };

  QuadBatcher();
  ~QuadBatcher();
  QuadBatcher(const QuadBatcher&) = delete;
  QuadBatcher& operator=(const QuadBatcher&) = delete;

  // ---- Life cycle.
  // No atlas, image, target or material; empty queue; identity projection; white tint; clip
  // (-171, 0, 1366, screen height).
  void Reset();
  // Frees the atlas and the arrays, releases the render target and the image.
  void Destroy();
  // Before the game draws: makes the atlas, starts the engine frame, takes the default states,
  // remembers the current engine target, selects the back buffer with its clip (1366 wide in wide
  // mode), resets the projection. Always true.
  bool BeginFrame();
  // Sends what is queued.
  void EndFrame() { Flush(); }
  // The atlas, made when missing.
  RuntimeAtlas& Atlas();

  // ---- State switches: each sends the queue first when the value really changes.
  // The argument reference is consumed.
  void SetImage(ResourceRef<Image> image);
  ResourceRef<Image> GetImage() const { return image; }
  // Null: the default block. The material is not counted.
  void SetMaterial(const Material* material);
  // A render-target image, or empty for the back buffer; an image loaded from a file is ignored.
  // The stored transform is applied again for the new target's size.
  void SetRenderTarget(ResourceRef<Image> target);
  // m projects the game screen into the -1..1 square, y upwards; the engine gets
  // m x scaling(1, -1) x translation(1, 1) x scaling(target width / 2, target height / 2), moved
  // by the wide offset on the back buffer in wide mode. Always sends the queue.
  void SetTransform(const Matrix4& m);
  // Always sends the queue; the engine clip becomes (x, y, x + width, y + height), moved right by
  // the wide offset in wide mode.
  void SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height);

  // ---- Queue and draw.
  void Flush();
  // Queues n vertices (three per triangle) with the current image; whole triangles never split.
  void AddTriangles(const QuadVertex* vertices, int32_t n);
  // Sends the queue, then draws n vertices at once with the caller's 16-bit triangle list; more
  // than kMaxVertices draw nothing.
  void DrawIndexed(const QuadVertex* vertices, int32_t n, const uint16_t* indices, int32_t indexCount);
  // The conversion step behind both: projection, tint, then appended to the queue.
  void AppendVertices(const QuadVertex* vertices, int32_t n);
  // Whether a quad (corners top-left, top-right, bottom-left, bottom-right) can change a pixel: not
  // when it lies wholly beyond an edge of the current clip, nor when its corners' alpha is 0 under
  // a material whose blend then leaves the target as it is. The quad draws skip what cannot.
  bool Shows(const QuadVertex (&corner)[4]) const;
  // Whether the quad draws skip what cannot show (on unless a test compares frames without).
  static bool skipHidden;

  // ---- What a picture drawn later in the frame hides.
  // A rectangle of the back buffer (game pixels, whole ones) that `owner` will paint over with
  // opaque pixels later in this frame. Until Uncover(owner), the quad draws to the back buffer
  // under the identity projection leave out their parts inside it: a quad wholly inside is not
  // drawn, one of a single colour that overlaps it is drawn in the pieces round it (their texture
  // coordinates rounded apart from the whole's: a channel may differ by one step). BeginFrame
  // forgets every rectangle.
  void Cover(const void* owner, const QuadRect& rect);
  void Uncover(const void* owner) {
    for (const CoverRect& c : covers_) {
      if (c.owner == owner) return UncoverOwner(owner);  // every draw asks; few own a cover
    }
  }
  void UncoverAll();
  // Whether covers leave anything out (on unless a test compares frames without, or the bench's
  // KQ_DRAW_ALL=1 asks for the fill as it was).
  static bool leaveOutCovered;
  // The quad draws' path through the covers: true when the quad was taken care of (left out, or
  // drawn in pieces), false when it is to be drawn as it is.
  bool DrawUncovered(const QuadVertex (&corner)[4]);

  // ---- Draws (each takes its image reference and lets it go).
  // One quad, the texture rectangle stretched over the destination; without an image untextured.
  void DrawImage(ResourceRef<Image> image, const QuadRect& dst, const TextureRect& tex, Color colour);
  // The whole image (0, 0 to 1, 1) stretched over the destination; without an image a flat
  // rectangle in the colour, alpha included.
  void DrawFullImage(ResourceRef<Image> image, const QuadRect& dst, Color colour) {
    DrawImage(std::move(image), dst, TextureRect{0.0f, 0.0f, 1.0f, 1.0f}, colour);
  }
  // The same quad turned by `angle` radians about the pivot (fractions of the rectangle).
  void DrawImageRotated(ResourceRef<Image> image, const QuadRect& dst, const TextureRect& tex, float angle,
                        Point pivot, Color colour);
  // The text path: power-of-two images go to DrawImage; any other image is drawn at once through
  // the engine's sprite draw, corners mapped through the projection.
  void DrawImageProjected(ResourceRef<Image> image, const QuadRect& dst, const TextureRect& tex, Color colour);
  // A quad `thickness` high from `from` towards `to`, turned about (from.x, from.y + thickness / 2).
  // A line of no length draws nothing.
  void DrawLine(Point from, Point to, Color colour, float thickness, ResourceRef<Image> image,
                const TextureRect& tex);
  void DrawRectOutline(const QuadRect& rect, Color colour, float thickness);
  // The rectangle's corners turned by `angle` about the pivot (fractions), joined by four lines.
  void DrawRotatedRectOutline(const QuadRect& rect, Point pivot, Color colour, float thickness, float angle);

  // Laid-out texts: every glyph item, with the text's shadow, emboss and outline passes.
  void DrawTextAt(Handle<Game::FormattedText> text, int32_t x, int32_t y, Color colour);
  void DrawTextLayout(Handle<Game::FormattedText> text, float x, float y, Color colour);
  // One glyph item at the point (its offset added), without the extra passes.
  void DrawGlyph(Handle<Game::FormattedText> text, int32_t item, int32_t x, int32_t y, Color colour);
  void DrawGlyphAt(Handle<Game::FormattedText> text, int32_t item, float x, float y, Color colour);

  // ---- State (see the header comment for what game code may write).
  std::unique_ptr<RuntimeAtlas> atlas;
  std::unique_ptr<float[]> positions;   // x, y per vertex
  std::unique_ptr<uint32_t[]> colours;  // ARGB per vertex
  std::unique_ptr<float[]> texCoords;   // u, v per vertex
  std::unique_ptr<uint16_t[]> indices;  // 0, 1, ..., 2003
  CRenderTarget* backBufferTarget = nullptr;
  GrStateBlock defaultStates;
  GrStateBlock currentStates;
  int32_t vertexCount = 0;
  int32_t screenWidth = 1024, screenHeight = 768;
  ResourceRef<Image> image;         // of the queued triangles; empty: untextured
  const Material* material = nullptr;
  ResourceRef<Image> renderTarget;  // empty: the back buffer
  Matrix4 transform;
  int32_t clipRect[4] = {0, 0, 0, 0};  // x, y, width, height
  Color tint{255, 255, 255, 255};
  int32_t gradientMode = kGradientNone;
  Color gradientFrom{255, 255, 255, 255}, gradientTo{255, 255, 255, 255};
  Matrix3 projection = Matrix3::Identity;

 private:
  struct CoverRect {
    const void* owner;
    QuadRect rect;
  };
  std::vector<CoverRect> covers_;
  QuadRect coversBounds_{};  // the smallest rectangle round all of covers_
  std::vector<QuadRect> pieces_, nextPieces_;  // DrawUncovered's, kept for their room

  void SetBackBufferClip();
  void UncoverOwner(const void* owner);
  void FindCoversBounds();
  Point Project(float x, float y) const;
  void DrawGlyphItem(Game::FormattedText& text, int32_t item, float x, float y, float w, float h, Color colour);
};

// The batcher of the game (made by the game's start-up, null before and after).
extern QuadBatcher* g_quadBatcher;
