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

// ---- The players.

void DirectionPlayers::Make(int32_t direction) const {
  if (!pending_[direction]) return;
  Handle<Animation>& player = players_[direction];
  player = Animation::MakeForSprite(pictures_[direction], flips_[direction]);  // a missing picture: a player of none
  if (frameTime >= 0.0f) player->frameTime = frameTime;
  pictures_[direction] = nullptr;
  pending_[direction] = 0;
  if (!onePlayer_) return;
  for (int32_t d = 0; d < kCount; ++d) {
    players_[d] = player;
    pictures_[d] = nullptr;
    pending_[d] = 0;
  }
}

Handle<Animation>& DirectionPlayers::operator[](int32_t direction) {
  Make(direction);
  return players_[direction];
}

const Handle<Animation>& DirectionPlayers::operator[](int32_t direction) const {
  Make(direction);
  return players_[direction];
}

Handle<Animation>* DirectionPlayers::begin() {
  for (int32_t d = 0; d < kCount; ++d) Make(d);
  return players_;
}

const Handle<Animation>* DirectionPlayers::begin() const {
  for (int32_t d = 0; d < kCount; ++d) Make(d);
  return players_;
}

void DirectionPlayers::Clear() {
  for (int32_t d = 0; d < kCount; ++d) {
    players_[d] = nullptr;
    pictures_[d] = nullptr;
    flips_[d] = pending_[d] = 0;
  }
  frameTime = -1.0f;
  onePlayer_ = false;
}

void DirectionPlayers::SetPicture(int32_t direction, const SecondRef<SpriteAnimation>& picture, uint8_t flipX) {
  players_[direction] = nullptr;
  pictures_[direction] = picture;
  flips_[direction] = flipX;
  pending_[direction] = 1;
  onePlayer_ = false;
}

void DirectionPlayers::SetOnePicture(const SecondRef<SpriteAnimation>& picture) {
  for (int32_t d = 0; d < kCount; ++d) SetPicture(d, picture, 0);
  onePlayer_ = true;
}

// ---- The set.

OrientedAnimation::OrientedAnimation() { ResetToEightEmpty(); }

Handle<OrientedAnimation> OrientedAnimation::Create() { return ::Create<OrientedAnimation>(); }

Handle<OrientedAnimation> OrientedAnimation::CreateFromFolder(const String& base) {
  Handle<OrientedAnimation> set = Create();
  set->Load(base);
  return set;
}

Handle<OrientedAnimation> OrientedAnimation::CreateActionSet() { return CreateFromFolder("Data\\Images\\skarnd\\action"); }

void OrientedAnimation::ResetToEightEmpty() { entries.Clear(); }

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
  if (!any) ThrowGameError("%s", (String("no direction of the animation set \"") + base + "\" is drawn").CStr());
  for (int32_t i = 0; i < 5; ++i) entries.SetPicture(i, sprites[i], 0);
  for (int32_t i = 0; i < 3; ++i) entries.SetPicture(5 + i, sprites[kMirrorOf[i]], 1);
}

// Both touch only the players made so far: one made later starts reset, at the set's frame time.
void OrientedAnimation::Reset() {
  for (int32_t d = 0; d < kDirectionCount; ++d) {
    if (const Handle<Animation>& entry = entries.Made(d)) entry->Reset();
  }
  clock = 0.0f;
}

void OrientedAnimation::SetFrameTime(float seconds) {
  entries.frameTime = seconds;
  for (int32_t d = 0; d < kDirectionCount; ++d) {
    if (const Handle<Animation>& entry = entries.Made(d)) entry->frameTime = seconds;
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
