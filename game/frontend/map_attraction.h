#pragma once
// Game::MapAttraction: a landmark painted on the world map (map.h), placed by its layout: grey
// until the level it belongs to has been won, then in colour.
//
// The template is one of the twelve "Objects\MapAttractions\<kind>" (type 96); its variant, 0 to
// 11, is the kind: bear, gate, house, ship, statue, totem, tower, tree, white_bear, snake, chest,
// fight. The pictures are "data\images\map\big_map_objects\<kind>" and, drawn over it while the
// level is not won, "<kind>_gray"; the ship has no grey form (it is always in colour), and the
// snake, the chest and the fight are the same picture both ways. The placement record's "order"
// is the level number whose win colours it; the map sets `completed` from it.
//
// It stands at the record's X and Y (its rectangle: the coloured picture's box moved there), on
// layer 2 under the level points, and takes no input. A variant outside 0..11 has no pictures: the
// constructor refuses it (GameError), so the layout leaves the attraction out with a log line; a
// missing picture throws GameError the same way.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class MapAttraction final : public GameObject {
 public:
  static constexpr int32_t kLayer = 2;
  static constexpr int32_t kKindCount = 12;
  static constexpr int32_t kShip = 3;

  explicit MapAttraction(MapAttractionEditor* attractionTemplate);
  ~MapAttraction() override = default;

  // The level whose win colours it: the placement record's "order".
  int32_t Level() const;

  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;

  Handle<Animation> grey{};      // empty for the ship
  Handle<Animation> coloured{};
  uint8_t completed{};
};

}  // namespace Game
