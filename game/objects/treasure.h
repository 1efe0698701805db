#pragma once
// Game::Treasure: a reward that jumps out of its owner (a treasure chest, a cole bed, a sheep, a
// frozen key, a character), bounces on the ground and waits for the player's click. The seven
// kinds, each with its picture under "data\images\objects\questitems\":
//
//   class            picture        a click
//   TreasureFood     food_token     `amount` food into the level's stock, a green "+N" food mark
//   TreasureWood     wood_token     the same in wood
//   TreasureStone    stone_token    the same in stone
//   TreasureSilver   silver_token   the same in silver
//   TreasureKey      gate_key       goal 62 ("find gate key goal info") one further, from the key
//   TreasureGem      gem_green (variant 0), gem_yellow (1): goal 69 ("collect quest gem") one further
//   TreasureRing     ring           goal 114 ("find ring in chest") one further
//
// A token's amount is 3 unless its creator sets another; it goes into the stock as it stands (no
// resource gain), the mark at the token's top middle. The goals count with the treasure as their
// contributor, so the goal's star flies from where it was picked up; the key lets its goal go then.
//
// Its life, in the order a player sees it:
// - Waiting: made by its creator (the factories below, which put it on the game's current screen,
//   layer 2), invisible for its start delay; it takes clicks from the moment it is made.
// - Flying: from the owner's hot spot (its position without a template), centred on it, an arc up
//   at 140 with gravity 98 on a clock that runs at 5 per second, drifting sideways at a random
//   -6..6, down to its landing line: a random whole number of pixels below or above the start,
//   -75..75, narrowed so that the treasure comes to rest with its top no higher than y 50 and its
//   bottom no lower than y 718 (the bounds swapped where the screen leaves no room between them);
//   on its way down it lands on that line, above its start as well as below. It fades in at 6 per
//   second. At the display's sides (the 1024-pixel view plus the side bands of
//   a wide display) it turns back: the drift reverses and the arc starts again from there, towards
//   the same landing line.
// - Bouncing: twice more from the line, at half the speed each time; then it rests on the line.
// - Collected (a press, at any time): it takes no more clicks, the collect sparks burst just in
//   front of it, "star_end" plays at its middle, the kind's reward is given (above), and it fades
//   out at 6 per second.
// - Expiring (`expires`, set by creators such as the sheep and the cole bed): from its second
//   landing it has 10 s; it blinks ever deeper as they run out, then takes no more clicks and
//   fades out uncollected.
// A faded-out treasure asks its screen to take it off.
//
// The key glows again when the goals panel's line of its goal is pressed (GlowAgain): its
// highlight rises and falls twice at 3 per second.
//
// A picture that is not registered throws GameError from the constructor (nothing is made). Main
// thread only.

#include <cstdint>
#include <utility>

#include "game/app/game_object.h"
#include "game/app/resource_kinds.h"
#include "game/level/goal_item.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class Treasure : public GameObject {
 public:
  static constexpr int32_t kLayer = 2;
  static constexpr int32_t kAmount = 3;
  static constexpr float kLaunchSpeed = 140.0f;  // the square root of 19600
  static constexpr float kGravity = 98.0f;
  static constexpr float kClockRate = 5.0f;   // the arc's clock, per second
  static constexpr float kDrift = 6.0f;       // the sideways speed is drawn from -6..6
  static constexpr int32_t kLandSpread = 75;  // the landing line, -75..75 from the start
  static constexpr float kTopMargin = 50.0f;  // landings lie between these two lines
  static constexpr float kBottomLine = 718.0f;
  static constexpr int32_t kBounces = 2;
  static constexpr float kFadeRate = 6.0f;
  static constexpr float kLifeTime = 10.0f;  // of an expiring treasure, from its second landing
  static constexpr const char* kCollectEffect = "data\\particles\\collect_resource.pyro";
  static constexpr const char* kCollectSound = "star_end";

  // Its picture (GameError when it is not registered), placed on the owner, and launched.
  Treasure(const Handle<GameObject>& owner, float delay, const char* picture);
  ~Treasure() override = default;

  // Made with its arguments and put on the game's current screen (none: made, not shown).
  template <class T, class... A>
  static Handle<T> Spawn(A&&... args);

  // The arc's set-up (see the header comment): the start delay, the landing line, the speeds.
  void Launch(float delay);
  // The press's first step, common to every kind: no more clicks, the sparks, the sound.
  void Collect();
  // Collect, then the kind's reward.
  void OnPress(const Point& p, int32_t button) override;
  void Update(float dt) override;
  // The picture at (x, y) at alpha opacity x blink.
  void Draw(QuadBatcher& batcher) override;

  // The kind's reward, after Collect.
  virtual void Reward() {}

  // Fields, in order.
  Handle<Animation> picture{};
  float startX{}, startY{};  // where the current arc starts
  int32_t amount = kAmount;  // a token's units
  uint8_t active = 1;        // until collected or expired
  uint8_t expires{};         // vanishes 10 s after its second landing
  float lifeTime = kLifeTime;
  float blink = 1.0f;  // the alpha factor of an expiring treasure
  float opacity{};     // 0..1
  float launchSpeed = kLaunchSpeed;
  float driftSpeed{};
  float landOffset{};  // the landing line, from startY
  float flightTime{};  // the arc's clock
  float delay{};       // seconds left before it shows
  int32_t bounces{};   // landings so far, 0..2
  uint8_t resting{};   // the last arc has landed
};

// The four resource tokens: a click adds `amount` of the kind to the level's stock.
class ResourceToken : public Treasure {
 public:
  ResourceToken(const Handle<GameObject>& owner, float delay, ResourceKind kind);
  ~ResourceToken() override = default;
  void Reward() override;
  ResourceKind kind{};
};

class TreasureFood final : public ResourceToken {
 public:
  TreasureFood(const Handle<GameObject>& owner, float delay) : ResourceToken(owner, delay, ResourceKind::Food) {}
};

class TreasureWood final : public ResourceToken {
 public:
  TreasureWood(const Handle<GameObject>& owner, float delay) : ResourceToken(owner, delay, ResourceKind::Wood) {}
};

class TreasureStone final : public ResourceToken {
 public:
  TreasureStone(const Handle<GameObject>& owner, float delay) : ResourceToken(owner, delay, ResourceKind::Stone) {}
};

class TreasureSilver final : public ResourceToken {
 public:
  TreasureSilver(const Handle<GameObject>& owner, float delay) : ResourceToken(owner, delay, ResourceKind::Silver) {}
  // A silver token at the owner, no delay, on the current screen; its creator sets its amount and
  // whether it expires.
  static Handle<TreasureSilver> Create(const Handle<GameObject>& owner) { return Spawn<TreasureSilver>(owner, 0.0f); }
  static void Make(Handle<TreasureSilver>& out, const Handle<GameObject>& owner) { out = Create(owner); }
};

class TreasureKey final : public Treasure, public GoalTargetView {
 public:
  static constexpr float kPulseRate = 3.0f;  // per second

  // The key holds the level's goal item of kind 62 (none without a goals panel).
  TreasureKey(const Handle<GameObject>& owner, float delay);
  ~TreasureKey() override = default;
  // A key at the owner, no delay, on the current screen.
  static Handle<TreasureKey> Create(const Handle<GameObject>& owner) { return Spawn<TreasureKey>(owner, 0.0f); }

  // The goal one further, from the key; then the key lets it go.
  void Reward() override;
  void ReleaseReferences() override;
  // The treasure's step, then the glow, written to the highlight while it runs.
  void Update(float dt) override;

  // GoalTargetView: the goal walk finds the key by its role and makes it glow again.
  GoalTargetFacts GoalFacts() const override { return {GoalRole::TreasureKey}; }
  void GlowAgain() override;

  // Fields, in order.
  Handle<GoalItem> goal{};
  uint8_t pulseRising{};
  float pulse = -1.0f;  // -1 at rest
  int32_t pulseCount{};
};

class TreasureGem final : public Treasure {
 public:
  // Variant 0 is the green gem, any other the yellow one.
  TreasureGem(const Handle<GameObject>& owner, int32_t variant, float delay);
  ~TreasureGem() override = default;
  static Handle<TreasureGem> Create(const Handle<GameObject>& owner, int32_t variant, float delay) {
    return Spawn<TreasureGem>(owner, variant, delay);
  }
  static void Make(Handle<TreasureGem>& out, const Handle<GameObject>& owner, int32_t variant, float delay) {
    out = Create(owner, variant, delay);
  }
  void Reward() override;
};

class TreasureRing final : public Treasure {
 public:
  TreasureRing(const Handle<GameObject>& owner, float delay);
  ~TreasureRing() override = default;
  static Handle<TreasureRing> Create(const Handle<GameObject>& owner, float delay) {
    return Spawn<TreasureRing>(owner, delay);
  }
  void Reward() override;
};

// The kinds a chest's treasure list names, 0 food, 1 wood, 2 stone, 3 silver, 4 the gate key: the
// treasure made with that delay and put on the current screen; empty for any other kind.
// GameError (a missing picture) and TableFullError pass on.
Handle<Treasure> SpawnTreasureOfKind(int32_t kind, const Handle<GameObject>& owner, float delay);

// ---- Inline.

namespace treasure_detail {
// Puts the object on the game's current screen; nothing without one.
void ShowOnCurrentScreen(const Handle<GameObject>& object);
}  // namespace treasure_detail

template <class T, class... A>
Handle<T> Treasure::Spawn(A&&... args) {
  Handle<T> made = ::Create<T>(std::forward<A>(args)...);
  treasure_detail::ShowOnCurrentScreen(Handle<GameObject>(made));
  return made;
}

}  // namespace Game
