#pragma once
// SplineListView: the level's path splines, one Game::Spline per spline record of the level's
// "LevelMap" metadata, served through the metadata view of that record (Game::Metadata::LevelMap,
// data/metadata/metadata_views.h). The level map keeps one; walkers, the ferry and the walk grid's
// links reach the splines through it by their index in the record's "Splines" list, which is the
// link id of the walk grid.
//
// A spline is made on its first request, bound to its record (Game::Spline::CreateFromPoints), and
// kept; every request brings it up to date with its record first (Game::Spline::SyncWithPoints),
// so an edited record is followed on the next request and an unchanged one costs a stamp compare.
// When the "Splines" list is read again (its stamp moves) or its count changes, every kept spline
// is let go and the next requests make new ones over the new records: a holder of an old spline
// keeps a spline whose record is gone and must ask again.
//
//   SplineListView splines(Game::Metadata::MakeView(gMetadata->Level.LevelMap));
//   for (int32_t i = 0; i < splines.Count(); ++i) Point p = splines.At(i)->PointAtDistance(0.0f);
//
// Refused: an index outside the list, or any index without a view: GameError.
//
// Main thread only.

#include <cstdint>
#include <utility>

#include "data/metadata/metadata_views.h"
#include "game/effects/spline.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

namespace Game {

class SplineListView {
 public:
  SplineListView() = default;
  explicit SplineListView(Handle<Metadata::LevelMap> levelMap) : view(std::move(levelMap)) {}

  // The number of spline records (0 without a view).
  int32_t Count() const;
  // The spline of record `index`, made on first use and synchronised with its record.
  Handle<Spline> At(int32_t index);

  Handle<Metadata::LevelMap> view{};
  SubViewList<Spline> splines{};
};

}  // namespace Game
