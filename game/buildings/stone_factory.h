#pragma once
// Game::StoneFactory and Game::StoneFactory2: the stone pit and the improved stone pit, the
// production buildings (Game::Factory) whose collect yields stone.
//
// The two read each other's template, placement record and settings record, as the data has them:
// the stone pit "Objects\Buildings\StoneFactory2", "Objects\Building\StoneFactory2_" and
// "ImprovedStoneFactory", the improved pit "Objects\Buildings\StoneFactory1",
// "Objects\Building\StoneFactory1_" and "StoneFactory". Rows, texts, pictures, experience keys and
// goals follow the class.
//
// The stone pit (row "stonefactory1"):
// - Its workers stay outside: every worker of a collect walks to the pit's enter point 0 and works
//   a "pick" step there, in sight; its start plays "building_ppl_in", its end "building_ppl_out"
//   and delivers as every factory's does. The work bar fills; the pictures do not change.
// - Drawn: the building, then (standing whole) the boulder at the origin plus "StoneOffset" and the
//   fence at the origin (the placement record's x, y plus the lot's), then covers and ice.
//
// The improved stone pit (row "stonefactory2"):
// - Workers go inside, as at every factory. Each step's start sends the elevator down and plays
//   "mine_work", or "mine_work_short" when the generation bonus shortened the step; once a step has
//   no more time left than the "up" animation lasts and no elevator animation plays, it comes up,
//   so that it arrives as the step ends; once for each start, so an "up" that arrives a moment
//   before the step's end is not sent again. A step shorter than "down" plays no "up". The elevator
//   runs max(1, generation factor) times as fast; an animation that completes a cycle stops (not
//   rewound) and the elevator rests.
// - Drawn: the building, then (standing whole) the elevator animation playing, or the elevator at
//   rest, at the origin plus "WorkOffset", then covers and ice.
//
// Main thread only.

#include "data/metadata/metadata_views.h"
#include "game/actors/task.h"
#include "game/buildings/factory.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class StoneFactory final : public Factory {
 public:
  static constexpr int32_t kPickPoint = 0;  // the enter point every worker picks at

  StoneFactory();
  ~StoneFactory() override = default;

  // A new stone pit, not built, not on a screen.
  static Handle<StoneFactory> Make();

  void Draw(QuadBatcher& batcher) override;
  // The factory's collect, its workers at enter point 0 with a "pick" step.
  void OrderCollect() override;
  // "building_ppl_in"; the worker stays in sight.
  void OnCollectStarted(Handle<Task> step) override;
  // The work progress follows the step; no finishing.
  void OnCollectProgress(Handle<Task> step) override;

  // Fields, in order.
  Handle<Metadata::ImprovedStoneFactory> settings{};  // "ImprovedStoneFactory": StoneOffset
  Handle<Animation> fence{};
  Handle<Animation> rock{};
};

class StoneFactory2 final : public Factory {
 public:
  StoneFactory2();
  ~StoneFactory2() override = default;

  // A new improved stone pit, not built, not on a screen.
  static Handle<StoneFactory2> Make();

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  // The factory's start, then the elevator down and the work sound (see the header comment).
  void OnCollectStarted(Handle<Task> step) override;
  // The work progress follows the step; the elevator comes up in time.
  void OnCollectProgress(Handle<Task> step) override;

  // Seconds the "up" animation lasts: its frames times its frame time.
  float UpLength() const;

  // Fields, in order.
  Handle<Metadata::StoneFactory> settings{};  // "StoneFactory": WorkOffset
  Handle<Animation> playing{};                // up or down; empty while the elevator rests
  Handle<Animation> up{};
  Handle<Animation> down{};
  Handle<Animation> elevator{};  // at rest
  uint8_t upDue{};               // a step started and its way up has not
};

}  // namespace Game
