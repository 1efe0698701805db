/*
 * Supplies the looks of a rope bridge that is repaired in stages, while StagedCrossing holds the
 * stage counter and the completion test. Init loads four pictures for the variant's direction and
 * then begins the stages. Draw reads the counter and fade to blend the current picture into the
 * next, until the bridge is complete and only the repaired picture is drawn.
 */
#include "game/objects/rope_bridge.h"

#include <algorithm>

#include "game/app/animation_object.h"
#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(RopeBridgeEditor, RopeBridge);

namespace {

ObjectEditor* RopeBridgeStage(const String& name) { return GetOrCreateEditor<RopeBridgeEditor>(name); }
constexpr StagedCrossing::Kind kRopeBridge{"Objects\\RopeBridge_", GoalKind::Bridge, "bridge_ready", &RopeBridgeStage};

// The angle handed to BeginStages and the picture folders are separate because directions share
// art. Variant 4 has angle 60 but draws its stages from folder 150 and its repaired picture from
// folder 30, both mirrored.
struct RopeBridgeLook {
  int32_t variant;
  const char* angle;
  const char* pictures;  // the folder of the broken, first and second pictures
  const char* repaired;  // the folder of the repaired one
  uint8_t mirrored;
};
constexpr RopeBridgeLook kLooks[] = {
    {0, "0", "0", "0", 0},     {1, "30", "30", "30", 0},  {2, "150", "150", "30", 0},
    {3, "210", "30", "30", 1}, {4, "60", "150", "30", 1},
};

Handle<Animation> Picture(const char* folder, const char* name, uint8_t mirrored) {
  return Animation::CreateWithFlip(String("data\\images\\objects\\bridges\\ropebridge\\") + folder + "\\" + name,
                                   mirrored);
}

}  // namespace

RopeBridge::RopeBridge(RopeBridgeEditor* bridgeTemplate)
    : StagedCrossing(bridgeTemplate, kRopeBridge, ObjectKind::RopeBridge, "rope bridge info") {
  Init(bridgeTemplate);
}

void RopeBridge::Init(RopeBridgeEditor* bridgeTemplate) {
  // A missing template falls back to variant 0 here, so it gives a bridge at angle 0.
  const RopeBridgeLook& look = VariantRow(kLooks, bridgeTemplate ? bridgeTemplate->variant : 0, "RopeBridge");
  brokenPicture = Picture(look.pictures, "broken", look.mirrored);
  firstPicture = Picture(look.pictures, "first", look.mirrored);
  secondPicture = Picture(look.pictures, "second", look.mirrored);
  repairedPicture = Picture(look.repaired, "repaired", look.mirrored);
  fade = 0.0f;
  SetBlockedCells(*this, 0);
  BeginStages(look.angle);
}

// Sized by the repaired picture at every stage, so the object's box does not change as the repair
// advances.
void RopeBridge::ApplyPlacement() { PlaceOverPicture(*this, repairedPicture.Get()); }

Animation* RopeBridge::StagePicture(int32_t stage) const {
  // Clamping lets Draw ask for stageCounter + 1 without a range check: a negative stage gives the
  // broken picture, and one past the end gives the picture of the last stage.
  switch (stage < 0 ? 0 : stage > kStages ? kStages : stage) {
    case 0:
      return brokenPicture.Get();
    case 1:
      return firstPicture.Get();
    case 2:
      return secondPicture.Get();
    default:
      return repairedPicture.Get();
  }
}

void RopeBridge::Draw(QuadBatcher& batcher) {
  const Point at = DrawPosition(*this);
  // A complete bridge is drawn once at full alpha, whatever value fade was left with.
  if (IsComplete()) {
    if (repairedPicture) repairedPicture->Draw(batcher, at, Color{255, 255, 255, 255});
    return;
  }
  // The two alphas are complementary: at fade 0.25 the current picture has 191 and the next one
  // 63. The next is drawn second, so it appears over the current one.
  if (Animation* now = StagePicture(stageCounter))
    now->Draw(batcher, at, Color{255, 255, 255, FractionAlpha(1.0f - fade)});
  if (Animation* next = StagePicture(stageCounter + 1))
    next->Draw(batcher, at, Color{255, 255, 255, FractionAlpha(fade)});
}

}  // namespace Game
