#pragma once
// Game::Animation: one object's player of a shared sprite animation. It keeps the play state of
// one use (play mode, elapsed time, time per frame, mirroring, current and previous frame, cycle
// count, repeat limit) and draws the current frame. Nearly every visible game object owns one or
// more through a Handle<Game::Animation>:
//
//   Handle<Game::Animation> walk = Game::Animation::MakeFromCString("data\\images\\skarnd\\run\\e");
//   walk->playMode = 3;             // ping-pong
//   walk->Update(dt);               // in the owner's step
//   if (walk->IsFinished()) ...     // a cycle has just ended
//   walk->Draw(batcher, {x, y}, Color{255, 255, 255, 255});
//
// The owner advances the animation itself; the draws work the frame out again from the elapsed
// time, so an animation whose time never moves shows its first frame. Play modes: 0 or 1 forward
// loop, 2 reversed loop, 3 ping-pong, 4 reversed ping-pong. A repeat count of 1 or more holds the
// last frame of the last cycle; below 1 the animation runs on. Game code writes the play fields
// directly.
//
// An animation may follow a metadata animation record ("Path", "Offset"): it looks its sprite
// animation up again whenever the record's stamp moves, and draws shifted by the record's offset.

#include <cstdint>

#include "data/metadata/metadata_records.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class Animation final : public BaseClass {
 public:
  // The registered sprite animation of that name; an unknown name throws GameError.
  explicit Animation(const String& name, uint8_t flipX = 0);
  Animation(const SecondRef<SpriteAnimation>& sprite, uint8_t flipX, uint8_t flipY);
  // Follows an animation record (looked up now; an unknown "Path" leaves it without sprite).
  explicit Animation(const MetadataNative::Animation* record);
  ~Animation() override = default;

  static Handle<Animation> Make(const String& name) { return Create<Animation>(name); }
  static Handle<Animation> MakeFromCString(const char* name) { return Create<Animation>(String(name)); }
  static Handle<Animation> CreateWithFlip(const String& name, uint8_t flipX) { return Create<Animation>(name, flipX); }
  static Handle<Animation> MakeForSprite(const SecondRef<SpriteAnimation>& sprite, uint8_t flipX = 0,
                                         uint8_t flipY = 0) {
    return Create<Animation>(sprite, flipX, flipY);
  }
  static Handle<Animation> MakeFromMetadata(const MetadataNative::Animation* record) {
    return Create<Animation>(record);
  }

  void InitByName(const String& name, uint8_t flip);
  void Init(const SecondRef<SpriteAnimation>& sprite, uint8_t flipHorizontally, uint8_t flipVertically);
  // Elapsed time, current and previous frame and cycle index to 0; the rest stays.
  void Reset();
  // Looks the record's "Path" up again when the record changed since the last look.
  void SyncWithMetadata();

  // previous frame = current frame; elapsed time += dt; the frame worked out again.
  void Update(float dt) {
    previousFrame = currentFrame;
    elapsedTime += dt;
    ComputeFrame();
  }
  // The current frame and the cycle index from the elapsed time.
  void ComputeFrame();
  // True in the step in which a cycle has just wrapped.
  bool IsFinished() const;

  // The current frame at a position (plus the record's offset).
  void Draw(QuadBatcher& batcher, Point position, Color colour);
  // The current frame scaled into a rectangle and turned by `angle` radians about the pivot
  // (fractions of the rectangle).
  void DrawRotated(QuadBatcher& batcher, float x, float y, float width, float height, float angle, Point pivot,
                   Color colour);

  // The current frame at a position, unflipped, made `extra` pixels taller by stretching the row
  // above its middle (SpriteAnimation::DrawFrameTaller).
  void DrawTaller(QuadBatcher& batcher, Point position, float extra, Color colour);

  const MetadataNative::Animation* metadata{};
  int32_t playMode{};
  int32_t seenStamp{};
  ResourceRef<SpriteAnimation> spriteAnimation{};
  float elapsedTime{};
  float frameTime{};
  uint8_t flipX{};
  uint8_t flipY{};
  int32_t currentFrame{};
  int32_t previousFrame{};
  int32_t cycleIndex{};
  int32_t repeatCount{};

 private:
  void ResetPlayState(uint8_t flipHorizontally, uint8_t flipVertically);
  Point DrawOffset() const;
};

// Lets the metadata views serve Game::Animation players of their animation records (run by the
// start-up data load).
void InstallAnimationFollower();

}  // namespace Game
