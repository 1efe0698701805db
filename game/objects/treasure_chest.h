#pragma once
// Game::TreasureChest: a chest on a level (type id 41, the template "Objects\Chests\TreasureChestNormal",
// variant 1) that workers open; its rewards jump out one after another for the player to click
// (game/objects/treasure.h).
//
// In the order a player sees it:
// - Closed: the picture "data\images\objects\Chests\normal_chest" (its first frame) at the placement
//   record's X and Y, the sparkle "data\particles\treasure_spark.pyro" about its middle (placed by
//   the record "Objects\TreasureChest\Particles"; each chest's sparkle runs a random 0..3 s ahead,
//   so that chests sparkle out of step). It takes clicks; its cells are the template's first list,
//   and a route previewed to it passes through it. It holds the level's goal item of kind 31 (the
//   tutorial's tip on a chest ends once the chest lets it go) and counts as goal-bound.
// - Being opened: a click orders the work of the row "treasure chest normal" (work_order.h): its
//   workers walk to it and the first one's "action" opens it over the row's "time_cost" seconds;
//   it takes no clicks from the start of that action.
// - Opened: "chest_open" plays, the lid opens once and stays open (the picture's frames up to its
//   last), the sparkle dies out, its cells become the template's second list, and the rewards
//   come out 0.1 s apart in the order of the placement record's treasure list (kinds 0 food,
//   1 wood, 2 stone, 3 silver, 4 the gate key; any other kind gives nothing and keeps the later
//   ones at their own index's delay). Then it lets its goal item go. It stays on the level.
// A secret chest (a placement marked decor) starts hidden: invisible, its sparkle too, and not
// clickable, until a totem (or a druid) reveals it (Reveal). It then fades in over the given time
// and, once more than 85 % visible, shows the tutorial arrow over it and plays "secret_found",
// once. Where the level has the druid's bear, revealing it also sends the bear to it
// (game/actors/druid_bear.h). 3 s after it is opened it fades away and takes no more clicks.
//
// Refused at construction with GameError (the loader leaves the chest out, with its line): a
// template variant other than 1, and a game whose objects sheet lacks the row. A picture that is
// not registered (the chest's own, or a reward's) is logged: the chest is drawn without it (its
// sparkle alone) and opens as ever, and the rewards that can be made come out.
//
// Main thread only; the opening's callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/effects/particles_object.h"
#include "game/gui/arrow_icon.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class GameObjectEditor;

class TreasureChest final : public MapObject {
 public:
  static constexpr int32_t kVariant = 1;     // the one chest template's
  static constexpr float kRewardGap = 0.1f;  // seconds between two rewards
  static constexpr float kHideTime = 3.0f;   // an opened secret chest's, seconds
  static constexpr float kAnnounceOpacity = 0.85f;
  static constexpr float kArrowGap = 30.0f;    // between the arrow and the chest's hot spot
  static constexpr uint32_t kOpenedCells = 1;  // the template's blocked-point list once opened
  static constexpr const char* kSparkle = "data\\particles\\treasure_spark.pyro";
  static constexpr const char* kSparkleRecord = "Objects\\TreasureChest\\Particles";

  TreasureChest(TreasureChestEditor* chestTemplate, GameObjectEditor* record);
  ~TreasureChest() override = default;

  // The construction step (see the header comment).
  void Init(TreasureChestEditor* chestTemplate, GameObjectEditor* record);

  // The map object's, then the sparkle joins the game's current screen and the arrow this one.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  // At the placement record's X and Y plus the picture's box, the box's size.
  void ApplyPlacement() override;
  void Update(float dt) override;
  // The picture at the record's X and Y at the chest's opacity, then its sparkle's particles.
  void Draw(QuadBatcher& batcher) override;
  // The opening (see the header comment).
  void OrderWork() override;

  // Shows a hidden secret chest, fading it in over `fadeTime` seconds (1 when not positive).
  // Nothing for a chest that shows, or one opened already.
  void Reveal(float fadeTime = 1.0f);

  // The opening's callbacks (the first worker's "action").
  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);
  // The end of the opening (see the header comment).
  void OnOpened(Handle<Task> step);
  // The rewards of the treasure list, then the goal item let go.
  void ReleaseRewards();

  bool IsSecret() const { return secret != 0; }

  // Fields, in order.
  Handle<Animation> picture{};
  Handle<ParticlesObject> sparkle{};
  Handle<ArrowIcon> arrow{};
  uint8_t shown = 1;        // 0 while a secret chest is hidden, and once it has gone again
  float opacity = 1.0f;     // 0..1
  float hideTimer = -1.0f;  // seconds; -1 off; an opened secret chest's count to going
  float openProgress{};     // the opening's fraction; 1 once opened
  float fadeTime = 1.0f;    // seconds of a whole fade
  uint8_t secret{};         // placed as decor
  uint8_t announced{};      // the arrow and "secret_found" have come
};

}  // namespace Game
