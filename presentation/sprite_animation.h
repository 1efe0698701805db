#pragma once
// Sprite animations: the frames most moving pictures of the game are made of (workers, animals,
// buildings, effects, interface pieces).
//
// A SpriteAnimation is a registered resource: a list of frames, each a list of pieces drawn in
// order, each piece a rectangle of a numbered page image placed at an offset from the
// animation's origin. All animations are described in XML description files, which the list file
// "data\animations.xml" names; they are read once at start-up into the sprite-animation registry
// (gSpriteAnimationCache) under the key "<folder of the description file><name>", lower-cased,
// and found with FindSpriteAnimation:
//
//   data\images\skarnd\run\run.xml:  <animation name="N">  ->  key "data\images\skarnd\run\n"
//   its pages:  data\images\skarnd\run\run_00.png, run_01.png, ...
//
// Pages are loaded (through the image cache) only when a frame is first drawn or hit-tested, and
// dropped again at screen changes while nothing uses the animation. When a page first loads, the
// texture rectangles of its pieces turn from pixels into fractions of the page, once.
//
// Description file: "animation" elements anywhere (attribute "name"); their "frame" descendants
// are the frames in order; a frame's "sprite" descendants are its pieces, with the attributes
// "image" (page number 0 .. 255; 0 when absent), "left", "top", "width", "height" (the rectangle
// in the page; a negative size mirrors the texture), "x", "y" (the offset) and "realwidth",
// "realheight" (the untrimmed frame size, across which flipped draws mirror). Values are numbers
// in text (a comma may be the decimal point) or binary values. XML text or binary XML.
//
// Main thread only.

#include <cstdint>

#include "data/xml_bin_reader.h"
#include "runtime/array.h"
#include "runtime/color.h"
#include "runtime/geometry.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

class Image;
class QuadBatcher;
struct AtlasPlacement;
struct TextureRect;

// The reader of description files: the ids of the names it cares about, -1 until seen.
class AnimationXmlReader : public XmlBinReader {
 public:
  enum Name {
    kAnimation, kName, kDesignName, kLink, kDelay, kType, kFrame, kSprite, kFileName,
    kLeft, kTop, kWidth, kHeight, kX, kY, kRealWidth, kRealHeight, kImage, kNameCount
  };
  AnimationXmlReader();
  void OnName(const String& name, int32_t id) override;
  // Whether the current node starts an element of that name.
  bool IsStartOf(Name name) const { return IsElementStart() && ElementId() == ids[name] && ids[name] >= 0; }

  int32_t ids[kNameCount];
};

struct SpritePiece {
  AtlasPlacement* placement = nullptr;  // the piece's runtime-atlas placement; null
  uint8_t page = 0;
  float x = 0.0f, y = 0.0f;            // offset from the animation's origin
  float width = 0.0f, height = 0.0f;   // size on screen (positive)
  float texLeft = 0.0f, texTop = 0.0f;      // pixels as read, fractions once the page has loaded
  float texWidth = 0.0f, texHeight = 0.0f;  // signed: negative mirrors
};

using SpriteFrame = Array<SpritePiece>;

class SpriteAnimation final : public ResourceObject {
 public:
  // Reads the "animation" element the reader stands on (the caller has pushed its scope).
  SpriteAnimation(AnimationXmlReader& reader, const String& pageBaseName);
  ~SpriteAnimation() override;
  SpriteAnimation(const SpriteAnimation&) = delete;
  SpriteAnimation& operator=(const SpriteAnimation&) = delete;

  static SecondRef<SpriteAnimation> Create(AnimationXmlReader& reader, const String& pageBaseName);
  // The pieces of the "frame" element the reader stands on.
  SpriteFrame ReadFrame(AnimationXmlReader& reader);
  // The "sprite" element the reader stands on; the box, the real size and the page count grow
  // with it. A page number outside 0 .. 255 throws GameError.
  SpritePiece ReadPiece(AnimationXmlReader& reader);

  int32_t FrameCount() const { return frames.Count(); }
  // The name of page n: the base name, "_", n in two digits, ".png".
  String PageName(int32_t n) const;
  // Page n, loaded through the image cache on first use; the first load of a page turns its
  // pieces' texture rectangles into fractions. A page file that cannot be loaded gives an empty
  // reference (one log line for the run names it): its pieces are not drawn and hit nothing. n
  // outside the pages throws GameError.
  SecondRef<Image> GetPage(int32_t n);
  // Lets every loaded page go; the pieces keep their fractions (pages reload on demand).
  void ReleasePages();

  // The image and texture rectangle (fractions) to draw a piece with; no image and (0, 0, 1, 1)
  // when its page is missing.
  void GetPieceImage(const SpritePiece& piece, SecondRef<Image>& image, TextureRect& tex);
  // Those of the first piece of frame 0; no image and (0, 0, 1, 1) without one or its page.
  void GetFirstPieceImage(SecondRef<Image>& image, TextureRect& tex);

  // Draws frame f with its origin at (x, y). Mirrored by a flip across the real width (height): a
  // piece at x of width w lands at realWidth - x - w. Nothing for a frame outside the list or a
  // colour of alpha 0 (no page is loaded then).
  void DrawFrame(QuadBatcher& batcher, int32_t f, float x, float y, uint8_t flipX, uint8_t flipY, Color colour);
  // Draws frame f scaled from its box into the rectangle and turned by `angle` radians about the
  // pivot (fractions of the rectangle). A flip mirrors the frame within the rectangle.
  void DrawFrameRotated(QuadBatcher& batcher, int32_t f, float x, float y, float width, float height, uint8_t flipX,
                        uint8_t flipY, float angle, Point pivot, Color colour);
  // Draws frame f unflipped at (x, y) made `extra` pixels taller: what lies below the middle of
  // its box is moved down by extra and the pixel row just above the middle is stretched over the
  // gap, so a panel keeps its corners and edges whole. An extra of 0 or less draws it as it is.
  void DrawFrameTaller(QuadBatcher& batcher, int32_t f, float x, float y, float extra, Color colour);
  // At a point relative to the origin: 1 on a set mask pixel of the first piece of frame f that
  // contains the point, 0 on a clear one, -1 when no piece contains it, its page has no mask or
  // the pixel lies outside the page; -1 for a frame at or past the end. A negative frame throws.
  int32_t HitTest(int32_t f, float x, float y);

  Array<SpriteFrame> frames;
  Array<SecondRef<Image>> pages;  // one per page, empty until loaded
  Array<uint8_t> pageConverted;   // 1 once a page's pieces hold fractions
  int32_t pageCount = 0;
  String baseName;  // the description file's name without its extension
  float boxLeft = 1000000.0f, boxTop = 1000000.0f, boxWidth = -1000000.0f, boxHeight = -1000000.0f;
  float realWidth = 0.0f, realHeight = 0.0f;
  uint8_t useAtlas = 1;
};

// Reads "data\animations.xml" and every description file it names (the start-up data load).
void LoadAnimationList();
// Reads one description file and registers its animations. A key registered already throws
// GameError; a file that cannot be read, or is broken, registers what was read before the fault
// and logs it.
void LoadAnimationFile(const String& file);
// The same over a document the reader has loaded (`file` names it and gives the keys and pages).
void ReadAnimationFile(AnimationXmlReader& reader, const String& file);
