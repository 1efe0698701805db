// Sprite animations: their pages, drawing and hit tests.
#include <cmath>

#include "presentation/image.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"

// Turns the pieces of an animation's frames into textured quads for the batcher and tests points
// against the pages' hit masks. Drawing and hit testing both reach a page through GetPage, which
// loads it on demand and rewrites the texture rectangles of its pieces in place. Those rectangles
// count as fractions only after GetPage has succeeded for the page, so a caller asks for the page
// first and reads the rectangle second.
SecondRef<Image> SpriteAnimation::GetPage(int32_t n) {
  if (n < 0 || n >= pageCount) ThrowGameError("animation %s: page %d outside 0..%d", baseName.CStr(), n, pageCount - 1);
  if (pages[n]) return pages[n];
  SecondRef<Image> page = GetImageOrNothing(PageName(n));
  if (!page) return page;
  pages[n] = page;
  // The flag outlives the page reference, so a page that is released and loaded again is not
  // divided twice. On a page 256 wide, a left of 64 becomes 0.25 once and stays so.
  if (!pageConverted[n]) {
    const float width = static_cast<float>(page->width);
    const float height = static_cast<float>(page->height);
    for (SpriteFrame& frame : frames) {
      for (SpritePiece& piece : frame) {
        if (piece.page != n) continue;
        if (width > 0.0f) {
          piece.texLeft /= width;
          piece.texWidth /= width;
        }
        if (height > 0.0f) {
          piece.texTop /= height;
          piece.texHeight /= height;
        }
      }
    }
    pageConverted[n] = 1;
  }
  return page;
}

void SpriteAnimation::GetPieceImage(const SpritePiece& piece, SecondRef<Image>& image, TextureRect& tex) {
  // Must come before the rectangle is read: a first load changes the fields of this very piece,
  // which is why callers pass a reference into frames and not a copy.
  image = GetPage(piece.page);
  if (!image) {
    tex = {0.0f, 0.0f, 1.0f, 1.0f};
    return;
  }
  tex = {piece.texLeft, piece.texTop, piece.texWidth, piece.texHeight};
}

void SpriteAnimation::GetFirstPieceImage(SecondRef<Image>& image, TextureRect& tex) {
  image = nullptr;
  tex = {0.0f, 0.0f, 1.0f, 1.0f};
  if (!frames.IsEmpty() && !frames[0].IsEmpty()) GetPieceImage(frames[0][0], image, tex);
}

void SpriteAnimation::DrawFrame(QuadBatcher& batcher, int32_t f, float x, float y, uint8_t flipX, uint8_t flipY,
                                Color colour) {
  if (f < 0 || f >= frames.Count() || colour.a == 0) return;
  for (const SpritePiece& piece : frames[f]) {
    SecondRef<Image> image;
    TextureRect tex;
    GetPieceImage(piece, image, tex);
    if (!image) continue;  // its page is missing
    QuadRect dst{piece.x, piece.y, piece.width, piece.height};
    if (flipX) {
      // The quad starts at the mirrored far edge and runs backwards through its negative width.
      // With realWidth 100, a piece at 10 of width 30 starts at 90 and covers 60 to 90.
      dst.x = realWidth - piece.x;
      dst.width = -dst.width;
    }
    if (flipY) {
      dst.y = realHeight - piece.y;
      dst.height = -dst.height;
    }
    dst.x += x;
    dst.y += y;
    batcher.DrawImage(ResourceRef<Image>(image), dst, tex, colour);
  }
}

void SpriteAnimation::DrawFrameRotated(QuadBatcher& batcher, int32_t f, float x, float y, float width, float height,
                                       uint8_t flipX, uint8_t flipY, float angle, Point pivot, Color colour) {
  if (f < 0 || f >= frames.Count() || colour.a == 0) return;
  const float sx = width / boxWidth;
  const float sy = height / boxHeight;
  // One turning point in target coordinates, shared by the whole frame so that its pieces turn as
  // one picture.
  const Point turn{x + width * pivot.x, y + height * pivot.y};
  for (const SpritePiece& piece : frames[f]) {
    QuadRect dst{(piece.x - boxLeft) * sx + x, (piece.y - boxTop) * sy + y, piece.width * sx, piece.height * sy};
    // A flipped piece lands on its mirror image within the rectangle, drawn from its far edge.
    if (flipX) {
      dst.x = x + width - (piece.x - boxLeft) * sx;
      dst.width = -dst.width;
    }
    if (flipY) {
      dst.y = y + height - (piece.y - boxTop) * sy;
      dst.height = -dst.height;
    }
    if (dst.width == 0.0f || dst.height == 0.0f) continue;  // nothing to draw, no pivot to take
    SecondRef<Image> image;
    TextureRect tex;
    GetPieceImage(piece, image, tex);
    if (!image) continue;
    // The batcher takes the pivot as a fraction of each quad, so the shared point is restated per
    // piece and may fall outside 0..1. For a turning point at 50, a quad at 60 of width 30 gets
    // -1/3; flipped to start at 90 with width -30, it gets 4/3.
    const Point own{(turn.x - dst.x) / dst.width, (turn.y - dst.y) / dst.height};
    batcher.DrawImageRotated(ResourceRef<Image>(image), dst, tex, angle, own, colour);
  }
}

void SpriteAnimation::DrawFrameTaller(QuadBatcher& batcher, int32_t f, float x, float y, float extra, Color colour) {
  // Written as a negated test so that a NaN also takes the plain path.
  if (!(extra > 0.0f)) {
    DrawFrame(batcher, f, x, y, 0, 0, colour);
    return;
  }
  if (f < 0 || f >= frames.Count() || colour.a == 0) return;
  // Rounded down to keep the cut on a whole pixel row: a box from 0 of height 25 is cut at 12.
  const float middle = std::floor(boxTop + boxHeight * 0.5f);
  for (const SpritePiece& piece : frames[f]) {
    SecondRef<Image> image;
    TextureRect tex;
    GetPieceImage(piece, image, tex);
    const ResourceRef<Image> page(image);
    const float top = piece.y, bottom = piece.y + piece.height;
    if (bottom <= middle || top >= middle) {  // wholly above or below the middle
      const float shift = top >= middle ? extra : 0.0f;
      batcher.DrawImage(page, {x + piece.x, y + top + shift, piece.width, piece.height}, tex, colour);
      continue;
    }
    // Keeps the sign of dv, so the bands below also step the right way through a vertically
    // mirrored texture.
    const float row = tex.dv / piece.height;  // one pixel row in texture units
    const float above = middle - top;
    batcher.DrawImage(page, {x + piece.x, y + top, piece.width, above}, {tex.u, tex.v, tex.du, row * above}, colour);
    // With top 0, height 30, middle 12 and extra 10, the bands cover 0..12, 12..22 and 22..40,
    // taking texture rows 0..12, row 11 alone, and 12..30.
    batcher.DrawImage(page, {x + piece.x, y + middle, piece.width, extra},
                      {tex.u, tex.v + row * (above - 1.0f), tex.du, row}, colour);
    batcher.DrawImage(page, {x + piece.x, y + middle + extra, piece.width, bottom - middle},
                      {tex.u, tex.v + row * above, tex.du, row * (bottom - middle)}, colour);
  }
}

int32_t SpriteAnimation::HitTest(int32_t f, float x, float y) {
  if (f < 0) ThrowGameError("animation %s: hit test of frame %d", baseName.CStr(), f);
  if (f >= frames.Count()) return -1;
  for (const SpritePiece& piece : frames[f]) {
    const SecondRef<Image> page = GetPage(piece.page);
    // Right and bottom edges are exclusive, so pieces that touch never both claim a point.
    if (x < piece.x || x >= piece.x + piece.width || y < piece.y || y >= piece.y + piece.height) continue;
    if (!page) return -1;  // a missing page has no mask
    // Multiplying by the page size brings the fraction back to pixels. With a page 256 wide,
    // texLeft 0.25, piece.x 10 and x 15, the column is 64 - 10 + 15 = 69.
    const int32_t px = TruncToInt32(static_cast<float>(page->width) * piece.texLeft - piece.x + x);
    const int32_t py = TruncToInt32(static_cast<float>(page->height) * piece.texTop - piece.y + y);
    if (!page->hitMask || px < 0 || py < 0 || px >= page->width || py >= page->height) return -1;
    // The first piece containing the point decides, even on a clear pixel; later pieces are not
    // tried.
    return page->HitMaskBit(px, py) ? 1 : 0;
  }
  return -1;
}
