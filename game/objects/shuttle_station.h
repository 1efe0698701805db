#pragma once
// Game::ShuttleStation: the ferry (type id 26), which carries one walker at a time along its two
// path splines, forward and back across the water. For now what the walkers need of it: its
// passenger, its travel flags and the names of its splines, and taking a walker aboard or letting
// it go (Game::FerryLink):
//
// - TryBoard: with nobody aboard, the walker becomes the passenger, both splines are kept for it
//   (their allowed walker is its slot) and the level map is refreshed; with a passenger, nothing.
// - ReleasePassenger: the passenger goes, the travel flags clear, both splines open to every walker
//   again and the level map is refreshed.
// A spline name that the level map does not know is skipped. The job queue reads its repair
// progress (BuildingView) to tell a repair. The crossing itself, the repair and the ferry's
// pictures come with the level objects.

#include <cstdint>

#include "game/actors/building_view.h"
#include "game/actors/ferry_link.h"
#include "game/actors/map_object.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

class ShuttleStation final : public MapObject, public FerryLink, public BuildingView {
 public:
  ShuttleStation() = default;
  ~ShuttleStation() override = default;

  bool TryBoard(Handle<GameObject> walker) override;
  void ReleasePassenger() override;
  const String& ForwardSplineName() const override { return forwardSplineName; }
  const String& BackSplineName() const override { return backSplineName; }
  Handle<GameObject> Passenger() const override { return passenger; }
  bool UnderWay() const override { return underWay != 0; }
  void ReleaseOnDock() override { releaseOnDock = 1; }

  // BuildingView.
  float RepairProgress() const override { return repairProgress; }

  Handle<GameObject> passenger{};  // the walker aboard; empty for none
  uint8_t underWay{};              // crossing
  uint8_t releaseOnDock{};         // the passenger goes ashore when the ferry docks
  float repairProgress{};          // 0 while unrepaired
  String forwardSplineName{};
  String backSplineName{};

 private:
  // Keeps both splines for the walker in `slot` (-1: for every walker) and refreshes the level map.
  void KeepSplinesFor(int32_t slot);
};

}  // namespace Game
