#pragma once
// Game::TutorialItem: one tip of the level's tutorial while it is on screen. It is the base of the
// tip kinds (the HUD tips in tutorial_hud_tips.h; the map object, shop and bonus tips to come).
//
// An item holds a copy of its tip record and an anchor, the object the tip is about. It is never on
// the screen itself: the tutorial manager (tutorial_manager.h) owns it and hands it its update,
// draw and the pointer input it holds. Only its balloon, a pop-up window with a close button, goes
// on the level's screen.
//
// The per-step cycle (StepCycle, which every kind's Update runs after its finish test):
//   - visibility rises by 3 per second while the tip is open and falls by 3 per second once it is
//     closed; "dialogue_open" plays, at the anchor's x, when it first passes 0.25;
//   - the balloon is made once visibility reaches 1 (never while the anchor is empty), follows the
//     anchor every step, fades out once the tip is closed and leaves the screen when its fade is
//     over;
//   - with visibility back at 0 and the tip closed (or, for a tip that is not important, the
//     player's tips switched off) the item is finished: it calls onClosed once.
// A tip that is not important therefore finishes on its first update, unseen and unheard, while the
// player's tips are off.
//
// The balloon holds the tip's text, wrapped so that the block is about 3 : 2 (measured at 200 wide,
// then wrapped at trunc(1.5 x sqrt((h + 100) x 200 / 1.5))), and, while the player's tips are on, a
// "disable tips" check box; ticking it switches the player's tips off and saves "players.xml" at
// once, unticking switches them on and saves again.
//
// Input of the base (the manager's, while the tip is shown): an Info tip closes on any press. A
// press is passed to the anchor when the anchor is the level's hovered object; a release or a double
// click there is passed on first and then closes the tip. Close plays "dialogue_close"; it does not
// call onClosed, the finish test does.
//
// Main thread only.

#include <cstdint>

#include "data/metadata/metadata_records.h"
#include "game/app/game_object.h"
#include "game/gui/button.h"
#include "game/gui/check_box.h"
#include "game/gui/pop_up_window.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "runtime/string.h"

namespace Game {

class GUI;

// A tip's "Type" and "Trigger", by name.
using TutorialTipType = MetadataNative::TipKind;
using TutorialTrigger = MetadataNative::TriggerKind;

// A tip of the level's "Tutorial" list, as the item keeps it.
struct TutorialTipData {
  String text;  // the key of the localised text
  TutorialTipType type{};
  int32_t zoneId{};  // Info and Click: the zone; ShopTab: the tab; ShopItem: the item
  float delay{};     // seconds, once the tip may show
  TutorialTrigger trigger{};
  int32_t triggerValue{};
  bool waitObject{};     // Info and Click: an item even while the zone has no target
  bool waitClickable{};  // wait until the target can be clicked
  bool important{};      // shows even while the player's tips are off
  bool mouseOver{};      // answered by resting the pointer on the target

  static TutorialTipData Of(const MetadataNative::TutorialTip& record);
};

// The played level's HUD; null without one.
GUI* TutorialHud();

class TutorialItem : public GameObject {
 public:
  static constexpr int32_t kLayer = 2;
  static constexpr int32_t kRaisedLayer = 515;         // the HUD tips: above the HUD
  static constexpr int32_t kRaisedPopUpLayer = 517;    // their balloon: above their shade
  static constexpr float kFadeSpeed = 3.0f;            // visibility per second
  static constexpr float kOpenSoundAt = 0.25f;         // visibility
  static constexpr int32_t kMeasureWidth = 200;        // pixels
  static constexpr float kPopUpOffsetY = -60.0f;
  static constexpr float kCreate = -1.0f;              // ShowPopUp's step that makes the balloon

  TutorialItem() { layer = kLayer; }
  ~TutorialItem() override = default;

  // The wrap width of a tip text measured h pixels high at 200 wide.
  static int32_t WrapWidth(int32_t measuredHeight);

  // Own slots.
  // Whether the tip may show now; the kinds test their target.
  virtual bool CanShow() { return true; }
  // Closes the tip: the balloon fades out, "dialogue_close" plays. Nothing when already closed.
  virtual void Close();
  // Fills the balloon (which exists): the text, and the "disable tips" box while tips are on.
  virtual void BuildPopUp();
  // Makes (step kCreate), places and shows the balloon beside the anchor; nothing without anchor.
  virtual void ShowPopUp(float step);
  // Takes the balloon off the level's screen.
  virtual void RemovePopUp();
  // The balloon's close button.
  virtual void OnCloseClicked(Handle<Button> button);
  // The "disable tips" box: tips off while it is ticked, saved at once.
  virtual void OnTipsToggled(Handle<CheckBox> box);
  // The object the level still lets the pointer highlight while the tip is shown: the anchor.
  virtual GameObject* HoverTarget() const { return anchor.Get(); }

  void OnPress(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void OnDoubleClick(const Point& p) override;
  void ReleaseReferences() override;

  // Fields, in order.
  TutorialTipData tip{};
  Handle<GameObject> anchor{};  // empty: the balloon never shows
  Handle<PopUpWindow> popUp{};  // empty until made and again once removed
  uint8_t open = 1;             // the tip is wanted on screen
  uint8_t openSoundPlayed{};
  float visibility{};  // 0..1
  float shownTime{};   // seconds updated; bobs the arrows
  MethodCallback onClosed{};  // (Handle<TutorialItem>) once the item has finished

 protected:
  // The player's tips are on.
  static bool TipsOn();
  // The finish test's condition: closed, or tips off for a tip that is not important.
  virtual bool ShouldEnd() const;
  // The cycle's first step: with visibility 0 and ShouldEnd, the item finishes (open 0, onClosed).
  // True when it did.
  bool FinishIfDone();
  // Finishes at once, whatever the visibility: open 0, the balloon taken off without fading,
  // onClosed.
  void FinishNow();
  // The cycle's other steps: the open sound, the fade, the balloon, the clock.
  void StepCycle(float step);
  // BuildPopUp, then the balloon above the HUD tips' shade.
  void BuildRaisedPopUp();
  // ShowPopUp laid out against `against` (the anchor, or a stand-in of the kind) at offset dy.
  void ShowPopUpNear(float step, const Handle<GameObject>& against, float dy);
  // True when the anchor is the level's hovered object.
  bool AnchorHovered() const;
  // The fade of the kinds' pictures, and the half of it that their shade takes.
  Color Faded(float factor) const;
  Color Shade() const;
};

}  // namespace Game
