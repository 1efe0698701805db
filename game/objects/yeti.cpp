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

// The walking set's pictures in direction order (n, ne, e, se, s, sw, w, nw) and their mirroring.
struct MoveEntry {
  const char* picture;
  uint8_t flip;
};
constexpr MoveEntry kMoveEntries[OrientedAnimation::kDirectionCount] = {
    {"data\\images\\yeti\\move_n", 0},  {"data\\images\\yeti\\move_ne", 0}, {"data\\images\\yeti\\move_w", 1},
    {"data\\images\\yeti\\move_se", 0}, {"data\\images\\yeti\\move_s", 0},  {"data\\images\\yeti\\move_se", 1},
    {"data\\images\\yeti\\move_w", 0},  {"data\\images\\yeti\\move_ne", 1},
};

constexpr Color kOpaque{255, 255, 255, 255};

}  // namespace

Handle<Yeti> Yeti::Create() { return ::Create<Yeti>(); }

Handle<Animation> Yeti::MakeIdleAnimation() { return Animation::MakeFromCString(kIdle); }

void Yeti::Init() {
  idle = MakeIdleAnimation();
  idleSpecial = Animation::MakeFromCString(kIdleSpecial);
  idlePower = Animation::MakeFromCString(kIdlePower);

  walkAnimationName = String(kMoveSet);
  moveSet = OrientedAnimation::Create();
  for (int32_t d = 0; d < OrientedAnimation::kDirectionCount; ++d) {
    const SecondRef<SpriteAnimation> picture = FindSpriteAnimation(String(kMoveEntries[d].picture));
    if (!picture) ThrowGameError("yeti: the walking picture \"%s\" is missing", kMoveEntries[d].picture);
    moveSet->entries.SetPicture(d, picture, kMoveEntries[d].flip);
  }
  animations.Insert(String(kMoveSet), moveSet);
  moveSet->SetFrameTime(kFrameTime);
  standing = idle;

  const SpriteAnimation* box = idlePower->spriteAnimation.Get();
  x = box->boxLeft;
  y = box->boxTop;
  width = box->boxWidth;
  height = box->boxHeight;
  walkSpeed = kWalkSpeed;
}

void Yeti::Update(float dt) {
  ActiveObject::Update(dt);
  if (standing) standing->Update(dt);
}

bool Yeti::IsWalking() const { return !runningTasks.IsEmpty(); }

Point Yeti::Anchor() const {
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
