#pragma once
// The runtime atlas: a registry of image regions meant for one shared 2,048 x 2,048 render-target
// page. A region is an image with a texture rectangle, keyed by its size in pixels; registering
// one hands the caller a placement record (through an owner cell, the caller's placement pointer)
// that says where on the page the region lies. Regions of the same image and rectangle share one
// placement.
//
// Nothing copies regions onto the page and nothing switches `enabled` on (the level's draw switches
// it off every frame); the animated sprites and font glyphs consult it and register nothing while
// it is off. In effect the atlas holds the blank region every clear registers. The page itself is
// made only when someone asks for it (GetPageImage): nothing draws into or from it.
//
// The quad batcher owns the single atlas; every screen change, video-mode change and the shut-down
// clear it, which sets every owner cell back to null. Main thread only.

#include <cstdint>

#include "presentation/image.h"
#include "runtime/array.h"

// Where a region lies on the page; `placed` stays 0 (nothing packs regions).
struct AtlasPlacement {
  uint8_t placed = 0;
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

struct AtlasRegion {
  ResourceRef<Image> image;  // may be empty
  TextureRect rect;
  AtlasPlacement* placement = nullptr;
  AtlasPlacement** ownerCell = nullptr;  // the registering party's placement pointer
  uint8_t ownsPlacement = 0;             // the first region of an image and rectangle owns it
};

class RuntimeAtlas {
 public:
  static constexpr int32_t kPageSize = 2048;

  struct SizeKey {
    int32_t width = 0, height = 0;
    friend bool operator==(const SizeKey&, const SizeKey&) = default;
  };
  struct SizeEntry {
    SizeKey key;
    AtlasRegion* record = nullptr;
  };
  struct ImageEntry {
    int32_t imageIndex = -1;  // the image's registry index, -1 for none
    AtlasRegion* record = nullptr;
  };

  // Empty lists, then Clear(0) (which registers the blank region); switched off.
  RuntimeAtlas();
  ~RuntimeAtlas();
  RuntimeAtlas(const RuntimeAtlas&) = delete;
  RuntimeAtlas& operator=(const RuntimeAtlas&) = delete;

  // Registers a region and writes its placement into *ownerCell.
  void GetRegion(const ResourceRef<Image>& image, const TextureRect& rect, AtlasPlacement** ownerCell);
  // Forgets every region: owner cells become null, owned placements and the records are freed,
  // the lists' storage too. Unless keepEmpty, the blank region is registered again.
  void Clear(uint8_t keepEmpty);
  // Clear(1), the page released, the lists freed.
  void Destroy();
  // The page (made on first request), counted.
  ResourceRef<Image> GetPageImage();
  void ReleasePage() { page.Release(); }

  // (1, 1) for no image; else |nearest(image width x du)|, |nearest(image height x dv)|, where a
  // fraction of exactly one half rounds down.
  static SizeKey MakeSizeKey(const Image* image, const TextureRect& rect);
  // In sizeList (descending by height, then width): the first entry not greater than the key;
  // -1 for an empty list.
  int32_t FindSizeSlot(SizeKey key) const;

  ResourceRef<Image> page;
  Array<SizeEntry> sizeList;
  Array<ImageEntry> imageList;
  int32_t pageWidth = kPageSize, pageHeight = kPageSize;
  AtlasPlacement* blankRegion = nullptr;
  uint8_t enabled = 0;
};

// The batcher's atlas, made when the batcher has none; null while there is no batcher.
RuntimeAtlas* GetRuntimeAtlas();
