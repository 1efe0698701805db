/*
 * Keeps two lists of the same region records, one by descending size and one by ascending image
 * index. GetRegion adds its record to both, but searches only the size list, for a placement to
 * share. Clear walks the size list alone to free records and placements, so a record missing from
 * it would leak.
 */
#include "presentation/runtime_atlas.h"

#include <cmath>
#include <cstdlib>

#include "presentation/quad_batcher.h"

namespace {

// key a comes after key b in the list's (descending) order.
bool Smaller(RuntimeAtlas::SizeKey a, RuntimeAtlas::SizeKey b) {
  return a.height != b.height ? a.height < b.height : a.width < b.width;
}

int32_t Nearest(float x) {
  const float f = std::floor(x);
  return static_cast<int32_t>(x - f > 0.5f ? std::ceil(x) : f);
}

}  // namespace

RuntimeAtlas::RuntimeAtlas() {
  Clear(0);
  enabled = 0;
}

RuntimeAtlas::~RuntimeAtlas() { Destroy(); }

RuntimeAtlas::SizeKey RuntimeAtlas::MakeSizeKey(const Image* image, const TextureRect& rect) {
  if (!image) return {1, 1};
  return {std::abs(Nearest(static_cast<float>(image->width) * rect.du)),
          std::abs(Nearest(static_cast<float>(image->height) * rect.dv))};
}

int32_t RuntimeAtlas::FindSizeSlot(SizeKey key) const {
  const int32_t n = sizeList.Count();
  if (n == 0) return -1;
  if (Smaller(sizeList[0].key, key)) return 0;
  if (Smaller(key, sizeList[n - 1].key)) return n;
  // Among equal keys this settles on the first. With heights 64, 32, 32, 16, equal widths and a
  // key of height 32, mid 1 is not greater, so hi becomes 1; mid 0 is greater, so lo becomes 1.
  int32_t lo = 0, hi = n - 1;  // the answer lies in lo..hi
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    if (Smaller(key, sizeList[mid].key)) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

void RuntimeAtlas::GetRegion(const ResourceRef<Image>& image, const TextureRect& rect, AtlasPlacement** ownerCell) {
  const SizeKey key = MakeSizeKey(image.Get(), rect);
  const int32_t slot = FindSizeSlot(key);

  AtlasPlacement* shared = nullptr;
  // If the key is in the list at all, slot is its first entry; otherwise entry 0 cannot match
  // either and the loop ends at once.
  int32_t i = slot >= 0 && slot < sizeList.Count() && sizeList[slot].key == key ? slot : 0;
  for (; i < sizeList.Count() && sizeList[i].key == key; ++i) {
    const AtlasRegion* r = sizeList[i].record;
    if (r->image == image && r->rect == rect) {
      shared = r->placement;
      break;
    }
  }

  auto* record = new AtlasRegion{image, rect, shared ? shared : new AtlasPlacement(), ownerCell,
                                 static_cast<uint8_t>(shared ? 0 : 1)};
  if (ownerCell) *ownerCell = record->placement;

  sizeList.InsertAt(slot < 0 ? 0 : slot, SizeEntry{key, record});
  const int32_t index = image ? image->registryIndex : -1;
  int32_t at = 0;
  while (at < imageList.Count() && imageList[at].imageIndex < index) ++at;
  imageList.InsertAt(at, ImageEntry{index, record});
}

void RuntimeAtlas::Clear(uint8_t keepEmpty) {
  for (const SizeEntry& e : sizeList) {
    AtlasRegion* r = e.record;
    // The cell is written through here, so it must still exist when the atlas is cleared.
    if (r->ownerCell) *r->ownerCell = nullptr;
    if (r->ownsPlacement) delete r->placement;
    delete r;
  }
  sizeList.Destroy();
  imageList.Destroy();
  // Must come after the lists are emptied, or the search would read deleted records.
  if (!keepEmpty) GetRegion(ResourceRef<Image>(), TextureRect{0, 0, 1, 1}, &blankRegion);
}

void RuntimeAtlas::Destroy() {
  Clear(1);
  page.Release();
}

ResourceRef<Image> RuntimeAtlas::GetPageImage() {
  if (!page) page = Image::NewRenderTarget(pageWidth, pageHeight);
  return page;
}

RuntimeAtlas* GetRuntimeAtlas() { return g_quadBatcher ? &g_quadBatcher->Atlas() : nullptr; }
