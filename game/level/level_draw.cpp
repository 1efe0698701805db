// Game::Level::Draw, in this order (the HUD's panels, drawn last among the objects, first tell the
// batcher the rectangles their opaque pixels paint over, which the draws before them leave out):
// - the water, composed in its 512 x 512 target: its picture over the whole view, then the
//   caustics added over it in two passes (3 x 3 tiles blending frame f into f + 1 every 0.4 s, and
//   one tile every 0.5 s; a lava level only the second, 10 x 10 tiles twice, in yellow at full
//   strength; level 4's caustics are weaker), and the target drawn through the ripples;
// - the overlay of a night, a fog or a blizzard painted into its target for this frame;
// - the ground at (0, 0) and its side tiles in ten rows of 768 / 10: tile i (from 0) in row i / 2,
//   the even ones in the left band (x -171 .. 0), the odd ones in the right band (x 1024 .. 1195),
//   each scaled by 171 / 143 from its picture's box; while the screen shakes, the ground and the
//   tiles a second time, moved down by sin(100 x the screen's clock) x the shake time x 5;
// - the objects' overlays (DrawOverlay) in draw order, on the water and the ground and under every
//   object: a floating chest's reflection;
// - the screen's objects by depth;
// - in demolition mode the cursor: "on" over the hot spot of a demolishable map object without a
//   job that the level does not keep standing for a goal, else "off" centred on the pointer; none
//   while the hovered object shows the "no" icon of a refused press, which it would cover.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/gr_device.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/sprite.h"
#include "game/actors/map_object.h"
#include "game/app/app_state.h"
#include "game/level/level.h"
#include "game/templates/object_editor.h"
#include "presentation/material.h"
#include "presentation/opaque_cover.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr float kViewWidth = 1024.0f;
constexpr float kSideBandWidth = 171.0f;
// A side tile's picture is 143 pixels wide and fills the 171-pixel band.
constexpr float kSideTileScale = kSideBandWidth / 143.0f;
constexpr float kShakeFrequency = 100.0f;  // radians per second of the screen's clock
constexpr float kShakeHeight = 5.0f;       // pixels per second of shake time

// The caustics: a sheet of 4 x 4 frames.
constexpr int32_t kCausticsColumns = 4;
constexpr int32_t kCausticsFrames = 16;
constexpr float kCausticsFrameSize = 0.25f;
constexpr Color kCausticsColour{26, 56, 59, 255};
constexpr Color kLavaColour{255, 255, 0, 255};
constexpr float kFirstPassPeriod = 0.4f;  // seconds a frame of the first pass lasts
constexpr int32_t kFirstPassTiles = 3;
constexpr int32_t kCalmLevelIndex = 6;  // level 4: weaker caustics

struct CausticsLook {
  Color colour;
  int32_t firstStrength;
  int32_t secondStrength;
  bool lava;
};

TextureRect CausticsFrame(int32_t k) {
  return TextureRect{static_cast<float>(k % kCausticsColumns) * kCausticsFrameSize,
                     static_cast<float>(k / kCausticsColumns) * kCausticsFrameSize, kCausticsFrameSize,
                     kCausticsFrameSize};
}

// The colour with an alpha byte scaled by the colour's own alpha.
Color WithAlpha(Color colour, int32_t alpha) {
  colour.a = static_cast<uint8_t>(alpha * colour.a / 255);
  return colour;
}

// Frame f fading out into frame f + 1 over one period, in an n x n grid of tiles over the view.
void DrawCausticsPass(QuadBatcher& batcher, const ResourceRef<Image>& sheet, const CausticsLook& look, float phase,
                      int32_t frame, int32_t tiles, int32_t strength) {
  const int32_t next = (frame + 1) % kCausticsFrames;
  const float tileWidth = kScreenWidth / static_cast<float>(tiles);
  const float tileHeight = kScreenHeight / static_cast<float>(tiles);
  const Color outgoing = WithAlpha(look.colour, TruncToInt32((1.0f - phase) * static_cast<float>(strength)));
  const Color incoming = WithAlpha(look.colour, TruncToInt32(phase * static_cast<float>(strength)));
  for (int32_t i = 0; i < tiles; ++i) {
    for (int32_t j = 0; j < tiles; ++j) {
      const QuadRect tile{static_cast<float>(i) * tileWidth, static_cast<float>(j) * tileHeight, tileWidth, tileHeight};
      batcher.DrawImage(sheet, tile, CausticsFrame(frame), outgoing);
      batcher.DrawImage(sheet, tile, CausticsFrame(next), incoming);
    }
  }
}

float FmodF(float x, float y) { return static_cast<float>(std::fmod(static_cast<double>(x), static_cast<double>(y))); }

// Which pixels of a decoded page are opaque: all of a picture without alpha, none of one that could
// not be read or is of another kind (it hides nothing then).
std::shared_ptr<const OpaquePixels> PagePixels(const cFileImage* picture) {
  if (!picture) return nullptr;
  const PixelSource source = picture->Source();
  if (!source.top) return nullptr;
  if (source.bitsPerPixel == 24) return OpaquePixels::Solid(source.width, source.height);
  if (source.bitsPerPixel != 32) return nullptr;
  std::vector<uint8_t> alpha(static_cast<size_t>(source.width) * static_cast<size_t>(source.height));
  for (int32_t y = 0; y < source.height; ++y) {
    const uint8_t* row = source.top + y * source.stride;
    uint8_t* out = alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(source.width);
    for (int32_t x = 0; x < source.width; ++x) out[x] = row[4 * x + 3];
  }
  return OpaquePixels::FromAlpha(source.width, source.height, alpha);
}

// The pieces of a still, unmirrored picture without a record's offset, drawn scaled from its box
// into `into` (as Animation::DrawRotated draws them), each from the pixels of its page. A page that
// cannot be read hides nothing. A page is decoded once: where its texture is not loaded yet, it is
// made from the same decode.
void AddToCover(OpaqueCover& cover, Animation& picture, const QuadRect& into,
                std::map<std::string, std::shared_ptr<const OpaquePixels>>& pages) {
  SpriteAnimation* sprite = picture.spriteAnimation.Get();
  if (!sprite || sprite->FrameCount() != 1 || picture.flipX || picture.flipY || picture.metadata) return;
  const float sx = into.width / sprite->boxWidth;
  const float sy = into.height / sprite->boxHeight;
  for (const SpritePiece& piece : sprite->frames[0]) {
    const String name = sprite->PageName(piece.page);
    auto [at, added] = pages.try_emplace(std::string(name.View()));
    if (added) {
      std::unique_ptr<cFileImage> decoded = grOpenImage(name.View(), {});
      at->second = PagePixels(decoded.get());
      grKeepDecoded(name.View(), std::move(decoded));
    }
    // Its pieces' texture rectangles in fractions from here; a missing page hides nothing.
    const SecondRef<Image> page = sprite->GetPage(piece.page);
    if (added) grDropDecoded(name.View());  // kept only for the texture's load
    if (!page) continue;
    const std::shared_ptr<const OpaquePixels>& pixels = at->second;
    if (!pixels || pixels->width != page->width || pixels->height != page->height) continue;
    const auto w = static_cast<float>(page->width), h = static_cast<float>(page->height);
    cover.Add(QuadRect{(piece.x - sprite->boxLeft) * sx + into.x, (piece.y - sprite->boxTop) * sy + into.y,
                       piece.width * sx, piece.height * sy},
              pixels, QuadRect{piece.texLeft * w, piece.texTop * h, piece.texWidth * w, piece.texHeight * h});
  }
}

// The largest upright rectangle of whole pixels found inside `into` that the cover hides: the
// rectangle shrunk evenly until hidden, then each side pushed out as far as it stays so. Empty when
// none is.
QuadRect OpaqueRectIn(const OpaqueCover& cover, const QuadRect& into) {
  const float x0 = std::ceil(into.x), y0 = std::ceil(into.y);
  const float x1 = std::floor(into.x + into.width), y1 = std::floor(into.y + into.height);
  const auto rect = [](float l, float t, float r, float b) { return QuadRect{l, t, r - l, b - t}; };
  const float most = std::floor(std::min(x1 - x0, y1 - y0) / 2.0f);
  float inset = 0.0f;
  while (inset < most && !cover.Hides(rect(x0 + inset, y0 + inset, x1 - inset, y1 - inset))) inset += 1.0f;
  if (inset >= most) return {};
  float edge[4] = {x0 + inset, y0 + inset, x1 - inset, y1 - inset};  // left, top, right, bottom
  const float limit[4] = {x0, y0, x1, y1};
  for (int side = 0; side < 4; ++side) {
    // The farthest hidden position between the found one and the picture's edge, by halves.
    const float step = side < 2 ? -1.0f : 1.0f;
    float good = edge[side], bad = limit[side] + step;
    while (std::fabs(bad - good) > 1.0f) {
      float trial[4] = {edge[0], edge[1], edge[2], edge[3]};
      trial[side] = std::round((good + bad) / 2.0f);
      if (cover.Hides(rect(trial[0], trial[1], trial[2], trial[3]))) {
        good = trial[side];
      } else {
        bad = trial[side];
      }
    }
    edge[side] = good;
  }
  return rect(edge[0], edge[1], edge[2], edge[3]);
}

}  // namespace

void Level::CoverUnderHud(QuadBatcher& batcher) {
  const HudServices* hud = Hud();
  if (!hud || !QuadBatcher::leaveOutCovered) return;
  std::vector<HudServices::Panel>& panels = hudPanels_;
  panels.clear();
  hud->Panels(panels);
  std::map<std::string, std::shared_ptr<const OpaquePixels>> pages;  // read once for every panel
  for (const HudServices::Panel& panel : panels) {
    // Only a panel this screen draws in this frame, after the level's own draws. The HUD's layers
    // put it at the end of the last frame's draw order: it is looked for from there.
    const GameObject* object = panel.object;
    if (!object || !object->hasBeenUpdated || object->removeRequested || !panel.picture) continue;
    const auto last = std::make_reverse_iterator(objects.end()), first = std::make_reverse_iterator(objects.begin());
    const bool held = std::any_of(last, first, [object](const Handle<GameObject>& o) { return o.Get() == object; });
    if (!held) continue;
    // One entry a panel, found again when its picture or its place changes.
    const void* picture = panel.picture->spriteAnimation.Get();
    auto known = std::find_if(hudOpaque_.begin(), hudOpaque_.end(),
                              [object](const OpaquePart& part) { return part.object == object; });
    if (known == hudOpaque_.end()) known = hudOpaque_.insert(hudOpaque_.end(), OpaquePart{object, nullptr, {}, {}});
    if (known->picture != picture || known->into.x != panel.into.x || known->into.y != panel.into.y ||
        known->into.width != panel.into.width || known->into.height != panel.into.height) {
      OpaqueCover cover;
      AddToCover(cover, *panel.picture, panel.into, pages);
      *known = OpaquePart{object, picture, panel.into, OpaqueRectIn(cover, panel.into)};
      const QuadRect& r = known->opaque;
      kqLog("level", "level %d: a HUD panel drawn at (%.0f, %.0f) %.0f x %.0f hides (%.0f, %.0f) %.0f x %.0f", levelNumber,
            static_cast<double>(panel.into.x), static_cast<double>(panel.into.y), static_cast<double>(panel.into.width),
            static_cast<double>(panel.into.height), static_cast<double>(r.x), static_cast<double>(r.y),
            static_cast<double>(r.width), static_cast<double>(r.height));
    }
    batcher.Cover(object, known->opaque);
  }
}

void Level::Draw(QuadBatcher& batcher) {
  if (waterCoverDue_) {
    waterCoverDue_ = false;
    HideWaterUnderGround();
  }
  CoverUnderHud(batcher);
  DrawWater(batcher);
  if (shadowMap) shadowMap->RenderOverlay(batcher);  // drawn among the objects, on its layer
  DrawGround(batcher);
  if (shakeTime > 0.0f) {
    const Matrix3 saved = batcher.projection;
    const float shift = SinF(kShakeFrequency * time) * shakeTime * kShakeHeight;
    Matrix3::Translation({0.0f, shift}).Multiply(saved, batcher.projection);
    DrawGround(batcher);
    batcher.projection = saved;
  }
  DrawOverlays(batcher);  // the reflections, on the water and the rivers of the ground
  GameScreen::Draw(batcher);
  batcher.UncoverAll();
  DrawDemolitionCursor(batcher);
}

void Level::DrawWater(QuadBatcher& batcher) {
  SpriteAnimation* picture = water ? water->spriteAnimation.Get() : nullptr;
  if (!picture || picture->FrameCount() == 0 || !waterTarget) return;
  if (ripples && ripples->AllHidden()) return;  // the ground hides it all
  batcher.SetRenderTarget(waterTarget);
  batcher.Flush();
  grClear(grGetRenderTarget(), kWhite.ToArgb());
  SecondRef<Image> image;
  TextureRect tex;
  picture->GetFirstPieceImage(image, tex);
  if (image) batcher.DrawImage(image, QuadRect{0.0f, 0.0f, kScreenWidth, kScreenHeight}, tex, kWhite);

  CausticsLook look{kCausticsColour, 100, 100, lavaMode};
  if (levelIndex == kCalmLevelIndex) {
    look.firstStrength = 20;
    look.secondStrength = 75;
  }
  if (lavaMode) look = CausticsLook{kLavaColour, 255, 255, true};
  batcher.SetMaterial(&kAdditiveMaterial);
  if (!look.lava) {
    const int32_t frame = TruncToInt32(waterClock / kFirstPassPeriod) % kCausticsFrames;
    const float phase = FmodF(waterClock, kFirstPassPeriod) / kFirstPassPeriod;
    DrawCausticsPass(batcher, caustics, look, phase, frame, kFirstPassTiles, look.firstStrength);
  }
  const int32_t tiles = look.lava ? 10 : 1;
  const int32_t rounds = look.lava ? 2 : 1;
  const int32_t frame = TruncToInt32(waterClock * 2.0f) % kCausticsFrames;
  const float phase = FmodF(waterClock, 0.5f) * 2.0f;
  for (int32_t r = 0; r < rounds; ++r) {
    DrawCausticsPass(batcher, caustics, look, phase, frame, tiles, look.secondStrength);
  }
  batcher.SetMaterial(nullptr);
  batcher.SetRenderTarget(ResourceRef<Image>());
  if (ripples) ripples->Draw(batcher, waterTarget);
}

void Level::DrawGround(QuadBatcher& batcher) {
  if (!ground) return;
  ground->Draw(batcher, Point{0.0f, 0.0f}, kWhite);
  for (int32_t i = 0; i < groundTiles.Count(); ++i) {
    Animation& tile = *groundTiles[i];
    const SpriteAnimation* picture = tile.spriteAnimation.Get();
    if (!picture || picture->FrameCount() == 0) continue;
    const QuadRect at = GroundTileRect(i, *picture);
    tile.DrawRotated(batcher, at.x, at.y, at.width, at.height, 0.0f, Point{0.0f, 0.0f}, kWhite);
  }
}

QuadRect Level::GroundTileRect(int32_t i, const SpriteAnimation& picture) const {
  const float rowHeight = kScreenHeight / static_cast<float>(groundRows);
  const float bandLeft = i % 2 == 0 ? -kSideBandWidth : kViewWidth;
  return QuadRect{picture.boxLeft * kSideTileScale + bandLeft, static_cast<float>(i / 2) * rowHeight,
                  picture.boxWidth * kSideTileScale, rowHeight};
}

void Level::HideWaterUnderGround() {
  SpriteAnimation* picture = ground ? ground->spriteAnimation.Get() : nullptr;
  if (!ripples || !picture || picture->FrameCount() == 0) return;
  OpaqueCover cover;
  std::map<std::string, std::shared_ptr<const OpaquePixels>> pages;
  // Drawn at (0, 0) unscaled: its box at its own place.
  AddToCover(cover, *ground, QuadRect{picture->boxLeft, picture->boxTop, picture->boxWidth, picture->boxHeight}, pages);
  for (int32_t i = 0; i < groundTiles.Count(); ++i) {
    const SpriteAnimation* tile = groundTiles[i]->spriteAnimation.Get();
    if (tile && tile->FrameCount() > 0) AddToCover(cover, *groundTiles[i], GroundTileRect(i, *tile), pages);
  }
  const int32_t columns = ripples->meshColumns - 1;
  const int32_t rows = ripples->meshRows - 1;
  std::vector<uint8_t> hidden(static_cast<size_t>(columns * rows));
  int32_t count = 0;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      // The cell and the pixels round it, within the view (nothing is drawn beyond it).
      const QuadRect cell = ripples->CellRect(c, r);
      const float left = std::max(cell.x - 1.0f, -kSideBandWidth);
      const float top = std::max(cell.y - 1.0f, 0.0f);
      const float right = std::min(cell.x + cell.width + 1.0f, kViewWidth + kSideBandWidth);
      const float bottom = std::min(cell.y + cell.height + 1.0f, kScreenHeight);
      const bool under = cover.Hides(QuadRect{left, top, right - left, bottom - top});
      hidden[static_cast<size_t>(r * columns + c)] = under ? 1 : 0;
      count += under ? 1 : 0;
    }
  }
  ripples->HideCells(hidden);
  kqLog("level", "level %d: the ground hides %d of the water's %d cells", levelNumber, count, columns * rows);
}

void Level::DrawDemolitionCursor(QuadBatcher& batcher) {
  HudServices* hud = Hud();
  if (!hud || !hud->DemolitionMode()) return;
  const auto* target = dynamic_cast<const MapObject*>(hoveredObject.Get());
  // A press on the object was just refused: its "no" icon stands where the player pressed, and
  // neither picture may cover it until it goes.
  if (target && target->noIcon && target->noIcon->Shown) return;
  const bool over = target && target->demolishable && target->workProgress < 0.0f && !target->keptStanding;
  Animation* icon = over ? demolitionIconOn.Get() : demolitionIconOff.Get();
  const SpriteAnimation* picture = icon ? icon->spriteAnimation.Get() : nullptr;
  if (!picture) return;
  const float halfWidth = picture->boxWidth / 2.0f;
  const float halfHeight = picture->boxHeight / 2.0f;
  Point at;
  if (over) {
    Point hotSpot{target->x, target->y};
    if (const ObjectEditor* t = target->objectTemplate) {
      hotSpot.x += target->width * t->HotSpotX;
      hotSpot.y += target->height * t->HotSpotY;
    }
    at = Point{hotSpot.x + 2.0f - halfWidth, hotSpot.y - 7.0f - halfHeight};
  } else {
    const Point p = gAppState->pointerPosition;
    at = Point{p.x - halfWidth, p.y - halfHeight};
  }
  icon->Draw(batcher, at, kWhite);
}

}  // namespace Game
