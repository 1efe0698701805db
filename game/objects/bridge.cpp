/*
 * Builds and runs a repairable crossing whose look and rules come from constant tables keyed by
 * the template's variant. Init looks up the pictures, dust and kind, sets the broken state, then
 * lets the placement flags override it. An ordered repair runs OnWorkStarted, OnWorkProgress and
 * FinishRepair in turn. These share repairProgress, which Draw turns into a cross-fade and which
 * gates the lanterns by being exactly 1. Break puts a repaired crossing back to the start of that
 * path.
 */
#include "game/objects/bridge.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "data/metadata/metadata.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/app/object_link.h"
#include "game/app/shared_pictures.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(BridgeEditor, Bridge);

// One row for a range of variants. Only the upper end is stored, so the rows must stay in rising
// order of last; a row placed too early would take over the variants of the rows behind it.
struct CrossingKind {
  int32_t last;  // the highest variant of the range; a range begins after the one before it
  ObjectKind row;
  const char* infoKey;
  int32_t goal;  // the goal kind, -1 for none
  uint8_t bigRings;
  uint8_t stair;
  const char* experience;  // on repair; null for none
  const char* sound;       // on repair; null for none
};

namespace {

constexpr int32_t kNoGoal = -1;
// The two limits enclose both fence kinds: 100 to 108 are Fence and 109 to 117 are BigFence, with
// no gap between them. A fence variant added outside them would not count in IsFence.
constexpr int32_t kFirstFence = 100;
constexpr int32_t kLastFence = 117;
constexpr int32_t GoalOf(GoalKind kind) { return static_cast<int32_t>(kind); }

// By the range of the variant: the first range that holds it.
constexpr CrossingKind kKinds[] = {
    {8, ObjectKind::Bridge, "bridge info", GoalOf(GoalKind::Bridge), 1, 0, "action_repair_bridge", "bridge_ready"},
    {18, ObjectKind::LongBridge, "long bridge info", GoalOf(GoalKind::LongBridge), 1, 0, "action_repair_long_bridge",
     "bridge_ready"},
    {28, ObjectKind::Deck, "deck info", GoalOf(GoalKind::Deck), 0, 0, "action_repair_small_bridge", "bridge_ready"},
    {39, ObjectKind::Stair, "stair info", GoalOf(GoalKind::Stair), 0, 1, "action_repair_stair", "work_finish"},
    {108, ObjectKind::Fence, "fence info", GoalOf(GoalKind::RepairFences), 0, 0, "action_repair_stair", "work_finish"},
    {117, ObjectKind::BigFence, "fence info", GoalOf(GoalKind::RepairFences), 0, 0, "action_repair_stair",
     "work_finish"},
    {209, ObjectKind::StoneBridge, "stone bridge info", GoalOf(GoalKind::Bridge), 1, 0, "action_repair_bridge",
     "bridge_ready"},
    {218, ObjectKind::StoneBridgeSmall, "stone bridge small info", GoalOf(GoalKind::Bridge), 1, 0,
     "action_repair_bridge", "bridge_ready"},
    {INT32_MAX, ObjectKind::ShipPlace, "ship place info", kNoGoal, 1, 0, nullptr, nullptr},
};

// Finds the first row whose last is not below the variant. For 35 the rows ending at 8, 18 and 28
// are passed over and 39 matches, giving Stair. Numbers without pictures get a row too, 19 for
// example lands on Deck, so this lookup cannot tell whether a variant is valid; LookOf does that.
const CrossingKind& KindOf(int32_t variant) {
  for (const CrossingKind& kind : kKinds) {
    if (variant <= kind.last) return kind;
  }
  return kKinds[std::size(kKinds) - 1];
}

// ---- Pictures, dust and records by variant.

using MetadataNative::Bridges;
using MetadataNative::OtherSettings;
using BridgeRecord = MetadataNative::Bridge Bridges::*;
using StairRecord = MetadataNative::StairSettings OtherSettings::*;

// The index into this list is also the index into both record lists below, so all three must keep
// the same order: index 4 is "90", Bridge_90 and LongBridge_90.
constexpr const char* kAngles[8] = {"0", "30", "45", "60", "90", "120", "135", "150"};
constexpr BridgeRecord kBridgeRecords[8] = {&Bridges::Bridge_0,   &Bridges::Bridge_30, &Bridges::Bridge_45,
                                            &Bridges::Bridge_60,  &Bridges::Bridge_90, &Bridges::Bridge_120,
                                            &Bridges::Bridge_135, &Bridges::Bridge_150};
constexpr BridgeRecord kLongBridgeRecords[8] = {
    &Bridges::LongBridge_0,  &Bridges::LongBridge_30,  &Bridges::LongBridge_45,  &Bridges::LongBridge_60,
    &Bridges::LongBridge_90, &Bridges::LongBridge_120, &Bridges::LongBridge_135, &Bridges::LongBridge_150};

// Eight crossings, one per angle from `first` on: each name is its prefix + the angle.
struct AngleGroup {
  // The group covers first to first + 7. These spans must not overlap, since LookOf takes the
  // first group that fits.
  int32_t first;
  const char* picture;  // "_broken" and "_snow" follow the angle
  const char* dust;
  const BridgeRecord* records;  // eight, or null: no lanterns
  uint8_t snow;
};
constexpr AngleGroup kAngleGroups[] = {
    {1, "data\\images\\objects\\bridges\\bridge\\bridge_", "Objects\\BuildDustSmall\\bridge_", kBridgeRecords, 1},
    {11, "data\\images\\objects\\bridges\\longbridge\\port_", "Objects\\BuildDustSmall\\port_", kLongBridgeRecords, 0},
    {21, "data\\images\\objects\\bridges\\deck\\floor_", "Objects\\BuildDustSmall\\floor_", nullptr, 0},
    {100, "data\\images\\objects\\fence\\Fence_", "Objects\\BuildDustSmall\\Fence_", nullptr, 0},
    {110, "data\\images\\objects\\fence\\Fence2_", "Objects\\BuildDustSmall\\Fence2_", nullptr, 0},
    {201, "data\\images\\objects\\bridges\\stonebridge\\Stone_bridge_", "Objects\\BuildDustSmall\\Stone_bridge_",
     nullptr, 1},
    {211, "data\\images\\objects\\bridges\\stonebridgesmall\\Stone_bridge_small_",
     "Objects\\BuildDustSmall\\Stone_bridge_small_", nullptr, 1},
};

// The crossings with names of their own: the stairs, two fences and the ship place, which shows
// one picture broken and repaired.
struct OwnNames {
  // Matched exactly, and only after the angle groups have been tried, so a variant inside one of
  // their spans would never reach its row here.
  int32_t variant;
  const char* picture;
  const char* broken;  // null: the picture + "_broken"
  const char* dust;
  StairRecord stair;  // the stairs' ring offset; null for the others
  uint8_t mirrored;
};
// Put before the picture name only in rows that have a stair record; the other rows give their
// full path.
constexpr const char* kStairs = "data\\images\\objects\\bridges\\stair\\stair_";
constexpr OwnNames kOwnNames[] = {
    {31, "180", nullptr, "Objects\\BuildDustSmall\\stair_180", &OtherSettings::StairSelectionOffset0, 1},
    {32, "150", nullptr, "Objects\\BuildDustSmall\\stair_150", &OtherSettings::StairSelectionOffset30, 1},
    {33, "135", nullptr, "Objects\\BuildDustSmall\\stair_135", &OtherSettings::StairSelectionOffset45, 1},
    {34, "120", nullptr, "Objects\\BuildDustSmall\\stair_120", &OtherSettings::StairSelectionOffset60, 1},
    {35, "90", nullptr, "Objects\\BuildDustSmall\\stair_90", &OtherSettings::StairSelectionOffset90, 0},
    {36, "120", nullptr, "Objects\\BuildDustSmall\\stair_120_2", &OtherSettings::StairSelectionOffset120, 0},
    {37, "135", nullptr, "Objects\\BuildDustSmall\\stair_135_2", &OtherSettings::StairSelectionOffset135, 0},
    {38, "150", nullptr, "Objects\\BuildDustSmall\\stair_150_2", &OtherSettings::StairSelectionOffset150, 0},
    {39, "180", nullptr, "Objects\\BuildDustSmall\\stair_180_2", &OtherSettings::StairSelectionOffset180, 0},
    {108, "data\\images\\objects\\fence\\Fence_0", nullptr, "Objects\\BuildDustSmall\\Fence_0", nullptr, 0},
    {109, "data\\images\\objects\\fence\\Fence_90", nullptr, "Objects\\BuildDustSmall\\Fence_90", nullptr, 0},
    {250, "data\\images\\objects\\bridges\\shipplace\\ship_place_45",
     "data\\images\\objects\\bridges\\shipplace\\ship_place_45", "Objects\\BuildDustSmall\\ship_place_45", nullptr, 0},
};

// The names a variant's crossing is made of.
struct CrossingLook {
  String intact, broken, snow, dust;  // snow empty: none
  // These two point into the loaded metadata and own nothing. Null means that the crossing has no
  // lanterns, or no second ring.
  const MetadataNative::Bridge* lanterns = nullptr;
  const MetadataNative::StairSettings* stair = nullptr;
  uint8_t mirrored = 0;
};

// The look of the variant; false for one outside the tables.
bool LookOf(int32_t variant, CrossingLook& look) {
  // The metadata must be loaded before a crossing is built, as the tables hold only member
  // pointers that are applied to this object.
  const MetadataNative::Objects& records = MetadataNative::gMetadata->Objects;
  for (const AngleGroup& group : kAngleGroups) {
    // Variant 23 fails the spans from 1 and 11 and fits the one from 21, so a is 2 and the names
    // end in "floor_45", "floor_45_broken" and, for the dust, "floor_45" again.
    if (variant < group.first || variant >= group.first + 8) continue;
    const int32_t a = variant - group.first;
    look.intact = String(group.picture) + kAngles[a];
    look.broken = look.intact + "_broken";
    if (group.snow) look.snow = look.intact + "_snow";
    look.dust = String(group.dust) + kAngles[a];
    // The table entry is a pointer to member, so the record's address is taken from the loaded
    // Bridges at this point.
    if (group.records) look.lanterns = &(records.Bridges.*group.records[a]);
    return true;
  }
  for (const OwnNames& own : kOwnNames) {
    if (variant != own.variant) continue;
    // Variant 32 joins the stair prefix and "150" to "stair_150", shown mirrored, while its ring
    // offset comes from StairSelectionOffset30. The picture's number and the record's angle
    // therefore differ for the mirrored stairs.
    look.intact = own.stair ? String(kStairs) + own.picture : String(own.picture);
    look.broken = own.broken ? String(own.broken) : look.intact + "_broken";
    look.dust = String(own.dust);
    if (own.stair) look.stair = &(records.OtherSettings.*own.stair);
    look.mirrored = own.mirrored;
    return true;
  }
  return false;
}

}  // namespace

// ---- Construction.

Bridge::Bridge(BridgeEditor* crossingTemplate, GameObjectEditor* placementRecord) {
  Init(crossingTemplate, placementRecord);
}

// The order matters: the looks come first because the stair ring needs its settings, the broken
// state is set next, and the placement flags come last because they overwrite parts of it.
void Bridge::Init(BridgeEditor* crossingTemplate, GameObjectEditor* placementRecord) {
  objectTemplate = crossingTemplate;
  placement = placementRecord;
  // A null template becomes variant 0, which neither look table holds, so it ends in the same
  // refusal as an unknown number.
  const int32_t v = crossingTemplate ? crossingTemplate->variant : 0;
  CrossingLook look;
  // This has to come before KindOf, which accepts every number: 300 would otherwise pass as a ship
  // place without pictures.
  if (!LookOf(v, look)) ThrowUnknownVariant("Bridge", v);
  kind = &KindOf(v);
  objectInfo = SheetRow(kind->row);

  // 1. Pictures, dust and records.
  intactPicture = Animation::CreateWithFlip(look.intact, look.mirrored);
  // Flipped like the intact picture, because the two are drawn over each other at the same point
  // during the repair.
  brokenPicture = Animation::CreateWithFlip(look.broken, look.mirrored);
  if (!look.snow.IsEmpty()) snowPicture = Animation::Make(look.snow);
  buildDust = ::Create<ParticlesObject>(String(kDust), GetOrCreateEditor<GameObjectEditor>(look.dust), true);
  // Whether settings is set decides later if the crossing has lanterns at all; Update and
  // DrawLight both test it.
  if (look.lanterns) settings = Metadata::MakeView(*look.lanterns);
  if (look.stair) stairSettings = Metadata::MakeView(*look.stair);

  // 2. The work icon.
  loadIconSet = SharedPictures::Get({kWorkIcon});
  loadIcon = loadIconSet->pictures[0];
  anchorX = 0.5f;
  anchorY = 0.0f;

  // 3, 4. Broken; the kind.
  blocksWay = 1;
  repairProgress = 0.0f;
  // This variant is the object's own and selects the blocked-cell list. It is a different number
  // from the template's variant, which selects the kind and look.
  variant = kBrokenCells;
  infoKey = String(kind->infoKey);
  selectionMarker->big = kind->bigRings;
  if (kind->goal != kNoGoal) {
    // Without a goals panel the item stays empty, yet hasGoal is still set, since it depends on
    // the kind alone.
    if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(kind->goal);
    hasGoal = 1;
  }
  if (kind->stair) {
    stairSelection = ObjectSelection::Create();
    stairSelection->target = ObjectLink<GameObject>(this);
    // The settings exist for every stair that gets this far. Variants 29 and 30 fall in the stair
    // range without a record, but LookOf has already refused them.
    stairSelection->offsetX = static_cast<float>(stairSettings->record->SelectionOffset.x);
    stairSelection->offsetY = static_cast<float>(stairSettings->record->SelectionOffset.y);
  }

  // 5. Placed repaired.
  if (placementRecord && !placementRecord->broken) {
    selectionMarker->showOnHover = 0;
    acceptsInput = interactive = 0;
    workProgress = -1.0f;
    // From here the crossing matches the end of FinishRepair, but no experience, sound or goal is
    // given for it.
    SetBlockedCells(*this, kRepairedCells);
    blocksWay = 0;
    repairProgress = 1.0f;
    goalItem = nullptr;
  }
  // 6. Decor: never worked on, as broken or repaired as it stands.
  if (placementRecord && placementRecord->decor) {
    selectionMarker->showOnHover = 0;
    acceptsInput = interactive = 0;
    workProgress = -1.0f;
    // Neither repairProgress nor the cell list is touched here, so decor keeps the picture and
    // blocked cells that the broken flag gave it.
    blocksWay = 0;
    goalItem = nullptr;
  }
  // Zero even for a crossing placed repaired, so its lanterns fade in during the first second of
  // updates.
  lightFade = 0.0f;
}

bool Bridge::IsStair() const { return kind && kind->stair; }

bool Bridge::IsFence() const {
  return objectTemplate && objectTemplate->variant >= kFirstFence && objectTemplate->variant <= kLastFence;
}

// ---- The screen.

void Bridge::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(std::move(screen));
  // The parameter has been moved into the base call and must not be read again, so the ring joins
  // the screen reported by CurrentScreen.
  AttachCompanion(CurrentScreen(), stairSelection);
}

void Bridge::DetachFromScreen(Handle<GameScreen> screen) {
  buildDust->Stop();
  MapObject::DetachFromScreen(std::move(screen));
  DetachCompanion(CurrentScreen(), stairSelection);
}

void Bridge::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

// Uses the intact picture even while broken, so the rectangle does not change when the repair
// ends.
void Bridge::ApplyPlacement() { PlaceOverPicture(*this, intactPicture.Get()); }

// ---- The step and drawing.

void Bridge::Update(float dt) {
  MapObject::Update(dt);
  if (stairSelection) {
    const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
    // The template's SelectionOverlap chooses the side: the ring gets a depth of plus one or minus
    // one relative to the crossing.
    stairSelection->SetDepthRelativeTo(self, objectTemplate && objectTemplate->SelectionOverlap ? 1.0f : -1.0f);
    const ObjectSelection& marker = *selectionMarker;
    ObjectSelection& ring = *stairSelection;
    // The ring has no state of its own to keep. Everything here is overwritten on each update, so
    // changes must be made on selectionMarker; setting them on the ring would last one frame at
    // most.
    ring.state = marker.state;
    ring.big = marker.big;
    ring.showOnHover = marker.showOnHover;
    ring.suppressed = marker.suppressed;
    ring.redWeight = marker.redWeight;
    ring.blueWeight = marker.blueWeight;
    ring.greenWeight = marker.greenWeight;
    ring.yellowWeight = marker.yellowWeight;
    ring.fade = marker.fade;
    ring.clock = marker.clock;
    ring.offsetX = static_cast<float>(stairSettings->record->SelectionOffset.x);
    ring.offsetY = static_cast<float>(stairSettings->record->SelectionOffset.y);
  }
  // The exact comparison works because Init and FinishRepair assign the literal 1. Waiting for an
  // empty particle list keeps the lanterns dark until the last dust is gone, not merely until it
  // stops being produced.
  const bool lit = repairProgress == 1.0f && buildDust->items.IsEmpty();
  // Moves by dt either way, so a full fade takes one second: with steps of 0.25 it reaches 1 on
  // the fourth update, and the clamp holds it there.
  lightFade = std::clamp(lit ? lightFade + dt : lightFade - dt, 0.0f, 1.0f);
  if (settings && repairProgress == 1.0f) UpdateLightSources(*settings, dt);
}

void Bridge::Draw(QuadBatcher& batcher) {
  const Point at = DrawPosition(*this);
  if (brokenPicture && repairProgress != 1.0f) {
    // At progress 0.25 the broken picture has alpha 191 and the repaired one, drawn over it, 63.
    // At exactly 1 the broken picture is skipped altogether.
    brokenPicture->Draw(batcher, at, Color{255, 255, 255, FractionAlpha(1.0f - repairProgress)});
  }
  const Color repaired{255, 255, 255, FractionAlpha(repairProgress)};
  if (intactPicture) intactPicture->Draw(batcher, at, repaired);
  // Shares the repaired picture's alpha, so the snow appears together with the surface it lies on.
  if (snowPicture && placement && placement->snow) snowPicture->Draw(batcher, at, repaired);
}

void Bridge::DrawLight(QuadBatcher& batcher) {
  if (!settings || repairProgress != 1.0f) return;
  DrawLightSources(batcher, *settings, DrawPosition(*this), FractionAlpha(lightFade));
}

// ---- The repair.

namespace {
constexpr WorkPlan<Bridge> kRepair{.action = "build", .onFinish = &Bridge::FinishRepair};
}  // namespace

void Bridge::OrderWork() { OrderStandardWork(*this, kRepair); }

void Bridge::OnWorkStarted(Handle<Task> /*step*/) {
  selectionMarker->showOnHover = 0;
  // Done when the work starts and not when it is ordered, so an order alone leaves the crossing
  // clickable.
  StopTakingClicks(*this);
  buildDust->Start(0.0f);
  KeepWithOwner(*buildDust, *this);
}

// Only the fraction changes during the step; the cells stay blocked until FinishRepair.
void Bridge::OnWorkProgress(Handle<Task> step) { repairProgress = ReportProgress(*this, *step); }

void Bridge::FinishRepair(Handle<Task> /*step*/) {
  // Minus one is the value for no work in progress, the same as Init gives a crossing that is
  // placed repaired.
  workProgress = -1.0f;
  repairProgress = 1.0f;  // also after a step without time, whose progress read -1
  SetBlockedCells(*this, kRepairedCells);
  blocksWay = 0;
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
  if (kind->experience) AddExperience(kind->experience);
  if (kind->sound) PlayFinishSound(*this, kind->sound);
  // Particles already in the air live on after this, and Update holds the lanterns back until they
  // are gone.
  buildDust->Stop();
}

void Bridge::Break() {
  // Sets the list index directly and leaves the map unmarked, unlike SetBlockedCells in the
  // repair, so that several breaks can share one refresh by the caller.
  variant = kBrokenCells;
  repairProgress = 0.0f;
  // Cleared at once, so a later repair starts its lanterns from dark.
  lightFade = 0.0f;
  interactive = 1;
  blocksWay = 1;
  selectionMarker->showOnHover = 1;
}

}  // namespace Game
