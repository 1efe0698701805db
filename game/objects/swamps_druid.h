#pragma once
// Game::SwampsDruid: the druid of the swamps (type id 44), a story character who stands on a
// building lot until the player has talked to him, then fades away. For now what the level's lot
// pass reads: he covers the lot he stands on while `fadingIn` (set when he is made, cleared when
// his dialogue closes). His pictures, speech and quest come with the story characters.
//
// Main thread only.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/level/cover_view.h"

namespace Game {

class SwampsDruid final : public MapObject, public CoverSource {
 public:
  SwampsDruid() = default;
  ~SwampsDruid() override = default;

  // CoverSource.
  bool CoversNow() const override { return fadingIn != 0; }

  uint8_t fadingIn = 1;  // not fading out: his quest is still open
};

}  // namespace Game
