#pragma once
// OpaqueCover: where pictures drawn over the view hide whatever was drawn there before them. Each
// entry is a rectangle of the view drawn (scaled, not turned) from a rectangle of a picture's
// pixels in white under the default blend; an area counts as hidden when the entries together
// cover it and every pixel they draw it from, with one more pixel on each side for the filtering,
// has alpha 255. Anything in doubt counts as not hidden.
//
//   OpaqueCover cover;
//   cover.Add({0, 0, 1024, 768}, OpaquePixels::FromAlpha(1024, 768, alpha), {0, 0, 1024, 768});
//   if (cover.Hides(cell)) ...   // nothing drawn in cell before the picture shows
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "presentation/quad_batcher.h"

// Which pixels of a picture are opaque, for counting those that are not in a rectangle at once.
class OpaquePixels {
 public:
  // From alpha bytes, row after row (width x height of them).
  static std::shared_ptr<const OpaquePixels> FromAlpha(int32_t width, int32_t height, const std::vector<uint8_t>& alpha);
  // A picture without alpha: every pixel opaque.
  static std::shared_ptr<const OpaquePixels> Solid(int32_t width, int32_t height);

  // The pixels of alpha below 255 in columns x0 .. x1 - 1 and rows y0 .. y1 - 1 (within the picture).
  int64_t NotOpaqueIn(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;

  int32_t width = 0, height = 0;

 private:
  std::vector<int32_t> sums_;  // (width + 1) x (height + 1): not opaque pixels above and left of each corner
};

class OpaqueCover {
 public:
  // `dst` of the view drawn from the pixels `src` (in pixels of the picture) of `pixels`.
  void Add(const QuadRect& dst, std::shared_ptr<const OpaquePixels> pixels, const QuadRect& src);
  // True when the area lies wholly under the entries and they draw it with opaque pixels only.
  bool Hides(const QuadRect& area) const;

 private:
  struct Entry {
    QuadRect dst;
    std::shared_ptr<const OpaquePixels> pixels;
    QuadRect src;
  };
  bool Covered(const QuadRect& area) const;
  static bool Opaque(const Entry& entry, const QuadRect& area);

  std::vector<Entry> entries_;
};
