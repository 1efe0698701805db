/*
 * Tracks a trough through its filling and emptying with two flags and a fade level. OrderWork
 * starts the job, whose callbacks raise fillLevel and finally set filled; a sheep then sets
 * occupied, and its call to Empty clears both flags and reopens the trough to clicks.
 */
#include "game/objects/sheep_feeder.h"

#include <algorithm>

#include "game/app/animation_object.h"
#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "game/templates/object_editor.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(SheepFeederEditor, SheepFeeder);

namespace {

constexpr const char* kTrough = "data\\images\\bearfeeder\\bear_feeder_empty";
constexpr const char* kFood = "data\\images\\objects\\questitems\\sheep_food";

// The food carried in; the work-speed bonus does not shorten the filling.
constexpr WorkPlan<SheepFeeder> kFilling{.walk = WorkWalk::Carry, .speedUp = 0};

}  // namespace

void SheepFeeder::Init() {
  objectInfo = SheetRow(ObjectKind::SheepFeeder);
  infoKey = String("sheep feeder info");
  emptyPicture = Animation::MakeFromCString(kTrough);
  foodPicture = Animation::MakeFromCString(kFood);
  filled = occupied = 0;
  fillLevel = 0.0f;
}

void SheepFeeder::ApplyPlacement() { PlaceOverPicture(*this, emptyPicture.Get()); }

void SheepFeeder::Update(float dt) {
  MapObject::Update(dt);
  // Also runs during the filling, when filled is still 0; OnWorkProgress then sets the level anew
  // from the job. After Empty a full level of 1 is gone in half a second.
  if (!filled) fillLevel = std::clamp(fillLevel - kFadeOutRate * dt, 0.0f, 1.0f);
}

void SheepFeeder::Draw(QuadBatcher& batcher) {
  const Point at = PlacementPoint(*this);
  emptyPicture->Draw(batcher, at, Color{255, 255, 255, 255});
  foodPicture->Draw(batcher, at, Color{255, 255, 255, FractionAlpha(fillLevel)});
}

void SheepFeeder::OrderWork() { OrderStandardWork(*this, kFilling); }

bool SheepFeeder::OffersFood() const {
  return filled && !occupied && objectTemplate && !objectTemplate->enterPoints.IsEmpty();
}

void SheepFeeder::Empty() {
  filled = occupied = 0;
  interactive = 1;
}

// No callback here turns it on again after the filling; Empty does.
void SheepFeeder::OnWorkStarted(Handle<Task> /*step*/) { interactive = 0; }

void SheepFeeder::OnWorkProgress(Handle<Task> step) { fillLevel = ReportProgress(*this, *step); }

void SheepFeeder::OnWorkFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  fillLevel = 1.0f;
  filled = 1;
}

}  // namespace Game
