/*
 * Lets workers set the crystal in hand into a column and draws it there with its glow. OrderWork
 * copies the crystal's colour and locks the other columns, OnWorkProgress raises insertion, from
 * which Draw takes the alphas, and OnWorkFinished unlocks the columns and moves them all to the
 * next goal. The locked flags and goalItem of all columns on the level are therefore changed
 * together, by whichever column is ordered, withdrawn or finished.
 */
#include "game/objects/column.h"

#include <algorithm>
#include <cmath>

#include "game/app/animation_object.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/effects/ray.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/crystal.h"
#include "game/objects/magic_sign.h"
#include "game/objects/work_order.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(CrystalColumnEditor, Column);

namespace {

constexpr const char* kColumn = "data\\images\\objects\\questitems\\powercrystal\\column";
constexpr const char* kLight = "data\\images\\objects\\questitems\\powercrystal\\light";
// Indexed by Crystal::Colour, as is kCrystalColours below; both must keep the order of the
// crystals' variants: red, green, blue, yellow.
constexpr const char* kColourPictures[Column::kColours] = {
    "data\\images\\objects\\questitems\\powercrystal\\red_column",
    "data\\images\\objects\\questitems\\powercrystal\\green_column",
    "data\\images\\objects\\questitems\\powercrystal\\blue_column",
    "data\\images\\objects\\questitems\\powercrystal\\yellow_column",
};
constexpr Color kCrystalColours[Column::kColours] = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
constexpr Color kWhite{255, 255, 255, 255};

// Column has no OnWorkStarted, so the plan's start callback is empty. Clicks stop through Update
// instead, as soon as workProgress rises above 0.
constexpr WorkPlan<Column> kSet{.onStart = nullptr};

constexpr GoalKind kSets[] = {GoalKind::SetupCrystal1, GoalKind::SetupCrystal2, GoalKind::SetupCrystal3,
                              GoalKind::SetupCrystal4};

}  // namespace

Column::Column() {
  objectInfo = SheetRow(ObjectKind::Column);
  infoKey = String("column info");
  columnPicture = Animation::MakeFromCString(kColumn);
  lightPicture = Animation::MakeFromCString(kLight);
  for (int32_t i = 0; i < kColours; ++i) colourPictures[i] = Animation::MakeFromCString(kColourPictures[i]);
  insertion = 0.0f;
  // A random start keeps several columns from bobbing in step. The sine takes phase in radians, so
  // one bob lasts about 6.28 seconds.
  phase = RandomFloat(0.0f, 3.14159f);
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::SetupCrystal1);
  hasGoal = 1;
  layer = kLayer;
}

void Column::TakeCrystal(const Crystal& crystal) {
  const int32_t colour = crystal.Colour();
  // A colour outside the tables leaves the picture and light as they were.
  if (colour < 0 || colour >= kColours) return;
  crystalPicture = colourPictures[colour];
  crystalColour = kCrystalColours[colour];
}

void Column::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void Column::ApplyPlacement() { PlaceOverPicture(*this, columnPicture.Get()); }

void Column::Update(float dt) {
  // Worked out afresh in each step, before the base step runs. A workProgress of exactly 0 still
  // passes, so an ordered job that has made no progress can be clicked.
  interactive = workProgress <= 0.0f && GoalOpen(goalItem) && !locked && insertion == 0.0f ? 1 : 0;
  MapObject::Update(dt);
  layer = kLayer;
  phase += dt;
}

void Column::Draw(QuadBatcher& batcher) {
  const Point at = PlacementPoint(*this);
  if (columnPicture) columnPicture->Draw(batcher, at, kWhite);
  // Squaring makes the crystal appear slowly at first: at insertion 0.5 it has alpha 0.25, and the
  // light 0.25 x 0.35 = 0.0875 of its colour's alpha.
  const float shown = insertion * insertion;
  if (crystalPicture) {
    crystalPicture->Draw(batcher, {at.x, at.y + kBob * std::sin(phase) - kBob},
                         Color{255, 255, 255, FractionAlpha(shown)});
  }
  if (!lightPicture) return;
  const Material* before = batcher.material;
  batcher.SetMaterial(&kAdditiveMaterial);
  lightPicture->Draw(batcher, {at.x + kLightX, at.y + kLightY},
                     Color::ScaleAlpha(crystalColour, std::clamp(shown * kLightAlpha, 0.0f, 1.0f)));
  batcher.SetMaterial(before);
}

// ---- The set.

void Column::OrderWork() {
  if (locked) return;  // as a crystal's: another column's order of this frame locked it
  // When no order is made, nothing may be locked, since the locks are lifted only by a withdrawn
  // or finished job.
  if (!OrderStandardWork(*this, kSet)) return;
  for (const Handle<GameObject>& object : ObjectsOnLevel<GameObject>()) {
    if (const Handle<Column> column = Handle<Column>::DynamicCast(object)) {
      column->locked = 1;
    } else if (const Handle<Crystal> crystal = Handle<Crystal>::DynamicCast(object); crystal && crystal->inHand) {
      TakeCrystal(*crystal);
    }
  }
  // The loop locked this column as well; it has to stay open for its own order.
  locked = 0;
}

void Column::CancelWork() {
  MapObject::CancelWork();
  // The base call decides whether the order could be withdrawn, and a workProgress still at 0 or
  // more means the job goes on, so the locks must stay.
  if (workProgress >= 0.0f) return;  // nothing was withdrawn
  for (const Handle<Column>& column : ObjectsOnLevel<Column>()) column->locked = 0;
}

void Column::OnWorkProgress(Handle<Task> step) { insertion = std::clamp(ReportProgress(*this, *step), 0.0f, 1.0f); }

void Column::OnWorkFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  // Any value but 0 keeps Update from making this column clickable again, even after it is
  // unlocked and has a new goal.
  insertion = 1.0f;
  PlayFinishSound(*this);
  // Has to come before the loop, which replaces this column's goalItem too. After the first set,
  // SetupCrystal1 is counted and then every column moves to SetupCrystal2.
  if (goalItem) goalItem->AddProgress(1, Handle<GameObject>::FromIndexCounted(selfIndex));
  for (const Handle<GameObject>& object : ObjectsOnLevel<GameObject>()) {
    if (const Handle<Ray> ray = Handle<Ray>::DynamicCast(object)) {
      ray->Extend();
    } else if (const Handle<MagicSign> sign = Handle<MagicSign>::DynamicCast(object)) {
      if (sign->Kind() == MagicSign::kDruidSign) sign->Flash();
    } else if (const Handle<Column> column = Handle<Column>::DynamicCast(object)) {
      column->locked = 0;
      column->goalItem = NextGoalInChain(column->goalItem, kSets);
    }
  }
}

}  // namespace Game
