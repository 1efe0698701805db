#pragma once
// Game::FerryLink: what walkers and their routes ask of a ferry (Game::ShuttleStation, a level
// object): to take a walker aboard, to let its passenger go, and the names of its two path
// splines; and what the job queue asks when it withdraws a job of the passenger: who is aboard,
// whether the ferry is crossing, and to let the passenger go once it docks. Declared here,
// implemented by the ferry; the route planning finds ferries among the level's objects by their
// template type and this interface.

#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

class GameObject;

class FerryLink {
 public:
  // Takes the walker aboard when the ferry carries nobody: the ferry's splines are kept for it and
  // the level map refreshed; false when a passenger is aboard already.
  virtual bool TryBoard(Handle<GameObject> walker) = 0;
  // Lets the passenger go: the splines open to every walker again and the level map is refreshed.
  virtual void ReleasePassenger() = 0;
  // The "Name"s of the ferry's forward and back path splines.
  virtual const String& ForwardSplineName() const = 0;
  virtual const String& BackSplineName() const = 0;
  // The walker aboard; empty for none.
  virtual Handle<GameObject> Passenger() const { return {}; }
  // True while the ferry crosses.
  virtual bool UnderWay() const { return false; }
  // The passenger goes ashore when the ferry docks, not before.
  virtual void ReleaseOnDock() {}

 protected:
  ~FerryLink() = default;
};

}  // namespace Game
