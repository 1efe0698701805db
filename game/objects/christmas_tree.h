#pragma once
// Game::ChristmasTree: the new-year tree (type 85, the catalogue's "Objects\ChristmasTree"), which
// workers decorate in three jobs, one per click: the lower decorations, the upper decorations
// (after which its lights twinkle), the star. The third counts one for the goal "decorate
// christmas tree" (kind 92), from the level's main building.
//
//   stage  look                                          next job's row        clickable
//   0      bare crowns; lower decorations fade in        "christmas tree 0"    once the goal's
//                                                                              prerequisites are done
//   1      lower decorations; the upper ones fade in     "christmas tree 1"    yes
//   2      both, twinkling lights; the star fades in     "christmas tree 2"    yes
//   3      all of it                                     none                  never again
// ("christmas tree 3" of the sheet is never read.)
//
// - A job: the row's Work cost; its workers walk up carrying a load and work "action" for the
//   row's "time_cost"; the first worker's step reports: the piece being hung fades in with the
//   work's fraction, and at its end the stage moves on, the tree takes clicks again (none after
//   the third) and "work_finish" plays unless a voice plays. No experience.
// - Pictures under "data\images\objects\questitems\newyear\tree\": trunk, crown_up, crown_down,
//   decoration_up, decoration_down, star, all at the placement record's X and Y; the crowns and
//   what hangs on them sway sideways all the time, sin(clock) pixels for the upper crown, its
//   decorations and the star, 2 sin(clock) for the lower crown and its decorations. In normal
//   drawing the trunk is white and the rest takes the placement's tint and alpha; in the red
//   pointed-out pass the trunk is left out and the rest is white (the pass tints it red).
// - The lights (stages 2 and 3): the "Light" animation of the other-settings record
//   "ChristmasTreeSettings" at each point of its "LightList" (relative to the placement's X and Y),
//   additive, alpha trunc((sin(4 t + i) + 1) x 0.5 x 0.75 x 255), at most 191; the batcher's
//   material is put back after them. A record without a light draws no lights (one log line).
// - Its ground shadow ("...\tree\shadow") is a picture object on layer -2 on the screen the tree
//   is made for; it never takes the pointer and leaves the level screen with the tree.
// - Big selection rings; both info icons centred on the tree.
//
// A missing picture refuses the construction (GameError; the loader leaves the tree out). Main
// thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/animation_object.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class ChristmasTree final : public MapObject {
 public:
  static constexpr int32_t kDecorated = 3;
  static constexpr const char* kPictures = "data\\images\\objects\\questitems\\newyear\\tree\\";
  static constexpr float kLightAlpha = 0.75f;

  explicit ChristmasTree(Handle<GameScreen> screen) { Init(std::move(screen)); }
  ~ChristmasTree() override;

  void Init(Handle<GameScreen> screen);

  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void Update(float dt) override;
  // The union of the trunk's and the two crowns' boxes at the placement's X and Y; the shadow
  // follows the placement.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  // The alpha byte of light i at the twinkle clock.
  uint8_t LightAlpha(int32_t i) const;

  // Fields, in order.
  GameObjectEditor shadowPlacement{};
  Handle<AnimationObject> shadow{};
  Handle<Animation> trunk{}, crownUp{}, crownDown{}, star{}, decorationUp{}, decorationDown{};
  int32_t stage{};
  float swayClock{};
  float decorationFraction{};
  Handle<Metadata::DecorLight> lights{};  // "ChristmasTreeSettings"
  Handle<Animation> light{};              // its "Light"; empty without one
  float twinkleClock{};
};

}  // namespace Game
