#pragma once
// Game::ShadowMap: the level's darkness or fog overlay, and Game::Blizzard, the shadow-map kind of
// a blizzard level. The level's load makes at most one from its weather: darkness on a night level
// (mode 0, no fog puffs), fog where the "Fog" effect is on (mode 1, with puffs), a blizzard where
// "Blizzard" is set; it puts it on its screen, sets its density (the fog's power / 100, clamped to
// 0..1, when the fog is on; 0 otherwise) and hands it its weather (SetWeather: the fog controllers).
//
// Each frame the level's draw calls RenderOverlay before its objects are drawn: the overlay paints a
// 64 x 64 render target that stands for the whole wide view (x -171 .. 1195, y 0 .. 768), and its
// Draw, among the level's objects on layer 30, stretches that target over the view through the
// shadow-map blend: where the target's alpha is high the level shows through, elsewhere the
// target's own colour covers it. The small target and one bilinear stretch give the soft edges.
//
// - Darkness: the target is cleared to a dark blue of alpha 15 (the level keeps about 6 % of its
//   brightness), and every object of the level screen that has been updated at least once paints
//   its light into it additively (GameObject::DrawLight: fires, lightnings, totems, bridges). The
//   stretch is drawn in (240, 255, 255).
// - Fog: the target is cleared to white with alpha (1 - density) x 255; 88 puffs of the picture
//   "Data\Images\Particles\fog", laid out column by column on a 100-pixel grid with random jitter,
//   size, radius and rate, each circle their home point on `time` (a rate of 0.25 goes round in
//   8 pi s) turning twice as fast, in (200, 240, 255, 240); then every fog controller of the
//   weather, in list order, draws its animation into (-Range, -Range, 2 Range, 2 Range) moved by
//   the animation's own offset. The stretch is drawn in white.
//
// A missing fog picture is logged once and its puffs are not drawn; a controller without an
// animation is logged when the weather is handed over and skipped.
//
// For kinds of overlay of their own (the blizzard): the protected ShadowMap() builds the empty base
// (ConstructEmpty: no target, no puffs; nothing is rendered or drawn until the subclass makes its
// `overlay`), OverlayPass draws into a target, DrawLights paints the level's lights, StretchOverlay
// draws the target over the view.
//
// Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/app/game_object.h"
#include "presentation/animation_player.h"
#include "presentation/image.h"
#include "runtime/array.h"
#include "runtime/color.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

class Material;
class QuadBatcher;

namespace Game {

// A fog puff: it circles its home point.
struct FogItem {
  float x{};  // the home point, pixels of the view
  float y{};
  float width{};  // drawn size, 200 .. 300 (square)
  float height{};
  float driftRadius{};  // 100 .. 200
  float driftRate{};    // radians per second, 0.1 .. 0.25
};

class ShadowMap : public GameObject {
 public:
  static constexpr int32_t kOverlaySide = 64;
  static constexpr Color kDarkness{1, 2, 6, 15};          // what the dark target is cleared to
  static constexpr Color kDarknessTint{240, 255, 255, 255};  // the stretch's colour in darkness
  static constexpr Color kPuffColour{200, 240, 255, 240};

  // The density in hundredths (DensityOf); fog puffs make it a fog, else it is darkness. The level
  // makes it with 1 and sets the density afterwards.
  ShadowMap(float densityPercent, bool fogPuffs);
  ~ShadowMap() override;
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;
  static Handle<ShadowMap> Create(float densityPercent, bool fogPuffs) {
    return ::Create<ShadowMap>(densityPercent, fogPuffs);
  }

  // The density rule: the fog power in hundredths, clamped to 0..1 (not a number counts as 0).
  static float DensityOf(float percent);

  // The level's weather, whose fog controllers a fog paints; each controller without an animation
  // is logged now (in fog mode) and skipped when painting.
  void SetWeather(Handle<Metadata::Weather> levelWeather);

  // Advances `time`.
  void Update(float dt) override;
  // Stretches the overlay over the view (nothing without one).
  void Draw(QuadBatcher& batcher) override;
  // Paints the overlay for this frame (nothing without one); the level's draw calls it.
  virtual void RenderOverlay(QuadBatcher& batcher);

  // Fields, in order.
  ResourceRef<Image> overlay{};  // the 64 x 64 render target
  Handle<Animation> fogImage{};  // fog only
  Array<FogItem> puffs{};        // fog only
  int32_t mode{};                // 0 darkness, 1 fog
  float density{};               // 0..1
  float time = 1000.0f;          // the puffs' clock, seconds
  Handle<Metadata::Weather> weather{};  // the level's, for the fog controllers; empty: none

 protected:
  // ConstructEmpty: the blizzard's base, without target or puffs.
  ShadowMap();

  // Drawing into a target for its lifetime: the render target becomes `target`, the transform the
  // kept one followed by x' = 0.75 x (so that the wide view falls on the target), the target is
  // cleared to `clear` and the additive material set. At the end what was queued is drawn and the
  // default material, the transform and the render target found are put back.
  class OverlayPass {
   public:
    OverlayPass(QuadBatcher& batcher, const ResourceRef<Image>& target, Color clear);
    ~OverlayPass();
    OverlayPass(const OverlayPass&) = delete;
    OverlayPass& operator=(const OverlayPass&) = delete;

   private:
    QuadBatcher& batcher_;
    ResourceRef<Image> keptTarget_;
    Matrix4 keptTransform_;
  };

  // Every object of the level screen that has been updated at least once paints its light, each
  // with the additive material.
  static void DrawLights(QuadBatcher& batcher);
  // The overlay stretched over the wide view through the shadow-map blend, in `colour`; the
  // material found is put back.
  void StretchOverlay(QuadBatcher& batcher, Color colour);

 private:
  void MakePuffs();
  void DrawPuffs(QuadBatcher& batcher);
  void DrawFogControllers(QuadBatcher& batcher);
};

// A cloud puff of the blizzard.
struct BlizzardPuff {
  float age{};    // seconds; starts between -pi and 0
  float scale{};  // 3 .. 6
  float x{};      // play-field pixels
  float y{};
  float directionX{};
  float directionY{};
  float speed{};  // pixels per second, 300 .. 750 at the start, +6 a second
};

// The blizzard: snow clouds sweeping right and down at 30 degrees over the play field. Puffs are
// emitted at 50 a second (the fraction carried from step to step, so the first puff comes in the
// second step of 1/60 s) up to 100; a puff older than 2 s or below the view's bottom is made anew
// in place while the step's budget lasts. Each is drawn additively in red with alpha 200 into the
// overlay target (cleared to white with alpha 1), scaled 3 .. 6 times the "Snowcloud" picture and
// swaying sideways, with the level's lights drawn after them so that they cut through the clouds;
// the stretch is drawn in white. Which buildings freeze is the level's business (the Cold step of
// the level's load). A missing cloud picture throws GameError from the constructor.
class Blizzard final : public ShadowMap {
 public:
  static constexpr int32_t kMaxPuffs = 100;
  static constexpr float kPuffLife = 2.0f;
  static constexpr Color kCloudColour{255, 0, 0, 200};
  static constexpr Color kClear{255, 255, 255, 1};
  static constexpr const char* kCloudPicture = "data\\images\\particles\\Snowcloud";

  Blizzard();
  ~Blizzard() override;
  static Handle<Blizzard> Create() { return ::Create<Blizzard>(); }

  void Update(float dt) override;
  // The overlay stretched in white; the material found is put back.
  void Draw(QuadBatcher& batcher) override;
  void RenderOverlay(QuadBatcher& batcher) override;
  // Emission and motion of the puffs for a step.
  void MovePuffs(float dt);

  // Fields, in order.
  Handle<Animation> cloudPicture{};
  Array<BlizzardPuff> clouds{};
  int32_t maxPuffs = kMaxPuffs;
  float puffLife = kPuffLife;
  float cloudWidth{}, cloudHeight{};
  float emissionRemainder{};

 private:
  BlizzardPuff NewPuff() const;
};

}  // namespace Game
