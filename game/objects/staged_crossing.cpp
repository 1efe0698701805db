/*
 * Carries a crossing through three paid work orders, changing its template, dust and blocked cells
 * as they end. The derived class makes its pictures and then calls BeginStages, which has to come
 * before the first update because the dust is used without a check. From then on stageCounter
 * decides what the end of a step does, while fade hands the running step's progress to the
 * drawing.
 */
#include "game/objects/staged_crossing.h"

#include <algorithm>
#include <utility>

#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/object_editor.h"
#include "runtime/log.h"

namespace Game {

StagedCrossing::StagedCrossing(ObjectEditor* crossingTemplate, const Kind& crossingKind, ObjectKind row,
                               const char* infoKey) {
  objectTemplate = crossingTemplate;
  kind = &crossingKind;
  this->infoKey = String(infoKey);
  objectInfo = SheetRow(row);
}

void StagedCrossing::BeginStages(const char* angle) {
  angleName = String(angle);
  stageCounter = 0;
  fade = 0.0f;
  blocksWay = 1;
  MakeDust("");
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(kind->goal);
  hasGoal = 1;
}

void StagedCrossing::MakeDust(const char* suffix) {
  const String record = String(kind->dustPrefix) + angleName.View() + "\\BuildDustSmall" + suffix;
  dust = ::Create<ParticlesObject>(String(kDust), GetOrCreateEditor<GameObjectEditor>(record), true);
}

// The registry is asked first because stageTemplate registers a template under an absent name,
// after which the gap would no longer show.
void StagedCrossing::NextTemplate(const String& name) {
  if (!gEditorRegistry || !gEditorRegistry->FindEditor(name)) {
    kqLog("objects", "the stage template \"%s\" is missing from the template files; an empty one stands in",
          name.CStr());
  }
  objectTemplate = kind->stageTemplate(name);
  // Places for the new template's enter points; a walker of the stage before may still hold one
  // of the old, so none goes.
  const int32_t points = objectTemplate ? objectTemplate->enterPoints.Count() : 0;
  while (enterPointTaken.Count() < points) enterPointTaken.Append(uint8_t{0});
}

// ---- The screen and the step.

void StagedCrossing::DetachFromScreen(Handle<GameScreen> screen) {
  dust->Stop();
  MapObject::DetachFromScreen(std::move(screen));
}

void StagedCrossing::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void StagedCrossing::Update(float dt) {
  MapObject::Update(dt);
  dust->anchorX = x + width * 0.5f;
  dust->anchorY = y + height * 0.5f;
}

// ---- The stages.

namespace {
constexpr WorkPlan<StagedCrossing> kStage{.action = "build"};
}  // namespace

void StagedCrossing::OrderWork() {
  if (!IsComplete()) OrderStandardWork(*this, kStage);
}

void StagedCrossing::OnWorkStarted(Handle<Task> /*step*/) {
  StopTakingClicks(*this);
  dust->Start(0.0f);
}

void StagedCrossing::OnWorkProgress(Handle<Task> step) { fade = ReportProgress(*this, *step); }

void StagedCrossing::OnWorkFinished(Handle<Task> /*step*/) {
  ++stageCounter;
  acceptsInput = highlightsOnHover = interactive = 1;
  workProgress = -1.0f;
  fade = 0.0f;
  // The finished stage's dust has to stop here, before MakeDust puts the next one in its handle.
  dust->Stop();
  const String name = objectTemplate ? objectTemplate->name : String();
  if (stageCounter == 1) {
    NextTemplate(name + "_b");
    MakeDust("_b");
  } else if (stageCounter == 2) {
    // The names run "X", "X_b", "X_c": the last two characters are cut before the new suffix goes
    // on. The max keeps a name shorter than two characters from giving a negative length.
    NextTemplate(name.Substring(0, std::max(name.Length() - 2, 0)) + "_c");
    MakeDust("_c");
  } else {
    // The flags switched on above for every stage are taken back after the last, and IsComplete
    // turns later orders away.
    CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
    acceptsInput = highlightsOnHover = interactive = 0;
    blocksWay = 0;
    PlayFinishSound(*this, kind->sound);
  }
  // Has to follow the template change, since the number picks a list of the template now in place.
  SetBlockedCells(*this, static_cast<uint32_t>(stageCounter));
}

}  // namespace Game
