// SplineListView: the level's path splines over the "LevelMap" metadata view.
#include <gtest/gtest.h>

#include <memory>

#include "data/metadata/metadata.h"
#include "data/metadata/metadata_views.h"
#include "engine/platform/sys_folders_testing.h"
#include "game/actors/spline_list_view.h"
#include "runtime/error.h"
#include "tests/engine/app/engine_env.h"

namespace {

using Game::Spline;
using Game::SplineListView;

MetadataNative::Spline& AddSpline(MetadataNative::LevelMap& levelMap, const char* name, std::initializer_list<MetadataNative::IntPoint> points) {
  auto record = std::make_unique<MetadataNative::Spline>();
  record->Name = name;
  for (const MetadataNative::IntPoint& p : points) record->Points.Append(p);
  return levelMap.Splines.Append(std::move(record));
}

TEST(SplineListView, ServesOneBoundSplinePerRecordAndFollowsIt) {
  MetadataNative::LevelMap levelMap;
  MetadataNative::Spline& road = AddSpline(levelMap, "road", {{0, 0}, {100, 0}, {200, 50}});
  AddSpline(levelMap, "ford", {{10, 10}, {40, 50}});
  SplineListView splines(Game::Metadata::MakeView(levelMap));
  ASSERT_EQ(splines.Count(), 2);

  Handle<Spline> first = splines.At(0);
  EXPECT_EQ(first->BoundRecord(), &road);
  EXPECT_EQ(first->PointCount(), 3);
  EXPECT_EQ(splines.At(0), first) << "the same spline on every request";
  EXPECT_EQ(splines.At(1)->TotalLength(), 50.0f);

  // An edited record is followed on the next request, by the same spline.
  road.Points.Append({300, 50});
  ++road.Points.node.stamp;
  EXPECT_EQ(splines.At(0), first);
  EXPECT_EQ(first->PointCount(), 4);

  for (int32_t index : {-1, 2, 10000}) EXPECT_THROW(splines.At(index), GameError) << index;
  EXPECT_THROW(SplineListView().At(0), GameError);
  EXPECT_EQ(SplineListView().Count(), 0);

  // A list read again: new records, new splines; the old one keeps what it had.
  levelMap.Splines.Clear();
  AddSpline(levelMap, "bridge", {{5, 5}, {6, 6}, {7, 9}});
  ASSERT_EQ(splines.Count(), 1);
  Handle<Spline> bridge = splines.At(0);
  EXPECT_NE(bridge, first);
  EXPECT_EQ(bridge->BoundRecord()->Name, "bridge");
  EXPECT_EQ(first->PointCount(), 4);
  // A record appended without a new list stamp still gets its spline.
  AddSpline(levelMap, "later", {{1, 1}, {2, 2}});
  EXPECT_EQ(splines.At(1)->PointCount(), 2);
}

TEST(SplineListView, TheFirstLevelsFootbridgeCrossesTheRiver) {
  testing_support::EngineEnv env;
  sysSetProgramFolder(testing_support::SampleDir().string());
  MetadataNative::gMetadata.Reset();
  LoadLevelMetadata(-3);
  SplineListView splines(Game::Metadata::MakeView(MetadataNative::gMetadata->Level.LevelMap));
  int32_t found = -1;
  for (int32_t i = 0; i < splines.Count(); ++i) {
    if (splines.At(i)->BoundRecord()->Name == "footbridge") found = i;
  }
  ASSERT_GE(found, 0);
  Handle<Spline> bridge = splines.At(found);
  ASSERT_GE(bridge->PointCount(), 3);
  // From the west bank to the east bank of the river (columns 58 to 61 of the walk grid there).
  EXPECT_LT(bridge->Points()[0].x, 570);
  EXPECT_GT(bridge->Points()[bridge->PointCount() - 1].x, 630);
  EXPECT_GT(bridge->TotalLength(), 100.0f);
  EXPECT_EQ(bridge->link.enabled, 1);
  splines = SplineListView();
  MetadataNative::gMetadata.Reset();
}

}  // namespace
