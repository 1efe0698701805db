#include "game/actors/spline_list_view.h"

#include "runtime/error.h"

namespace Game {

int32_t SplineListView::Count() const { return view ? view->record->Splines.Count() : 0; }

Handle<Spline> SplineListView::At(int32_t index) {
  if (!view) ThrowGameError("splines: spline %d asked of a list without level metadata", index);
  const ::MetadataNative::List<::MetadataNative::Spline>& records = view->record->Splines;
  // A list read again has a new stamp, an edited one maybe a new count: its splines are made anew.
  if (splines.views.Count() != records.Count()) splines.valid = false;
  splines.Sync(records.Count(), static_cast<int32_t>(records.node.stamp));
  if (index < 0 || index >= records.Count()) {
    ThrowGameError("splines: spline %d is outside the level's %d", index, records.Count());
  }
  Handle<Spline>& slot = splines.views.At(index);
  if (!slot) {
    slot = Spline::CreateFromPoints(records.At(index));
  } else {
    slot->SyncWithPoints();
  }
  return slot;
}

}  // namespace Game
