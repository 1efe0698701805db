#pragma once
// The goal-directed player and the seeded explorer of the sample levels.
//
// GoalPlayer plays a level, loaded and on screen, from its goals alone: at every frame it reads the
// open goals (a target above 0, not completed, prerequisites reached), finds the objects that the
// goal walk points out for each (GoalItem::Serves: the object's goal item, or the building or lot
// it is), and presses the first whose order can be given now; a free lot opens the shop, where the
// card of the building a goal names is bought (any card the stock pays for when the goal is the
// settlement's). Story characters with something to say are talked to, speeches skipped by their
// button, tutorial tips answered where they point. When a goal's object waits for resources, a
// source of what is short (an object whose work or collecting brings it) is pressed instead; when
// none does, a free lot takes a card whose building brings it (a card the level's workers are too
// few to put up passed over), and the card's own cost is gathered for while the stock cannot pay
// it. What would take back a goal's count (a tree beside a forest stone cast on) is left alone
// while it waits. When the card a goal wants has no free lot, none covered that may yet open, a
// building on a lot that no goal needs (never the main building, a druid's hut while a goal's
// object wants a druid's work, nor one that brings what is short) is pulled down: the HUD's
// demolition button, a press on the building, and once the workers have cleared the lot the shop
// opens there; a broken building that can never be repaired, on a lot the goals count once free,
// goes before any healthy one. A goal whose objects take an order only once another object's work
// has enabled them (a sheep comes to be caught only to a filled trough: Enablings) has its
// enablers worked only while the stock, after paying one, still pays every order of the goal not
// yet paid, and nothing else that costs spends what those orders hold. A goal's object that takes
// an order only with a building on its lot (a box of decorations whose house was pulled down) has
// that lot built on, with any card, before a goal's card takes another lot. Nothing here knows a
// level's sequence; a level may give facts the goals do not tell (Hints). The sounds play on with
// the frames, so that they end as in the game.
//
//   class MyTest : public campaign::GoalPlayer {};
//   Game::Level* level = BootLevelOpen(17);
//   const GoalPlayer::Outcome outcome = PlayFromGoals(*level, 10.0f * OneStarTime(*level));
//   EXPECT_TRUE(outcome.won) << outcome.report;
//
// Explore(level, seed, ...) plays a random prefix first: for a random stretch of game time up to
// the level's one-star time, at each decision a press a player can make at that moment picked at
// random (an object whose order is given or refused, a character, a shop card on a free lot, a
// right press on work ordered or under way, a button of the bonus bar, the demolition button and
// in its mode a building to pull down, or a while of doing nothing), each written to the run's log
// with what it met; then the goal player takes over. The random generator is the explorer's own,
// seeded: the same seed plays the same presses. A run keeps nothing of the one before it.
//
// A run in which no goal, no lot and no building has moved for twice the level's one-star time has
// met a dead end: it ends there, failed, and says so, rather than playing on to its bound.
//
// A failing run's report gives the stock when the goal player took over, and for each open goal
// its objects with their flags and costs, and what it needs besides: its card's cost against the
// stock, the druid its objects' work wants, the enablers its objects wait for, the free lot an
// object wants built on.
//
// A level whose set-up findings say a goal can never be met, or its main building cannot be
// reached, is reported with the goal and the reason at once, not after the time runs out.

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/actors/map_object.h"
#include "game/app/objects_info.h"
#include "game/level/goal_item.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace Game {
class Treasure;
}

namespace campaign {

class GoalPlayer : public CampaignPlayer {
 public:
  struct Outcome {
    bool won = false;
    std::string report;  // why not, with the level's state; empty when won
    float gameSeconds = 0.0f;
  };

 protected:
  // The whole star bar of the level: the time past which it earns one star.
  static float OneStarTime(const Game::Level& level) { return LimitsOf(level)[2]; }

  // The level played from its goals until won, or until `gameSeconds` of level time have passed.
  Outcome PlayFromGoals(Game::Level& level, float gameSeconds);

  // A random prefix of `seed`, then PlayFromGoals within `gameSeconds`; the report gives the seed
  // and the prefix's presses.
  Outcome Explore(Game::Level& level, uint64_t seed, float gameSeconds);

  // The presses of the last Explore's prefix, one line each: "frame 723: press Vendor at (400, 300)".
  const std::vector<std::string>& PrefixLog() const { return run_.prefix; }

  // The level's open goals, stock and each goal's objects with their flags.
  static std::string StateOf(Game::Level& level);

 private:
  // The set-up findings that make the level unwinnable, one line each; empty for a sound level.
  static std::string SetUpFaults(const Game::Level& level);
  // PlayFromGoals without the set-up checks, from the level as it stands; ended, failed, once no
  // goal has moved (progress, completion, prerequisites) for kStillOneStarTimes of its one-star time.
  Outcome PlayOn(Game::Level& level, float gameSeconds);
  static constexpr float kStillOneStarTimes = 2.0f;
  // Every goal with a target, its progress and its state, and the lots and buildings of the
  // settlement: to tell whether anything a goal counts has moved.
  static std::vector<intptr_t> GoalsNow(Game::Level& level);
  // One frame's decision of the goal player; then one step.
  void GoalStep(Game::Level& level);
  // One random decision of the explorer; how many frames to step after it.
  int32_t RandomStep(Game::Level& level, std::mt19937_64& random);

  // A speech or a tutorial tip that holds the level is answered; whether one was.
  bool AnswerWhatHolds(Game::Level& level);
  // With the shop open on a lot: the card of `wanted` (a shop page and cell) bought, or any card
  // the stock pays for when `wanted` is negative; the shop is closed without one.
  void BuyInShop(Game::Level& level, int32_t wantedPage, int32_t wantedCell);
  // The open shop closed as a player does it.
  void CloseShop(Game::Level& level);
  // What the goal player presses now, or null; sets run_.demolish when a building is to be pulled down.
  Game::MapObject* NextPress(Game::Level& level);
  // A building on a lot that may be pulled down to free the lot for what the goals want: on a lot,
  // standing idle, reachable, its demolition paid for, and needed by no goal not yet completed;
  // null when there is none, when a demolition is under way or when a free lot may yet open.
  Game::MapObject* SpareBuilding(Game::Level& level, const Game::ResourceAmounts& shortOf) const;
  // With run_.demolish set: the demolition mode entered by the HUD's button, then the building
  // pressed; the mode left again when the building does not take the order.
  void Demolish(Game::Level& level);
  // A press on the object as a player gives it, logged into the prefix when `log`.
  void PressObject(Game::GameObject& object, int32_t button, bool log);

  // The treasures on the level that take a press now: shown, landed, not yet collected.
  static std::vector<Game::Treasure*> Resting(Game::Level& level);
  // Whether the shop offers an open card that the stock pays for, on the page and cell (any when
  // page is negative).
  static bool ShopPays(Game::Level& level, int32_t page, int32_t cell);
  // What the stock lacks for the open card, staffed by the level's workers, that it lacks least for.
  static Game::ResourceAmounts CheapestCardShort(Game::Level& level);
 public:
  static std::string NameOf(const Game::GameObject& object);
 private:

  // What enables a goal's objects that the goal walk does not point out: the class of the objects
  // whose work lets the goal's objects take an order (a filled trough draws a sheep that can then
  // be caught), and the row of one such order's cost.
  struct Enabling {
    int32_t goal;                                // a goal kind
    bool (*enables)(const Game::MapObject&);     // whether the object is one that enables it
    bool (*enabled)(const Game::MapObject&);     // whether its work is done or under way
    Game::ObjectKind order;                      // the row of a goal object's order
  };
  static const Enabling kEnablings[];
  // An open goal whose objects an enabler's work must let in: how many of its orders are still to
  // be paid, how many enablers more they want, one order's cost and one enabler's.
  struct Enabled {
    const Enabling* enabling = nullptr;
    int32_t unpaid = 0, wanted = 0;
    Game::ResourceAmounts orderCost, enablerCost;
    std::vector<Game::MapObject*> enablers;  // every enabler on the level
  };
  static Enabled EnabledOf(Game::Level& level, Game::GoalItem& goal);
  // A broken building that no press can repair now nor later (its repair wants more hands than
  // the level has, or is unpaid while nothing on the level brings what it lacks), standing on a
  // lot that a goal counts once free: pulled down before any healthy one, since its lot then
  // serves as its repair would have.
  Game::MapObject* BrokenPastRepair(Game::Level& level, const std::vector<Game::GoalItem*>& open) const;

  // What the level's hints let a player know.
  enum class Fact {
    StonesWakeByTheirTrees,  // a sleeping forest stone wakes once the first tree beside it is felled
  };
  struct Hint {
    int32_t level;
    Fact fact;
  };
  static const Hint kHints[];
  // Whether a hint of the level makes the object worth a press now.
  static bool HintWants(Game::Level& level, const Game::MapObject& object);
  // Whether the object's work takes back what a goal has counted: a tree that a forest stone
  // watches once a cast on the stone is ordered or has counted (felled, the stone falls back and
  // the point goes).
  static bool Undoes(Game::Level& level, const Game::MapObject& object);
  // Whether the object counts for the goal: the goal walk points it out, or it has no goal item
  // and its class is one that counts for the goal's kind.
  static bool Serves(Game::GoalItem& goal, const Game::MapObject& object);
  // Steps as the harness does, counted; the sounds play on for as long (SoundTime).
  void Step(int frames = 1) {
    run_.frames += frames;
    CampaignPlayer::Step(frames);
    SoundTime(frames);
  }
  // The harness's sound output has no device: it moves only as far as it is mixed. Mixed here for
  // the frames' time, a sound ends as in the game, and the game lets go of it (a long play would
  // otherwise keep every sound it ever started, until the resource registry is full).
  static void SoundTime(int frames);
  // The game time of the run so far, counted in frames.
  float GameSeconds() const { return static_cast<float>(run_.frames) * kFrameSeconds; }
  static constexpr float kFrameSeconds = 0.017f;

  // What one run keeps from frame to frame, and nothing longer: each PlayFromGoals and Explore
  // starts from a fresh one, so that a run plays alike whatever ran before it on this fixture (a
  // dead object's address may come back as a new object's).
  struct Run {
    int32_t shopPage = -1, shopCell = -1;  // the card the open shop is for
    Game::MapObject* lastPress = nullptr;  // the goal player's press of the last frame; compared only
    Game::MapObject* demolish = nullptr;   // the building to pull down; compared only
    int32_t demolishWait = 0;              // frames in the mode that it has not yet taken the press
    std::map<const Game::MapObject*, float> refused;  // presses that ordered nothing, until when
    float idleSince = 0.0f;
    int32_t fallbackTurn = 0;
    int64_t frames = 0;
    bool logging = false;
    std::vector<std::string> prefix;
  };
  Run run_;
};

}  // namespace campaign
