#pragma once
// Game::WaysAtStake: what a level object about to block its cells must not cut off, as the stone
// falls (stone_fall_manager.h) and the super spiders' nest (super_spider_nest.h) test it before a
// stone lands or a spider comes back:
//
// - the jobs ordered and not yet begun (work progress 0) whose template has an enter point: one of
//   them must still lie on a cell that the main building's walkers reach;
// - the druids and the workers at work (busy, or running a task handed over): each must still have
//   a route to the first enter point of his home, the druid's hut (the main building for a druid
//   without one) or the worker's main building. A home without an enter point asks for nothing.
//
//   const Game::WaysAtStake stake = Game::WaysAtStake::On(*screen);  // before the cells change
//   stone.variant = kLyingCells;
//   map.Refresh(true, true);
//   if (!stake.SparedOn(map)) ...                                      // lift it again
//
// Main thread only.

#include "game/actors/human.h"
#include "game/actors/map_object.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

namespace Game {

class GameScreen;
class LevelMap;

class WaysAtStake {
 public:
  // What the screen's objects have at stake now.
  static WaysAtStake On(const GameScreen& screen);

  // Whether the map, refreshed with the new cells, still leaves every one of them its way.
  bool SparedOn(LevelMap& map) const;

  Array<Handle<MapObject>> jobs;
  Array<Handle<Human>> walkers;  // the druids and the workers at work
};

}  // namespace Game
