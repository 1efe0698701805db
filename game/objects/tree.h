#pragma once
// Game::Tree: a tree on a level (type id 9), one of the main sources of wood. A click orders the
// felling (the "tree" row of the objects sheet: its time, its people, its wood); the tree falls,
// fades away and yields its wood; a forest restorator (or a druid) can let it grow again.
//
// What a player sees, in order:
// - Standing: two crowns over a trunk, swaying apart by 1 and 2 pixels (a period of 2 pi seconds),
//   with its shadow on the ground under it; clickable, with the "chop" work icon over it.
// - Being chopped: the workers walk to it, swing the axe for the row's time and carry home; the
//   first worker's blows (its "axe" set reaching frame 5) shake the crowns. From then on the tree
//   takes no clicks.
// - Falling: once the first worker's work is two thirds done the tree topples over its foot (the
//   template's hot spot), tilting for 1.5 s at full opacity, then fading out over 0.5 s while it
//   keeps tilting, to exactly 1 radian; its shadow fades with it. At the end of the fall the level
//   weighs the lots and flowers it covered again.
// - Felled (the first worker's axe work ends; before or after the fall ends, independently): the
//   worker collects the row's profits (times the level's resource gain, "+N" over the worker;
//   nothing when the one who felled it is not a worker), the stump's cells (the template's list 1)
//   block the map and every walk is re-planned, "action_gather_wood" counts toward experience,
//   "tree_fall" sounds and the goal "tree goal" advances by one. The tree stays on the level,
//   invisible, blocking its stump cells; the "stumb" picture is loaded but not drawn.
// - Regrowing (Regrow, on a felled tree only): after a short random pause it springs up with an
//   overshooting scale (1.25 at 30 %, 0.9 at 70 %) and a small wobble, "tree_grow" sounding at its
//   start, at a random speed; grown, it is clickable again unless its placement is decor (or it
//   has none). While it regrows it covers the lots and flowers under its trunk, and the level
//   weighs them again when the regrowth starts and when it ends.
// A hidden placement starts felled: invisible, unclickable, on its stump cells, until Regrow.
//
// The ten templates "Objects\Trees\BlueFir" .. "Tree4Winter" differ in their variant number, which
// picks the folder "data\images\objects\trees\<folder>\" of the pictures "crown_1", "crown_2",
// "trunk", "stumb" and "shadow" (the table in tree.cpp). A variant outside the table, a template
// missing, a crown or the trunk missing, or the sheet without the "tree" row refuses the tree
// (GameError; the level's loader leaves it out with its log line). A missing "stumb" or "shadow"
// is logged and the tree goes without it.
//
// A standing tree lets a shown route pass through it (blocksWay): the route preview to it is
// computed as if it did not block. The shadow is an object of its own on the level screen (layer
// -2, never hit, its opacity the tree's growth); the tree takes it along when it leaves a screen.
// Its position is the rectangle of the crowns and the trunk; the placement's X and Y are its foot.
//
// The lot and flower cover passes (game/level/level_cover.cpp) weigh its trunk only, and only
// while `growing`; the tutorial's tip on a tree is dropped once `standing` is 0.
//
// Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/animation_object.h"
#include "game/app/game_screen.h"
#include "game/level/cover_view.h"
#include "game/templates/editor_classes.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

class QuadBatcher;

namespace Game {

class Tree final : public MapObject, public CoverSource {
 public:
  static constexpr uint32_t kStumpCells = 1;  // the template's blocked-point list once felled
  static constexpr float kFallStart = 0.66f;  // the share of the first worker's work
  static constexpr int32_t kBlowFrame = 5;    // the frame of the "axe" set on which a blow lands
  static constexpr const char* kInfoKey = "tree info";
  static constexpr const char* kExperience = "action_gather_wood";

  // The factory's constructor (the screen is the level's): see Init.
  Tree(Handle<GameScreen> screen, TreeEditor* treeTemplate, GameObjectEditor* placementRecord);
  ~Tree() override;

  // The pictures of the template's variant, the row, the icon and info settings, the sounds, the
  // shadow put on the screen, the defaults (standing, full grown, a random sway phase), a hidden
  // placement felled; then the level's map is marked again. GameError for what refuses a tree
  // (see the header comment), before anything joins the screen.
  void Init(Handle<GameScreen> screen, TreeEditor* treeTemplate, GameObjectEditor* placementRecord);

  // The map object's attach, then every forest restorator of the level collects its trees again.
  void AttachToScreen(Handle<GameScreen> screen) override;
  // The map object's detach, then the shadow leaves the screen.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  // The sway and the blows' shake, the fall, the regrowth, the shadow's opacity and the "yes" and
  // "no" icons over the middle of the tree (see the header comment); the map object's step only
  // while it stands.
  void Update(float dt) override;
  // The rectangle of the crowns and the trunk about the placement's X and Y; the shadow stands there
  // too.
  void ApplyPlacement() override;
  // The crowns and the trunk, tilted while falling (DrawGrowing while regrowing); the red pass of a
  // pointed-out tree draws the crowns only, plain white under the pass's red.
  void Draw(QuadBatcher& batcher) override;
  // The felling, through the work order: "axe" for the row's time, then a carry home.
  void OrderWork() override;

  // The regrowing tree: not faded, scaled and wobbling about its foot.
  void DrawGrowing(QuadBatcher& batcher);
  // Lets a felled tree grow again (see the header comment); a standing or growing one ignores it,
  // and so does one that has fallen while its felling still runs. The caller refreshes the map.
  void Regrow();
  // The turn the draw applies about the tree's foot now: the fall's tilt, or the regrowth's scale
  // and wobble; the identity otherwise.
  Matrix3 Turn() const;

  // The first worker's "axe" step: clicks off; its progress (the blows, the fall's start); its end.
  void OnChopStarted(Handle<Task> step);
  void OnChopProgress(Handle<Task> step);
  void OnFelled(Handle<Task> step);

  // CoverSource.
  bool CoversNow() const override { return growing != 0; }

  // Fields, in order.
  GameObjectEditor shadowPlacement{};  // the shadow's own placement record: the tree's X and Y
  Handle<AnimationObject> shadow{};
  Handle<Animation> crown1{}, crown2{}, trunk{}, stump{};
  float swayTime{};      // seconds: the crowns' sway phase
  float sinceHit = 100.0f;  // seconds since the last blow
  float fallProgress{};  // 0 until the fall starts, then up at 0.5 a second
  ResourceRef<SoundEffect> fallSound{};  // "tree_fall"
  uint8_t standing = 1;  // the tree is up (also while it waits to regrow)
  uint8_t growing{};     // a regrowth is under way
  float growth = 1.0f;   // 0..1: how much of the tree shows; the shadow's opacity
  float growDelay{};     // seconds before a regrowth starts
  float growSpeed = 1.0f;  // growth per second while regrowing
  ResourceRef<SoundEffect> growSound{};  // "tree_grow"

 private:
  // The crowns (and, outside the red pass, the trunk) at the foot in the colour, turned by Turn.
  void DrawPictures(QuadBatcher& batcher, Color colour);
  // Where the pictures' origin stands: the placement's X and Y (the position without one).
  Point Foot() const;
  // The end of the fall and of a regrowth: the level weighs its lots and flowers again.
  void RecheckCovers() const;
};

}  // namespace Game
