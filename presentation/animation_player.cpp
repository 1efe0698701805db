/*
 * Plays a shared sprite animation for one owner by deriving the frame from the elapsed time.
 * Update and the draws both go through ComputeFrame, so fields written directly by the owner take
 * effect at the next draw. A player made from a metadata record also takes its sprite and draw
 * offset from that record, and SyncWithMetadata has to be called for it to notice a changed path.
 */
#include "presentation/animation_player.h"

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

namespace {

String NotFoundText(const String& name) { return String("no animation named \"") + name + "\" is registered"; }

}  // namespace

Animation::Animation(const String& name, uint8_t flip) { InitByName(name, flip); }

Animation::Animation(const SecondRef<SpriteAnimation>& sprite, uint8_t flipHorizontally, uint8_t flipVertically) {
  Init(sprite, flipHorizontally, flipVertically);
}

// Keeps the bare pointer, so the record must outlive the player. With seenStamp at 0, a record
// with any other stamp is looked up at once.
Animation::Animation(const MetadataNative::Animation* record) : metadata(record) {
  seenStamp = 0;
  SyncWithMetadata();
  ResetPlayState(0, 0);
}

// Stops following a record, which also ends its draw offset. An unknown name throws after that,
// with the former sprite and play state still in place.
void Animation::InitByName(const String& name, uint8_t flip) {
  metadata = nullptr;
  SecondRef<SpriteAnimation> found = FindSpriteAnimation(name);
  if (!found) ThrowGameError("%s", NotFoundText(name).CStr());
  spriteAnimation = found;
  ResetPlayState(flip, 0);
}

void Animation::Init(const SecondRef<SpriteAnimation>& sprite, uint8_t flipHorizontally, uint8_t flipVertically) {
  metadata = nullptr;
  spriteAnimation = sprite;
  ResetPlayState(flipHorizontally, flipVertically);
}

// Starts at ten frames per second, looping forward without a limit.
void Animation::ResetPlayState(uint8_t flipHorizontally, uint8_t flipVertically) {
  flipX = flipHorizontally;
  flipY = flipVertically;
  elapsedTime = 0.0f;
  frameTime = 0.1f;
  currentFrame = previousFrame = cycleIndex = 0;
  repeatCount = -1;
  playMode = 0;
}

void Animation::Reset() {
  elapsedTime = 0.0f;
  currentFrame = previousFrame = cycleIndex = 0;
}

void Animation::SyncWithMetadata() {
  if (!metadata || static_cast<int32_t>(metadata->node.stamp) == seenStamp) return;
  spriteAnimation = FindSpriteAnimation(metadata->Path);
  // Stored even when the lookup fails, so a missing path is logged once per change of the record
  // and not at every call.
  seenStamp = static_cast<int32_t>(metadata->node.stamp);
  if (!spriteAnimation && !metadata->Path.IsEmpty()) {
    kqLog("animations", "%s; nothing is drawn", NotFoundText(metadata->Path).CStr());
  }
}

// With 4 frames, mode 1 shows 0 1 2 3, mode 2 shows 3 2 1 0, mode 3 shows 0 1 2 3 2 1 and mode 4
// shows 1 2 3 2 1 0.
void Animation::ComputeFrame() {
  if (!spriteAnimation) return;
  const int64_t n = spriteAnimation->FrameCount();
  if (n == 0) return;  // nothing to show
  int32_t mode = playMode == 0 ? 1 : playMode;
  int64_t length = n;
  if (n <= 1) {
    // A single frame is forced to forward play, since the ping-pong length 2 * 1 - 2 would be 0
    // and is divided by below.
    mode = 1;
  } else if (mode == 3 || mode == 4) {
    length = 2 * n - 2;
  }
  // Whole frames elapsed; a frame time of 0 (or a time beyond counting) shows the first frame.
  int64_t t = frameTime > 0.0f ? TruncToInt32(elapsedTime / frameTime) : 0;
  if (t < 0) t = 0;
  // Holds the last step of the last cycle: 4 frames played forward twice stop at t = 7, which is
  // cycle 1, frame 3. The product is taken in 64 bits.
  if (repeatCount >= 1 && t >= length * repeatCount) t = length * repeatCount - 1;
  cycleIndex = static_cast<int32_t>(t / length);
  // An unknown mode keeps the current frame, though the cycle index has moved.
  if (mode < 1 || mode > 4) return;
  const int64_t p = t % length;
  int64_t frame = p;
  if (mode == 2) {
    frame = length - 1 - p;
  } else if (mode == 3) {
    frame = p < n ? p : 2 * n - 2 - p;
  } else if (mode == 4) {
    const int64_t q = length - 1 - p;
    frame = q < n ? q : 2 * n - 2 - q;
  }
  currentFrame = static_cast<int32_t>(frame);
}

// Recognises the wrap by the pair of frames on either side of it, so both must come up in
// consecutive updates. With 4 frames the pair is 3 to 0 forward, 0 to 3 in mode 2, 1 to 0 in mode
// 3 and 0 to 1 in mode 4.
bool Animation::IsFinished() const {
  if (!spriteAnimation) return false;
  const int32_t n = spriteAnimation->FrameCount();
  switch (playMode) {
    case 2: return currentFrame == n - 1 && previousFrame == 0;
    case 3: return currentFrame == 0 && previousFrame == 1;
    case 4: return currentFrame == 1 && previousFrame == 0;
    default: return currentFrame == 0 && previousFrame == n - 1;
  }
}

Point Animation::DrawOffset() const {
  if (!metadata) return {};
  return {static_cast<float>(metadata->Offset.x), static_cast<float>(metadata->Offset.y)};
}

void Animation::Draw(QuadBatcher& batcher, Point position, Color colour) {
  ComputeFrame();
  if (!spriteAnimation) return;
  const Point offset = DrawOffset();
  spriteAnimation->DrawFrame(batcher, currentFrame, position.x + offset.x, position.y + offset.y, flipX, flipY, colour);
}

void Animation::DrawTaller(QuadBatcher& batcher, Point position, float extra, Color colour) {
  ComputeFrame();
  if (!spriteAnimation) return;
  const Point offset = DrawOffset();
  spriteAnimation->DrawFrameTaller(batcher, currentFrame, position.x + offset.x, position.y + offset.y, extra, colour);
}

void Animation::DrawRotated(QuadBatcher& batcher, float x, float y, float width, float height, float angle, Point pivot,
                            Color colour) {
  ComputeFrame();
  if (!spriteAnimation) return;
  // The offset moves the whole rectangle, and the pivot moves with it, being a fraction of it.
  const Point offset = DrawOffset();
  spriteAnimation->DrawFrameRotated(batcher, currentFrame, x + offset.x, y + offset.y, width, height, flipX, flipY,
                                    angle, pivot, colour);
}

void InstallAnimationFollower() {
  Metadata::gAnimationFollower.create = [](const MetadataNative::Animation& record) {
    return Animation::MakeFromMetadata(&record);
  };
  // The record argument is not needed, as the player holds its own pointer from creation.
  Metadata::gAnimationFollower.follow = [](const Handle<Animation>& animation, const MetadataNative::Animation&) {
    animation->SyncWithMetadata();
  };
}

}  // namespace Game
