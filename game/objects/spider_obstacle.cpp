/*
 * Puts a spider in the way as a road obstacle and supplies picture, hover and grid helpers that
 * work on objects passed to them. SpiderPictures switches between two animations: Step lets the
 * current one finish, then picks the action if the pointer has newly arrived, or else idle.
 * SpiderObstacle hands it updates, drawing and the pointer's leaving. OrderWork queues kCast,
 * whose callbacks pass start and progress to the inherited work handlers and end in OnDrivenAway,
 * which hides the spider and opens the road.
 */
#include "game/objects/spider_obstacle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/sound/sound_lib.h"
#include "game/actors/level_map.h"
#include "game/app/animation_object.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/game_sound.h"
#include "presentation/map_grid.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/color.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(SpiderObstacleEditor, SpiderObstacle);

namespace {

struct SpiderLook {
  int32_t variant;
  const char* idle;
  const char* action;
};
constexpr SpiderLook kLooks[] = {
    {0, "data\\images\\spiders\\spider\\idle\\sw", "data\\images\\spiders\\spider\\action\\sw"},
    {1, "data\\images\\spiders\\spider\\idle\\ne", "data\\images\\spiders\\spider\\action\\ne"},
};

constexpr int32_t kPingPong = 3;
constexpr WorkPlan<SpiderObstacle> kCast = SpiderCast<SpiderObstacle>();

// A missing picture is logged and comes back as an empty handle, so users of the result must test
// it.
Handle<Animation> SpiderPicture(const char* name, const char* who) {
  Handle<Animation> picture = OptionalPicture(String(name), 0);
  if (!picture) kqLogError("spiders", "%s: no picture \"%s\"; it draws nothing for it", who, name);
  return picture;
}

}  // namespace

// ---- What the spiders share.

void SpiderPictures::Load(const char* idle, const char* action, const char* who) {
  idleAnimation = SpiderPicture(idle, who);
  actionAnimation = SpiderPicture(action, who);
  currentAnimation = idleAnimation;
  reacted = 0;
  if (idleAnimation) {
    Animation& a = *idleAnimation;
    // A random speed and starting phase keep spiders loaded together from idling in step: a frame
    // time of 0.1 becomes a value from 0.075 to 0.1.
    a.frameTime = RandomFloat(0.75f * a.frameTime, a.frameTime);
    a.Update(RandomFloat(0.0f, kLongestPhase));
  }
  if (actionAnimation) actionAnimation->playMode = kPingPong;
  const SecondRef<SoundEffect> sound = GetSound(String(kSound));
  // The check only logs; loading goes on without the sound.
  if (!sound || !sound->sound || sndGetDuration(sound->sound) <= 0.0) kqLogError("spiders", "%s: no sound \"%s\"; it rears up silently", who, kSound);
}

void SpiderPictures::Step(float dt, bool hovered, const GameObject& at) {
  // Load starts with the idle picture, so a spider without one stops here and never reaches its
  // action.
  if (!currentAnimation) return;
  if (!currentAnimation->IsFinished()) {
    currentAnimation->Update(dt);
    return;
  }
  // Runs at the end of an animation, so a hover waits for the current idle run. After the action
  // idle follows even if the pointer is still there, and reacted blocks a repeat until
  // SpiderPointerLeft clears it.
  if (currentAnimation.Get() == actionAnimation.Get()) {
    currentAnimation = idleAnimation;
  } else if (hovered && !reacted && actionAnimation) {
    currentAnimation = actionAnimation;
    PlaySoundAt(at, kSound);
    reacted = 1;
  }
  // Needed also when nothing was switched: it restarts the finished idle animation, which would
  // otherwise stay on its last frame.
  if (currentAnimation) currentAnimation->Reset();
}

void SpiderPictures::Draw(QuadBatcher& batcher, const GameObject& object, float opacity) const {
  if (!currentAnimation) return;
  currentAnimation->ComputeFrame();
  currentAnimation->Draw(batcher, DrawPosition(object), Color{255, 255, 255, FractionAlpha(opacity)});
}

void SpiderPointerLeft(MapObject& spider, SpiderPictures& pictures) {
  spider.isHovered = 0;
  if (!spider.removeRequested) spider.HideHintPanels();
  pictures.reacted = 0;
}

// Looks at the template's first list of blocked points and returns at the first one off the grid,
// so a call logs at most one line.
void TellIfOffGrid(const GameObject& spider, const char* who) {
  const ObjectEditor* kind = spider.objectTemplate;
  if (!kind || kind->blockedPoints.Count() == 0) return;
  for (const IntPoint& point : kind->blockedPoints[0]) {
    GridCellPos cell;
    if (!LevelMap::BlockedCellOf(spider, point, cell)) {
      kqLogError("spiders", "%s at (%g, %g) lies off the walk grid; it blocks no road there", who, spider.x, spider.y);
      return;
    }
  }
}

bool SpiderDrawsInPass(const MapObject& spider, const QuadBatcher& batcher) {
  return !IsOverlayPass(batcher) || PointOutPulseRuns(spider);
}

// ---- The spider obstacle.

SpiderObstacle::SpiderObstacle(SpiderObstacleEditor* kind) {
  if (!kind) ThrowGameError("a spider needs its template");
  Init(*kind);
}

void SpiderObstacle::Init(const SpiderObstacleEditor& kind) {
  objectInfo = SheetRow(ObjectKind::SpiderObstacle);
  infoKey = String(kInfoKey);
  const SpiderLook& look = VariantRow(kLooks, kind.variant, "SpiderObstacle");
  pictures.Load(look.idle, look.action, "spider obstacle");
  highlightsOnHover = acceptsInput = interactive = 1;
  blocksWay = 1;
  druidJob = 1;
  fade = 0.0f;
  brightness = 1.0f;
  goalItem = nullptr;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::DriveAwaySpider);
  hasGoal = 1;
  SetBlockedCells(*this, 0);
}

void SpiderObstacle::OnMouseEnter() { isHovered = 1; }

void SpiderObstacle::OnMouseLeave() { SpiderPointerLeft(*this, pictures); }

void SpiderObstacle::ApplyPlacement() {
  PlaceOverPictureOrAtRecord(*this, pictures.idleAnimation.Get());
  // Has to follow the placement, because the cells are worked out from the spider's position.
  TellIfOffGrid(*this, "spider obstacle");
}

void SpiderObstacle::Update(float dt) {
  RoadObstacle::Update(dt);
  pictures.Step(dt, isHovered != 0, *this);
}

void SpiderObstacle::Draw(QuadBatcher& batcher) {
  if (!SpiderDrawsInPass(*this, batcher)) return;
  // The root keeps the spider visible for longer: at fade 0.75 the opacity is still 0.5. The max
  // keeps a fade above 1 from giving the root of a negative number.
  pictures.Draw(batcher, *this, std::sqrt(std::max(0.0f, 1.0f - fade)));
}

// ---- The cast.

void SpiderObstacle::OrderWork() { OrderStandardWork(*this, kCast); }

void SpiderObstacle::OnCastStarted(Handle<Task> step) { OnWorkStarted(std::move(step)); }

void SpiderObstacle::OnCastProgress(Handle<Task> step) { OnWorkProgress(std::move(step)); }

void SpiderObstacle::OnCastFinished(Handle<Task> /*step*/) { OnDrivenAway(); }

void SpiderObstacle::OnDrivenAway() {
  workProgress = -1.0f;
  // Set outright, so the spider ends at opacity 0 whatever value the last progress call left.
  fade = 1.0f;
  blocksWay = 0;
  // Replaces the cells set in Init; together with blocksWay this opens the road before the goal is
  // counted.
  SetBlockedCells(*this, kClearedCells);
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
}

}  // namespace Game
