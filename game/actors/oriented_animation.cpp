/*
 * Keeps a walker's eight directional animations in step with one clock and puts off making each
 * player until it is needed. SetViews resolves the pictures and hands them to
 * DirectionPlayers::SetPictures, which only records them; Make turns them into players later,
 * reached through Ready or through reading an entry. Advance chooses the direction and steps its
 * player, and Draw and HasJustReachedFrame then work on that same direction.
 */
#include "game/actors/oriented_animation.h"

#include "presentation/resource_caches.h"
#include "runtime/color.h"
#include "runtime/error.h"

namespace Game {

namespace {

// The order must match the values of Direction, which index this table in SetViews's error text.
constexpr const char* kDirectionNames[kDirectionCount] = {"n", "ne", "e", "se", "s", "sw", "w", "nw"};

}  // namespace

// ---- The players.

void DirectionPlayers::Make(int32_t direction) const {
  if (!pending_[direction]) return;
  // The group's first direction supplies picture and mirroring for all its members. In a set
  // showing one view all round, Make(5) builds from entry 0 and fills all eight.
  const int32_t first = sharedWith_[direction];
  Handle<Animation> player = Animation::MakeForSprite(pictures_[first], flips_[first]);  // a missing picture: a player of none
  if (frameTime >= 0.0f) player->frameTime = frameTime;
  for (int32_t d = 0; d < kCount; ++d) {
    // The whole group is settled at once. The loop releases the first direction's picture too, so
    // a member left pending would later find none to build from.
    if (!pending_[d] || sharedWith_[d] != first) continue;
    players_[d] = player;
    pictures_[d] = nullptr;
    pending_[d] = 0;
  }
}

Animation* DirectionPlayers::Ready(int32_t direction) const {
  // The table matters only while the player is still to be made; a player that exists goes on
  // being drawn when the table is full.
  if (pending_[direction]) {
    if (HandleTable::IsFull()) {
      if (!leftOut_) LogLeftOut("a picture of an animation set", HandleTable::FullError());
      leftOut_ = 1;
      return nullptr;
    }
    // Clearing the flag lets a later shortage be logged again.
    leftOut_ = 0;
  }
  Make(direction);
  return players_[direction].Get();
}

Handle<Animation>& DirectionPlayers::operator[](int32_t direction) {
  // Making the player before handing out the reference keeps a later Make from overwriting a
  // handle the caller assigns. The direction must be 0..7; it is not checked here.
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
    // With nothing pending, Make does nothing and the entries stay empty handles.
    flips_[d] = pending_[d] = 0;
    sharedWith_[d] = d;
  }
  leftOut_ = 0;
  // The frame time is forgotten as well, so SetFrameTime has to follow SetViews or Load to have
  // effect.
  frameTime = -1.0f;
}

void DirectionPlayers::SetPictures(const SecondRef<SpriteAnimation> (&pictures)[kCount],
                                   const uint8_t (&flipX)[kCount]) {
  for (int32_t d = 0; d < kCount; ++d) {
    players_[d] = nullptr;
    pictures_[d] = pictures[d];
    flips_[d] = flipX[d];
    // A direction without a picture is pending too and stays its own group, so it gets a separate
    // player.
    pending_[d] = 1;
    sharedWith_[d] = d;
    if (!pictures[d]) continue;
    for (int32_t earlier = 0; earlier < d; ++earlier) {
      // The search stops at the earliest match, which is always its own group's first, so
      // sharedWith_ never forms a chain and Make needs a single lookup.
      if (pictures[earlier] == pictures[d] && flipX[earlier] == flipX[d]) {
        sharedWith_[d] = earlier;
        break;
      }
    }
  }
}

// ---- The set.

OrientedAnimation::OrientedAnimation() { ResetToEightEmpty(); }

Handle<OrientedAnimation> OrientedAnimation::Create() { return ::Create<OrientedAnimation>(); }

Handle<OrientedAnimation> OrientedAnimation::CreateFromViews(const String& base, const DirectionViews& views,
                                                             MissingView missing) {
  Handle<OrientedAnimation> set = Create();
  set->SetViews(base, views, missing);
  return set;
}

Handle<OrientedAnimation> OrientedAnimation::CreateFromFolder(const String& base) {
  Handle<OrientedAnimation> set = Create();
  set->Load(base);
  return set;
}

Handle<OrientedAnimation> OrientedAnimation::CreateActionSet() { return CreateFromFolder("Data\\Images\\skarnd\\action"); }

void OrientedAnimation::ResetToEightEmpty() { entries.Clear(); }

void OrientedAnimation::SetViews(const String& base, const DirectionViews& views, MissingView missing) {
  // Emptying the set first, and filling it only after the last check, means that a throw in
  // between leaves it empty and not half replaced.
  ResetToEightEmpty();
  clock = 0.0f;
  direction = static_cast<int32_t>(Direction::S);
  String folder = base;
  // The empty test comes first so that the last character is never read from an empty string. A
  // base ending in a backslash is left as it is.
  if (folder.IsEmpty() || folder[folder.Length() - 1] != '\\') folder.AppendChar('\\');
  SecondRef<SpriteAnimation> pictures[kDirectionCount];
  uint8_t flips[kDirectionCount]{};
  bool any = false;
  for (int32_t d = 0; d < kDirectionCount; ++d) {
    const DirectionView& view = views.views[d];
    if (!view.picture && missing == MissingView::Refused) {
      ThrowGameError("the animation set \"%s\" has no view facing %s", base.CStr(), kDirectionNames[d]);
    }
    const String name = folder + (view.picture ? view.picture : "");
    if (view.picture) pictures[d] = FindSpriteAnimation(name);
    // Refused: the animation's own error, naming the picture.
    if (!pictures[d] && missing == MissingView::Refused) Animation::Make(name);
    flips[d] = view.mirrored;
    any = any || pictures[d];
  }
  if (!any) ThrowGameError("%s", (String("no direction of the animation set \"") + base + "\" is drawn").CStr());
  entries.SetPictures(pictures, flips);
}

void OrientedAnimation::Load(const String& base) { SetViews(base, kFiveDrawnViews, MissingView::DrawsNothing); }

// Both touch only the players made so far: one made later starts reset, at the set's frame time.
void OrientedAnimation::Reset() {
  for (int32_t d = 0; d < kDirectionCount; ++d) {
    // Made does not build anything, so a reset spends no handles. A player shared by several
    // directions is reset more than once, with the same result.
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
  // The range is checked here because Ready indexes its arrays without a check.
  if (direction < 0 || direction >= kDirectionCount) {
    ThrowGameError("animation set: direction %d is outside 0..7", direction);
  }
  return entries.Ready(direction);
}

void OrientedAnimation::Advance(int32_t newDirection, float dt) {
  direction = newDirection;
  Animation* entry = Shown();
  const float start = clock;
  // The clock runs on even when no player could be made, so the animation joins at the right phase
  // once one exists.
  clock += dt;
  if (!entry) return;
  // The player may have been idle while another direction was shown, so it first takes the shared
  // time. With the clock at 0.5 and dt 0.1 it steps from 0.5, and the clock stands at 0.6.
  entry->elapsedTime = start;
  entry->Update(dt);
}

bool OrientedAnimation::HasJustReachedFrame(int32_t frame) const {
  const Animation* entry = Shown();
  // The answer compares the player's last two frames, so it belongs to the latest step and should
  // be asked after Advance, before the next one.
  return entry && entry->currentFrame == frame && entry->previousFrame != frame;
}

void OrientedAnimation::Draw(QuadBatcher& batcher, Point point, const GameObject* /*object*/) const {
  if (Animation* entry = Shown()) entry->Draw(batcher, point, Color{255, 255, 255, 255});
}

}  // namespace Game
