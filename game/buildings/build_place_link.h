#pragma once
// Game::BuildPlaceLink: what a building asks of the building place (the lot) it stands on, beyond
// what every map object has (its placement record, work progress, usable and highlight flags and
// enter points, which the building sets itself). Declared here, implemented by the lot; a building
// finds it on its place by dynamic_cast, and a place without it answers as a lot that is always
// available and shows no decorations.
//
// It carries no data. Main thread only.

namespace Game {

class BuildPlaceLink {
 public:
  // The place can take work now (it is marked and fully shown); a broken building on a place that
  // cannot refuses its repair.
  virtual bool IsAvailable() { return true; }
  // A repair finished: the place holds a standing building (occupied, not broken).
  virtual void HoldStandingBuilding() {}
  // The building left: no building on the place, not broken.
  virtual void ReleaseBuilding() {}
  // The alpha factor of Christmas decorations on the place's building: 1 on levels that ask for
  // them, else 0.
  virtual float DecorationFactor() { return 0.0f; }

 protected:
  ~BuildPlaceLink() = default;
};

}  // namespace Game
