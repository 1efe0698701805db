#pragma once
// The info icons: small pictures that float over objects on a level and fade in and out (the
// work and resource marks over map objects, the melting mark over a frozen building, the time
// panel's stars). An icon is a plain game object on the level screen, bound to a target object to
// which it hands every pointer event it gets, unchanged, so that clicking the icon is clicking the
// object (an icon with PassesHover clear keeps the hover, enter and leave to itself):
//
//   Handle<Game::InfoIcon> mark = Game::InfoIcon::FromImage("data\\images\\gui\\icons\\load");
//   mark->Target = self;                 // counted; dropped when the icon leaves its screen
//   mark->SetPosition({x, y - 40});
//   screen->AddObject(mark);
//   mark->Show(0.5f);                    // fades in at 3 per second after half a second
//
// Show and Hide. Show on a shown icon and Hide on a hidden one change nothing (a pending delay is
// not restarted). Show restarts the picture's animation. With a delay d >= 0 the alpha starts
// moving once d seconds of updates have passed, at 3 per second; a negative delay sets the alpha
// at once (1 or 0) and nothing fades.
//
// Update: the icon can be hit and highlighted (acceptsInput, highlightsOnHover) only while it is
// shown and bound; the delay, the fade, then the picture's play time advance. Draw: the picture's
// frame at the nearest whole pixel of (x, y) (halves down), in white at the icon's alpha; nothing
// while the batcher draws into a render target. An icon has a default template of its own, so the
// screen sorts and hit-tests it like a placed object.
//
// An icon without a picture (none of the game's, but the Part leaves it open) skips the picture's
// steps: its update and its show leave no picture to advance or restart, and it draws nothing.
//
// Game::AnimatedInfoIcon pops: Progress runs 0..1 in one second toward Shown, and the icon is drawn
// scaled about its centre by the appear curve (while shown) or the disappear curve (while hidden)
// at Progress, times Scale. Game::MeltingIcon pulses: while shown its Phase grows by
// (3 x Intensity + 1) radians per second (reset whenever the alpha is 0), and its alpha swings
// between 25 % and 100 % of Alpha at full Intensity.
//
// SetImage of an animation that is not registered throws GameError.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/templates/object_editor.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

inline constexpr const char* kMeltingIconImage = "data\\images\\gui\\icons\\melting_icon";

class InfoIcon : public GameObject {
 public:
  static constexpr float kFadeRate = 3.0f;  // per second

  // Hidden, without a picture.
  InfoIcon();
  // Hidden, with the picture of that animation; GameError when it is not registered.
  explicit InfoIcon(const String& image);
  ~InfoIcon() override = default;

  static Handle<InfoIcon> Create() { return ::Create<InfoIcon>(); }
  static Handle<InfoIcon> FromImage(const String& image) { return ::Create<InfoIcon>(image); }

  // A new picture (hidden again, alpha 0, no delay); the icon takes the picture's box size.
  void SetImage(const String& image);

  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void OnPress(const Point& p, int32_t button) override;
  void OnMove(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void OnHover(const Point& p) override;
  void OnDoubleClick(const Point& p) override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Slots 23 and 24: a delay in seconds, negative for at once.
  virtual void Show(float delay);
  virtual void Hide(float delay);

  Handle<GameObject> Target{};  // the object the icon belongs to; gets its pointer events
  Handle<Animation> Picture{};
  uint8_t Shown{};
  float Alpha{};    // 0..1
  float Delay{};    // seconds to wait before fading; -1 for none
  float Waited{};   // 0..Delay
  uint8_t Fading{};  // the alpha is between 0 and 1
  uint8_t PassesHover = 1;  // hands hover, enter and leave on to its target; presses always go

 protected:
  // The picture in white at `alpha` at the nearest whole pixel of (x, y); nothing without one.
  void DrawPicture(QuadBatcher& batcher, float alpha);

 private:
  // Shown = shown; the fade after `delay` seconds, or the alpha at once for a negative delay.
  void StartFade(uint8_t shown, float delay);

  ObjectEditor ownTemplate_{};  // the default template the icon is sorted and hit by
};

class AnimatedInfoIcon : public InfoIcon {
 public:
  explicit AnimatedInfoIcon(const String& image) : InfoIcon(image) {}
  ~AnimatedInfoIcon() override = default;

  static Handle<AnimatedInfoIcon> FromImage(const String& image) { return ::Create<AnimatedInfoIcon>(image); }

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  float Scale = 1.0f;
  float Progress{};  // 0..1, one second either way
};

class MeltingIcon : public InfoIcon {
 public:
  MeltingIcon() : InfoIcon(String(kMeltingIconImage)) {}
  ~MeltingIcon() override = default;

  static Handle<MeltingIcon> Create() { return ::Create<MeltingIcon>(); }

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  float Phase{};      // radians of the pulse
  float Intensity{};  // 0..1, set by the frozen building
};

// The icons over map objects, hidden: "data\images\gui\yes" (ordered work waits for its workers)
// and "data\images\gui\no" (a refused click).
Handle<InfoIcon> CreateYesIcon();
Handle<InfoIcon> CreateNoIcon();

}  // namespace Game
