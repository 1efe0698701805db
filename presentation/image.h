#pragma once
// Images: the game layer's pictures.
//
// An Image wraps either an engine sprite loaded from a picture file or an engine render target
// that the game draws into (the level's render textures, the shadow map, the blizzard effect). It
// is a registered resource shared through ResourceRef<Image>; file images are made by the image
// cache (GetImage), render-target images by Image::NewRenderTarget.
//
// A file image may carry a one-bit hit mask from a companion ".alpha" file (the picture's name with
// its last extension replaced): one bit per pixel, rows from the top, each row from the left;
// pixel (x, y) is bit i = y x width + x, in byte i / 8 at bit i mod 8 (bit 0 the lowest). The file
// is the raw mask bytes, no header; a file shorter than the mask leaves the image without one.
//
// A render target's pixels do not survive a lost device: the next GetSprite finds the sprite
// without frames and makes the target and its sprite again (empty, same size).
//
// Main thread only.

#include <cstdint>
#include <memory>

#include "engine/files/file_stream.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

class CBaseSprite;
class CRenderTarget;

// A rectangle of an image as fractions of its size.
struct TextureRect {
  float u = 0.0f, v = 0.0f, du = 0.0f, dv = 0.0f;
  friend bool operator==(const TextureRect&, const TextureRect&) = default;
};

class Image : public ResourceObject {
 public:
  Image() = default;
  ~Image() override;

  // A new render-target image of that size, held by the returned reference (first count).
  static ResourceRef<Image> NewRenderTarget(int32_t width, int32_t height);
  // Makes this (registered, empty) image a render target: the engine target and a sprite over it.
  void ConstructRenderTarget(int32_t width, int32_t height);
  // Makes this (registered, empty) image a file image: loads the engine sprite and the hit mask.
  // Throws GameError when the picture cannot be loaded or a long enough mask file cannot be read.
  void LoadFromFile(const String& name);
  // The sprite to draw with. A render target's sprite without frames (its surface was lost) is
  // made again, with a new target of the same size.
  CBaseSprite* GetSprite();
  // Frees the mask and releases the sprite and the target (run by the destructor).
  void Destroy();
  // Reads the mask of this image's size from an open mask file: nothing (and a log line) when the
  // file is shorter than the mask. A failed read throws GameError.
  void ReadHitMask(FileStream& stream);

  // The mask bit of a pixel; false without a mask or outside it (callers check the image's size).
  bool HitMaskBit(int32_t x, int32_t y) const;
  // The bytes of a mask for a picture of that size: width x height / 8 rounded up.
  static int32_t HitMaskSize(int32_t width, int32_t height);
  // The mask file's name: the name cut before its last '.', then ".alpha".
  static String HitMaskName(const String& imageName);

  CBaseSprite* sprite = nullptr;
  CRenderTarget* renderTarget = nullptr;  // null for a file image
  std::unique_ptr<uint8_t[]> hitMask;     // only file images have one
  int32_t hitMaskBytes = 0;
  uint8_t powerOfTwo = 0;  // both sides powers of two (0 counts as one)
  int32_t width = 0, height = 0;
  float scaleX = 1.0f, scaleY = 1.0f;  // factors on texture coordinates in QuadBatcher::DrawImage
  uint8_t isRenderTarget = 0;

 private:
  void SetSize(int32_t w, int32_t h);
};
