#pragma once
// Game::Pontoon: a floating bridge (type id 88) that workers lay in stages. For now what the job
// queue reads of it: the stages finished (BuildingView), 0 at construction and one more per
// finished stage; a job past the second stage is announced as a repair. Its pictures and stages
// come with the level objects.

#include <cstdint>

#include "game/actors/building_view.h"
#include "game/actors/map_object.h"

namespace Game {

class Pontoon final : public MapObject, public BuildingView {
 public:
  Pontoon() = default;
  ~Pontoon() override = default;

  // BuildingView.
  int32_t StageCount() const override { return stageCounter; }

  int32_t stageCounter{};  // stages finished
};

}  // namespace Game
