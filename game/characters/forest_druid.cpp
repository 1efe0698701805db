/*
 * Runs a flower quest whose last talk regrows trees, reveals hidden objects and opens a road.
 * Talks and a completed goal move the speech number from 0 to 3, with Update making the step from
 * 1 to 2. `wantsToCast` links the reveal to the animation: RevealSecretPath sets it,
 * OnSecretPathShown clears it when the first object has appeared, and Update changes the picture
 * to match once the current cycle ends.
 */
#include "game/characters/forest_druid.h"

#include "game/actors/level_map.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/effects/spline.h"
#include "game/effects/spline_effect.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/hidden_object.h"
#include "game/objects/quest_flowers.h"
#include "game/objects/tree.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/geometry.h"
#include "runtime/log.h"

namespace Game {

KQ_OBJECT_CLASS(ForestDruidEditor, ForestDruid);

namespace {

constexpr Color kWhite{255, 255, 255, 255};

// Whether the quest may ask for the clumps not picked yet.
void OfferUnpickedFlowers(bool offered) {
  for (const Handle<QuestFlowers>& flowers : ObjectsOnLevel<QuestFlowers>()) {
    // Clumps with any picking progress are skipped, so neither switching the offer off nor on
    // disturbs work under way.
    if (flowers->pickProgress == 0.0f) flowers->SetQuestActive(offered);
  }
}

void EnableCaveRoad(bool enabled) {
  if (LevelMap* map = CurrentLevel().map) map->SetSplineEnabled(String(ForestDruid::kCaveRoad), enabled);
}

}  // namespace

ForestDruid::ForestDruid() {
  SetUpCharacter("npc_druid", ObjectKind::Druid, 0, GoalKind::TalkDruid);
  standAnimation = LoadPicture("data\\images\\Druid\\stand\\s");
  castAnimation = LoadPicture("data\\images\\Druid\\cast\\s");
  magicAnimation = LoadPicture("data\\images\\Druid\\magika\\s");
  picture = standAnimation;
  wantsToCast = false;
}

void ForestDruid::SetUpQuest() {
  OfferUnpickedFlowers(false);
  EnableCaveRoad(false);
}

void ForestDruid::Update(float dt) {
  NPC::Update(dt);
  if (picture && picture == castAnimation && magicAnimation) {
    // The glow takes the cast's time and then advances by one step: with the cast at 0.30 and a
    // step of 0.02 it stands at 0.32. Copying every step keeps the two from drifting apart.
    magicAnimation->elapsedTime = castAnimation->elapsedTime;
    magicAnimation->Update(dt);
  }
  if (speechNumber == 1 && GoalCompleted(GoalKind::FindFlowers)) {
    speechNumber = 2;
    LoadSpeech();
    NextGoal(GoalKind::TalkDruidComplete);
    questAvailable = true;
  }
  // The picture changes only at the end of a cycle, so a change of `wantsToCast` in mid-cycle
  // waits and no movement is cut short.
  if (!picture || !picture->IsFinished()) return;
  if (wantsToCast && picture == standAnimation && castAnimation) {
    picture = castAnimation;
  } else if (!wantsToCast && picture == castAnimation && standAnimation) {
    picture = standAnimation;
  }
}

void ForestDruid::Draw(QuadBatcher& batcher) {
  const Point offset = GetHotSpotOffset();
  const Point hotSpot{x + offset.x, y + offset.y};
  const Matrix4 previous = batcher.transform;
  // Scaling about the hot spot leaves that point where it is: a pixel 100 units from it is drawn
  // 85 units away. The earlier transform is multiplied in, and must be put back at the end or
  // later drawing would shrink too.
  batcher.SetTransform(Matrix4::AboutPoint(Matrix4::Scaling(kScale, kScale, 1.0f), Point3{hotSpot.x, hotSpot.y, 0.0f}) *
                       previous);
  NPC::Draw(batcher);
  // The glow is left out of an overlay pass unless the pulse is running.
  const bool overlaid = IsOverlayPass(batcher) && !PulseRuns();
  if (fade != 0.0f && picture && picture == castAnimation && magicAnimation && !overlaid) {
    magicAnimation->Draw(batcher, DrawPosition(*this), Color::ScaleAlpha(kWhite, fade));
  }
  batcher.SetTransform(previous);
}

void ForestDruid::OnDialogueClosed() {
  if (speechNumber == 0) {
    CreditGoal();
    OfferUnpickedFlowers(true);
    speechNumber = 1;
    questAvailable = false;
  } else if (speechNumber == 2) {
    CreditGoal();
    RevealSecretPath();
    speechNumber = 3;
    questAvailable = false;
  }
  CloseStage();
}

void ForestDruid::RevealSecretPath() {
  for (const Handle<Tree>& tree : ObjectsOnLevel<Tree>()) tree->Regrow();
  // One refresh after the loop covers all the regrown trees.
  if (LevelServices* level = CurrentLevel().services) level->RefreshMap();
  LevelMap* map = CurrentLevel().map;
  const Handle<Spline> road = map ? map->FindSpline(kCaveRoad) : Handle<Spline>();
  if (!road) kqLogError("characters", "the forest druid finds no link \"%s\" on the level map", kCaveRoad);
  bool first = true;
  for (const Handle<HiddenObject>& hidden : ObjectsOnLevel<HiddenObject>()) {
    hidden->Appear(kRevealSeconds);
    // Every hidden object fades in, but only the first gets the callback and the sparks, so the
    // goal is credited once however many there are.
    if (!first) continue;
    first = false;
    wantsToCast = true;
    hidden->onAppeared = MethodCallback::Bind(selfIndex, &ForestDruid::OnSecretPathShown);
    if (road) SecretPathApearringEffect::Create({}, road);
  }
  // `first` is still true only if the loop met no object; the druid then never starts casting, and
  // the road is opened all the same.
  if (first) kqLogError("characters", "the forest druid has no hidden object to reveal on this level");
  EnableCaveRoad(true);
}

void ForestDruid::OnSecretPathShown(Handle<GameObject> path) {
  // Counted once: a later reveal of the same object (a totem's) calls no one.
  if (auto* hidden = dynamic_cast<HiddenObject*>(path.Get())) hidden->onAppeared = {};
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) {
    if (const Handle<GoalItem> goal = goals->GoalOfKind(GoalKind::FindSecretPath)) {
      goal->AddProgress(1, Handle<GameObject>::FromIndexCounted(selfIndex));
    }
  }
  // The druid does not stand at once; Update swaps the picture when the cast's cycle ends.
  wantsToCast = false;
}

}  // namespace Game
