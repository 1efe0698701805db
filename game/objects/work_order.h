#pragma once
// What the level objects share while their work runs and when it ends: the goal they count toward,
// their row of the objects sheet and their variant's row, how they fade and draw, and the objects
// they keep beside them. The work order itself, the one path by which every map object (the
// buildings too) pays a cost and files a job, is the frame of game/actors/work_plan.h, which this
// header brings along:
//
//   constexpr Game::WorkPlan<RoadWoods> kRemoval{.action = "axe", .after = Game::WorkAfter::CarryHome};
//   void RoadWoods::OrderWork() { Game::OrderStandardWork(*this, kRemoval); }
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "data/metadata/metadata_views.h"
#include "game/actors/map_object.h"
#include "game/actors/work_plan.h"
#include "game/app/animation_object.h"
#include "game/app/game_screen.h"
#include "game/app/goal_kind.h"
#include "game/app/objects_info.h"
#include "game/level/goal_item.h"
#include "runtime/array.h"
#include "runtime/error.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class ParticlesObject;

// ---- The goal (CountGoal, GoalOpen: game/level/goal_item.h), the row and the variant.

// The goal of a quest whose goals come one after another (the crystals' pickups, the columns'
// sets): the level's goal of the kind after the held one's in `chain`, none after the last; a
// goal of a kind outside the chain (or none) stays as it is.
Handle<GoalItem> NextGoalInChain(const Handle<GoalItem>& goal, std::span<const GoalKind> chain);

// The row of the objects sheet for the kind; GameError naming the row when the sheet lacks it
// (the loader then leaves the object out) or no game runs.
const ObjectInfo* SheetRow(ObjectKind kind);

// The entry of a per-variant table (rows with an int32_t `variant`) for the template's variant;
// GameError naming the class for a variant the table lacks: the class has no pictures for it, and
// the loader leaves the object out. A class whose constructor gets no template looks its row up in
// ApplyPlacement, which the factory runs with the template set.
[[noreturn]] void ThrowUnknownVariant(const char* className, int32_t variant);
template <class Row, std::size_t N>
const Row& VariantRow(const Row (&table)[N], int32_t variant, const char* className) {
  for (const Row& row : table) {
    if (row.variant == variant) return row;
  }
  ThrowUnknownVariant(className, variant);
}

// ---- Conventions the objects share.

// Locking: a locked object takes no clicks and does not light up under the pointer (touchable,
// hover highlight and interactive cleared); MapObject::Update copies `interactive` into the other
// two every step, so it stays locked until Unlock sets all three again. Quest characters lock the
// objects of their quests and unlock them when the story allows.
void Lock(MapObject& object);
void Unlock(MapObject& object);

// The "order" number of the object's placement record, which pairs objects that belong together
// (a ship and its path, a ferry and its links, a wall hole and its lakes, a super spider and its
// nest); -1 without a record.
int32_t PlacementOrder(const GameObject& object);
// The level screen being played; null without one.
const GameScreen* LevelScreen();
// The objects of class T on the screen whose placement has that order, in screen order, `self`
// left out. An order below 0 (a record without one) pairs with nothing.
template <class T>
Array<Handle<T>> PartnersByOrder(const GameScreen& screen, int32_t order, const GameObject* self = nullptr);
// The same, every order pairing with its equal, -1 too: a herd's spawn, end zone, feeders and
// pens all placed without an order belong together.
template <class T>
Array<Handle<T>> SameOrder(const GameScreen& screen, int32_t order);
// The objects of class T on the level being played, in screen order; none without a level. Quest
// objects that lock, unlock or notify their fellows walk this list.
template <class T>
Array<Handle<T>> ObjectsOnLevel();

// The work icon "chop_load" of the trees and the road obstacles.
inline constexpr const char* kChopIcon = "data\\images\\gui\\icons\\chop_load";
// The object's work icon (over it while work is ordered): the picture, shared by every object that
// shows it. GameError when it is missing.
void SetWorkIcon(MapObject& object, const char* picture);

// ---- Drawing.

// The alpha byte of a fraction, trunc(f x 255), f clamped to 0..1: a stage's next picture fading
// in with the work. (An alpha scaled by a fraction: Color::ScaleAlpha; the sine in-out ease of
// doors and fades: EaseSineInOut, runtime/curves.h.)
uint8_t FractionAlpha(float fraction);
// The removal fade: trunc(sqrt(1 - fade) x brightness x 255), fade and brightness clamped to 0..1;
// it stays visible for most of the removal and goes fast at the end.
uint8_t RemovalAlpha(float fade, float brightness);
// The picture of that name (mirrored left to right when asked), or none when the data lacks it: an
// object that can do without a picture draws nothing for it (and says so in its own log line).
Handle<Animation> OptionalPicture(const String& name, uint8_t flipX);
// Where most objects draw their picture: the placement record's X and Y; the object's position
// without a record.
Point DrawPosition(const GameObject& object);
// Whether the screen is drawing its red pointed-out pass (the batcher's tint has no green and no
// blue): objects that draw extras leave them out of it.
bool IsRedPass(const QuadBatcher& batcher);
// Whether the screen is drawing an object a second time to highlight it (the glow material set,
// or the red pass): a pointed-out object shows in that pass only while one of its pulses runs.
bool IsOverlayPass(const QuadBatcher& batcher);
// Whether one of the object's two point-out pulses runs: one at 0 or above while the other is at 0
// or below.
bool PointOutPulseRuns(const MapObject& object);

// ---- Lights in a night level's darkness.

// One light of a "LightSources" list: its "Light" animation at the point, in its "Color" at that
// alpha byte; nothing without an animation.
void DrawLightSource(QuadBatcher& batcher, Metadata::LightSource& source, Point at, uint8_t alpha);
// Every light of a record's "LightSources", in list order.
template <class Settings>
void DrawLightSources(QuadBatcher& batcher, Settings& settings, Point at, uint8_t alpha) {
  for (int32_t i = 0; i < settings.CountLightSources(); ++i) {
    DrawLightSource(batcher, *settings.GetLightSources(i), at, alpha);
  }
}
// Steps the animations of a record's "LightSources".
template <class Settings>
void UpdateLightSources(Settings& settings, float dt) {
  for (int32_t i = 0; i < settings.CountLightSources(); ++i) {
    if (const Handle<Animation> light = settings.GetLightSources(i)->GetLight()) light->Update(dt);
  }
}

// ---- Companions: objects an object owns and keeps beside it on its screen.

// A shadow on the ground under the owner: the picture as a plain animation object, layer -2,
// never hit. GameError for a missing picture.
Handle<AnimationObject> MakeGroundShadow(const char* picture);
// A ground shadow of that picture placed by the record (the owner keeps its X and Y) and put on the
// screen; empty, logged, when the picture is missing: the owner goes without one.
Handle<AnimationObject> PutGroundShadow(GameScreen* screen, const char* picture, GameObjectEditor& record);
// The companion joins the screen (nothing for an empty handle or no screen).
void AttachCompanion(GameScreen* screen, const Handle<GameObject>& companion);
// The companion leaves the screen when it is on it.
void DetachCompanion(GameScreen* screen, const Handle<GameObject>& companion);
// An owned effect at the owner's centre (moved by `shift`: a figure drawn away from its box), drawn
// just in front of it.
void KeepWithOwner(ParticlesObject& effect, const GameObject& owner, Point shift = {});

namespace work_order_detail {
template <class T>
Array<Handle<T>> WithOrder(const GameScreen& screen, int32_t order, const GameObject* self) {
  Array<Handle<T>> found;
  for (const Handle<GameObject>& object : screen.objects) {
    if (!object || object.Get() == self || PlacementOrder(*object) != order) continue;
    if (Handle<T> partner = Handle<T>::DynamicCast(object)) found.Append(std::move(partner));
  }
  return found;
}
}  // namespace work_order_detail

template <class T>
Array<Handle<T>> PartnersByOrder(const GameScreen& screen, int32_t order, const GameObject* self) {
  if (order < 0) return {};
  return work_order_detail::WithOrder<T>(screen, order, self);
}

template <class T>
Array<Handle<T>> SameOrder(const GameScreen& screen, int32_t order) {
  return work_order_detail::WithOrder<T>(screen, order, nullptr);
}

template <class T>
Array<Handle<T>> ObjectsOnLevel() {
  Array<Handle<T>> found;
  const GameScreen* level = LevelScreen();
  if (!level) return found;
  for (const Handle<GameObject>& object : level->objects) {
    if (Handle<T> one = Handle<T>::DynamicCast(object)) found.Append(std::move(one));
  }
  return found;
}

}  // namespace Game
