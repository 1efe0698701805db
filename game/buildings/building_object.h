#pragma once
// Game::BuildingObject: the base of every building on a level (the main building, houses, the
// factories, the druid's hut). For now what every building is to the walkers and the level: a map
// object marked as a building, standing where its placement record puts it, as large as its
// finished picture, with a door its workers use; construction, repair, demolition, snow and ice
// join it with the buildings.
//
// - Place and size (ApplyPlacement): the position is the placement record's X and Y, the top left
//   corner of the finished picture; the size is the picture's (the frame as drawn, or the box of
//   what it paints when the frame has no size of its own). Without a picture the size stays.
// - The door (GetEnterPoint): the placement record's X and Y (the truncated position without one)
//   plus the template's first enter point, where the building's workers come out and go in.
// - Drawing: the finished picture (the layout record's "Image", which a building class's
//   construction step chooses with SetFields), at the position in whole pixels, once the building
//   stands (build progress 1) and is not broken.
// - What the walkers and the job queue read of it (BuildingView): broken, being demolished, the
//   build progress and the building place it stands on.
//
// Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/building_view.h"
#include "game/actors/map_object.h"
#include "game/templates/object_editor.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class BuildingObject : public MapObject, public BuildingView {
 public:
  BuildingObject() { InitCommon(); }
  ~BuildingObject() override = default;

  // What every building's construction runs: a building, not built, not being demolished, usable
  // and demolishable, highlighted under the pointer.
  void InitCommon();

  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;

  // Where workers come out and go in (see the header comment).
  IntPoint GetEnterPoint() const;

  // BuildingView.
  bool IsBroken() const override { return broken != 0; }
  bool IsBeingDemolished() const override { return demolishing != 0; }
  float BuildProgress() const override { return buildProgress; }
  Handle<MapObject> BuildingPlace() const override { return buildPlace; }

  // Fields, in order.
  Handle<Metadata::BuildingFields> fields{};  // the building's layout record
  Handle<Animation> image{};                  // the finished building ("Image" of `fields`)
  uint8_t broken{};                           // stands broken until repaired
  uint8_t demolishing{};                      // a demolition has started and not ended
  float buildProgress{};                      // 0..1: how much of the building stands
  Handle<MapObject> buildPlace{};             // the building place (a Game::BuildPlace) under it

 protected:
  // The building class's layout record, and the finished picture with it; then the size.
  void SetFields(Handle<Metadata::BuildingFields> layout);
};

}  // namespace Game
