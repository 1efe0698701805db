/*
 * Loads the yeti's pictures once at construction, then keeps choosing between two of them: the
 * walking set while a walk task is queued, the standing picture otherwise. DrawFigure and the map
 * object's update both ask IsWalking, which reads the task list itself, so no separate flag can
 * fall out of step with the walk. Drawing is placed through Anchor, which takes off the box offset
 * that Init put into the position.
 */
#include "game/objects/yeti.h"

#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/error.h"

namespace Game {

namespace {

constexpr const char* kIdle = "data\\images\\yeti\\idle";
constexpr const char* kIdleSpecial = "data\\images\\yeti\\idle_special";
constexpr const char* kIdlePower = "data\\images\\yeti\\idle_power";

// The walking set: n, ne, se, s and w drawn; e, sw and nw show w, se and ne mirrored.
constexpr DirectionViews kMoveViews = DirectionViews::Mirrored({{Direction::N, "move_n"},
                                                                {Direction::NE, "move_ne"},
                                                                {Direction::SE, "move_se"},
                                                                {Direction::S, "move_s"},
                                                                {Direction::W, "move_w"}});

constexpr Color kOpaque{255, 255, 255, 255};

}  // namespace

Handle<Yeti> Yeti::Create() { return ::Create<Yeti>(); }

Handle<Animation> Yeti::MakeIdleAnimation() { return Animation::MakeFromCString(kIdle); }

void Yeti::Init() {
  idle = MakeIdleAnimation();
  idleSpecial = Animation::MakeFromCString(kIdleSpecial);
  idlePower = Animation::MakeFromCString(kIdlePower);

  walkAnimationName = String(kMoveSet);
  moveSet = OrientedAnimation::CreateFromViews(String("data\\images\\yeti"), kMoveViews);
  animations.Insert(String(kMoveSet), moveSet);
  moveSet->SetFrameTime(kFrameTime);
  standing = idle;

  // The rectangle is idle_power's box, so that picture must be loaded before this point. The
  // position starts as the bare box offset, and the map object adds the placement to it.
  const SpriteAnimation* box = idlePower->spriteAnimation.Get();
  x = box->boxLeft;
  y = box->boxTop;
  width = box->boxWidth;
  height = box->boxHeight;
  walkSpeed = kWalkSpeed;
}

void Yeti::Update(float dt) {
  ActiveObject::Update(dt);
  // Runs during a walk too, so the standing picture's frames move on unseen.
  if (standing) standing->Update(dt);
}

bool Yeti::IsWalking() const { return !runningTasks.IsEmpty(); }

Point Yeti::Anchor() const {
  // With a box offset of 10, 20 and a position of 110, 220, the anchor is 100, 200.
  const SpriteAnimation* box = idlePower ? idlePower->spriteAnimation.Get() : nullptr;
  return box ? Point{x - box->boxLeft, y - box->boxTop} : Point{x, y};
}

void Yeti::DrawFigure(QuadBatcher& batcher) const {
  if (IsWalking() && moveSet) {
    moveSet->Draw(batcher, Anchor(), this);
  } else if (standing) {
    standing->Draw(batcher, Anchor(), kOpaque);
  }
}

}  // namespace Game
