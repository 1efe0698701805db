#pragma once
// Game::YetiWaypoint: a point of the yeti's walk (type 70), invisible, 25 x 25 at its placement.
// Its template's first blocked-point list blocks the road while the yeti has yet to come or stands
// there; a drawn route passes through it (blocksWay), since feeding the yeti clears it. Once the
// yeti walks on, the waypoint frees its cells (Free). Waypoints are visited in the order of their
// placement records' "order" (yeti_map_object.h).
//
// It takes no clicks and draws nothing. Pointing it out (a goal's walk to the yeti's road) points
// out every yeti of the screen instead.
//
// Main thread only.

#include <cstdint>

#include "game/actors/map_object.h"

class QuadBatcher;

namespace Game {

class YetiWaypoint final : public MapObject {
 public:
  static constexpr uint32_t kFreeCells = 1;  // the template's blocked-point list once left

  YetiWaypoint() { Init(); }
  ~YetiWaypoint() override = default;

  // Not visited; position 0, 0 and 25 x 25; no clicks, no hover; blocksWay; blocked-point list 0;
  // the level map refreshed.
  void Init();

  // Position the placement's X and Y, 25 x 25.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& /*batcher*/) override {}
  // Points out the screen's yetis on the channel; the waypoint itself stays dark.
  void PointOut(int32_t channel) override;

  // The yeti has left it: its cells free (the template's second list), no longer in a route's way,
  // every walk re-planned.
  void Free();

  uint8_t visited{};  // the yeti has been sent here
};

// A placed point's rectangle: its placement's X and Y, 25 x 25 (the waypoint's and the cave's).
void PlaceYetiPoint(MapObject& point);

}  // namespace Game
