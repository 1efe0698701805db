#pragma once
// Game::WheatField: a corrupted wheat field that a druid heals (type id 46; templates
// "Objects\WheatField\field_0" to "_2", the corrupted picture
// "data\images\wheatFields\corrupted_field_<variant>", one healthy picture
// "data\images\wheatFields\field" for all of them).
//
// - Closed: it takes no click until the goal "restore wheat field goal info" (kind 65) is open
//   (held, its prerequisites done, not completed); then it becomes clickable, once. A quest
//   character may lock it on top of that (the second warden does until its first talk); one that
//   unlocks it earlier does not open it before its goal's prerequisites are done.
// - Restoring: a click sends a druid to cast on it (the druids' "cast"); the healthy field fades in
//   over the corrupted one as the cast runs.
// - Restored: the goal counts once, from the field; it never takes a click again.
// The big selection ring. Another variant, or a missing picture, leaves that picture undrawn (one
// log line); a field whose goal is none of the level's stays closed.
//
// GameError for a missing row (the loader leaves it out). Main thread only; the callbacks run
// inside the first druid's update.

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class WheatField final : public MapObject {
 public:
  static constexpr const char* kFieldPicture = "data\\images\\wheatFields\\field";

  explicit WheatField(WheatFieldEditor* fieldTemplate);
  ~WheatField() override = default;

  void Init(WheatFieldEditor* fieldTemplate);

  // Clickable once its goal opens, while it is not restored; then the map object's step.
  void Update(float dt) override;
  void ApplyPlacement() override;
  // The corrupted field fading out under the healthy one fading in.
  void Draw(QuadBatcher& batcher) override;
  void ReleaseReferences() override;
  void OrderWork() override;

  void OnRestoreStarted(Handle<Task> step);
  void OnRestoreProgress(Handle<Task> step);
  void OnRestored(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> corruptedImage{};
  Handle<Animation> fieldImage{};
  float restoration{};  // 0..1
};

}  // namespace Game
