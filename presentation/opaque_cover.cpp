#include "presentation/opaque_cover.h"

#include <algorithm>
#include <cmath>
#include <utility>

std::shared_ptr<const OpaquePixels> OpaquePixels::FromAlpha(int32_t width, int32_t height,
                                                            const std::vector<uint8_t>& alpha) {
  auto pixels = std::make_shared<OpaquePixels>();
  if (width <= 0 || height <= 0 || alpha.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return pixels;  // no pixels: nothing it draws counts as opaque
  }
  pixels->width = width;
  pixels->height = height;
  const auto w = static_cast<size_t>(width) + 1;
  pixels->sums_.assign(w * (static_cast<size_t>(height) + 1), 0);
  for (int32_t y = 0; y < height; ++y) {
    int32_t row = 0;
    for (int32_t x = 0; x < width; ++x) {
      row += alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 255 ? 1 : 0;
      pixels->sums_[(static_cast<size_t>(y) + 1) * w + static_cast<size_t>(x) + 1] =
          pixels->sums_[static_cast<size_t>(y) * w + static_cast<size_t>(x) + 1] + row;
    }
  }
  return pixels;
}

std::shared_ptr<const OpaquePixels> OpaquePixels::Solid(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return std::make_shared<OpaquePixels>();
  return FromAlpha(width, height, std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height), 255));
}

int64_t OpaquePixels::NotOpaqueIn(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
  const auto w = static_cast<size_t>(width) + 1;
  const auto at = [&](int32_t x, int32_t y) {
    return static_cast<int64_t>(sums_[static_cast<size_t>(y) * w + static_cast<size_t>(x)]);
  };
  return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
}

namespace {

constexpr float kSeam = 1.0f / 1024.0f;  // pixels: the widest seam that is no gap

struct Box {
  float x0, y0, x1, y1;
};

Box BoxOf(const QuadRect& r) { return Box{r.x, r.y, r.x + r.width, r.y + r.height}; }

}  // namespace

void OpaqueCover::Add(const QuadRect& dst, std::shared_ptr<const OpaquePixels> pixels, const QuadRect& src) {
  // A mirrored or empty rectangle, or one without pixels, hides nothing.
  if (!pixels || pixels->width == 0 || !(dst.width > 0.0f && dst.height > 0.0f && src.width > 0.0f && src.height > 0.0f)) {
    return;
  }
  entries_.push_back(Entry{dst, std::move(pixels), src});
}

bool OpaqueCover::Hides(const QuadRect& area) const {
  if (!Covered(area)) return false;
  return std::all_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return Opaque(e, area); });
}

// Whether the entries' rectangles together cover the area: in every strip between two of their
// left and right edges, the rectangles spanning the strip leave no gap from its top to its bottom.
// Rectangles laid edge to edge meet at positions rounded apart by a float's last bit (row 3 of
// 76.8 begins at 3 x 76.8, row 2 ends at 2 x 76.8 + 76.8): a seam that narrow is no gap, the
// device placing both edges on the same point of its grid of subpixels (1 / 256 of a pixel).
bool OpaqueCover::Covered(const QuadRect& area) const {
  const Box a = BoxOf(area);
  std::vector<float> edges{a.x0, a.x1};
  for (const Entry& e : entries_) {
    const Box d = BoxOf(e.dst);
    for (const float x : {d.x0, d.x1}) {
      if (x > a.x0 && x < a.x1) edges.push_back(x);
    }
  }
  std::sort(edges.begin(), edges.end());
  std::vector<std::pair<float, float>> spans;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    const float left = edges[i], right = edges[i + 1];
    if (!(left < right)) continue;
    spans.clear();
    for (const Entry& e : entries_) {
      const Box d = BoxOf(e.dst);
      if (d.x0 <= left + kSeam && d.x1 >= right - kSeam && d.y1 > a.y0 && d.y0 < a.y1) spans.emplace_back(d.y0, d.y1);
    }
    std::sort(spans.begin(), spans.end());
    float reached = a.y0;
    for (const auto& [top, bottom] : spans) {
      if (top > reached + kSeam) return false;
      reached = std::max(reached, bottom);
    }
    if (reached < a.y1 - kSeam) return false;
  }
  return true;
}

// Whether the pixels an entry draws its share of the area from are all opaque, one more on each
// side for the filtering; a share that reaches past the picture's edge is in doubt.
bool OpaqueCover::Opaque(const Entry& e, const QuadRect& area) {
  const Box a = BoxOf(area);
  const Box d = BoxOf(e.dst);
  const float x0 = std::max(a.x0, d.x0), x1 = std::min(a.x1, d.x1);
  const float y0 = std::max(a.y0, d.y0), y1 = std::min(a.y1, d.y1);
  if (!(x0 < x1 && y0 < y1)) return true;
  const float sx = e.src.width / e.dst.width, sy = e.src.height / e.dst.height;
  const auto column = [&](float x) { return e.src.x + (x - d.x0) * sx; };
  const auto row = [&](float y) { return e.src.y + (y - d.y0) * sy; };
  // The filtering reads pixels up to half a pixel beyond the drawn ones: one pixel more on each
  // side leaves room for a float's rounding of the edges.
  const auto px0 = static_cast<int32_t>(std::floor(column(x0) + kSeam)) - 1;
  const auto px1 = static_cast<int32_t>(std::ceil(column(x1) - kSeam)) + 1;
  const auto py0 = static_cast<int32_t>(std::floor(row(y0) + kSeam)) - 1;
  const auto py1 = static_cast<int32_t>(std::ceil(row(y1) - kSeam)) + 1;
  const OpaquePixels& p = *e.pixels;
  if (px0 < 0 || py0 < 0 || px1 > p.width || py1 > p.height) return false;
  return p.NotOpaqueIn(px0, py0, px1, py1) == 0;
}
