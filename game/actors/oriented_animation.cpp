#include "game/actors/oriented_animation.h"

#include "presentation/resource_caches.h"
#include "runtime/color.h"
#include "runtime/error.h"

namespace Game {

namespace {

// The drawn directions, entries 0 to 4, and the entry each mirrored one copies (entries 5 to 7).
constexpr const char* kDrawn[] = {"n", "ne", "e", "se", "s"};
constexpr int32_t kMirrorOf[] = {3, 2, 1};  // sw of se, w of e, nw of ne

}  // namespace

OrientedAnimation::OrientedAnimation() { ResetToEightEmpty(); }

Handle<OrientedAnimation> OrientedAnimation::Create() { return ::Create<OrientedAnimation>(); }

Handle<OrientedAnimation> OrientedAnimation::CreateFromFolder(const String& base) {
  Handle<OrientedAnimation> set = Create();
  set->Load(base);
  return set;
}

Handle<OrientedAnimation> OrientedAnimation::CreateActionSet() { return CreateFromFolder("Data\\Images\\skarnd\\action"); }

void OrientedAnimation::ResetToEightEmpty() {
  entries.Clear();
  entries.AllocateZeroed(kDirectionCount);
}

void OrientedAnimation::Load(const String& base) {
  ResetToEightEmpty();
  clock = 0.0f;
  direction = 4;
  String folder = base;
  if (folder.IsEmpty() || folder[folder.Length() - 1] != '\\') folder.AppendChar('\\');
  SecondRef<SpriteAnimation> sprites[5];
  bool any = false;
  for (int32_t i = 0; i < 5; ++i) {
    sprites[i] = FindSpriteAnimation(folder + kDrawn[i]);
    any = any || sprites[i];
  }
  if (!any) ThrowGameError("%s", (String("Не найдена ориентированная анимация \"") + base + "\"").CStr());
  for (int32_t i = 0; i < 5; ++i) entries[i] = Animation::MakeForSprite(sprites[i]);
  for (int32_t i = 0; i < 3; ++i) entries[5 + i] = Animation::MakeForSprite(sprites[kMirrorOf[i]], 1);
}

void OrientedAnimation::Reset() {
  for (const Handle<Animation>& entry : entries) {
    if (entry) entry->Reset();
  }
  clock = 0.0f;
}

void OrientedAnimation::SetFrameTime(float seconds) {
  for (const Handle<Animation>& entry : entries) {
    if (entry) entry->frameTime = seconds;
  }
}

Animation* OrientedAnimation::Shown() const {
  if (direction < 0 || direction >= kDirectionCount) {
    ThrowGameError("animation set: direction %d is outside 0..7", direction);
  }
  return entries[direction].Get();
}

void OrientedAnimation::Advance(int32_t newDirection, float dt) {
  direction = newDirection;
  Animation* entry = Shown();
  const float start = clock;
  clock += dt;
  if (!entry) return;
  entry->elapsedTime = start;
  entry->Update(dt);
}

bool OrientedAnimation::HasJustReachedFrame(int32_t frame) const {
  const Animation* entry = Shown();
  return entry && entry->currentFrame == frame && entry->previousFrame != frame;
}

void OrientedAnimation::Draw(QuadBatcher& batcher, Point point, const GameObject* /*object*/) const {
  if (Animation* entry = Shown()) entry->Draw(batcher, point, Color{255, 255, 255, 255});
}

}  // namespace Game
