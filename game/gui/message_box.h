#pragma once
// Game::MessageBox: a modal yes/no question, the confirmation of leaving the game, restarting or
// leaving a level and deleting a profile. A 400 x 200 dialog centred on the 1024 x 768 view: the
// text in "Data\Fonts\condara18bold.font", black, wrapped at 320 pixels and centred at y 50, and
// the standard dialog buttons "button yes" (x 40) and "button no" (right edge at 360), their bottoms
// at y 180. A text too long to end 10 pixels above the buttons makes the box taller by what it
// lacks, the buttons 20 above its bottom, the box still centred, up to the view's height less 20
// above and below for its frame; what does not fit even then is cut after the last line that does,
// with "...".
//
//   Handle<Game::MessageBox> box = Game::MessageBox::Create(gGame->stringsInfo.GetText("message accept exit"));
//   box->YesCallback = MethodCallback::Bind(selfIndex, &MainMenu::OnExitConfirmed);
//   box->layer = 800;
//   screen->AddObject(box);
//   box->Show();                               // modal: it takes the focus and every press
//
// Yes, No, Enter (yes) or Escape (no) call the bound callback with the pressed button's handle and
// then hide the box; an unbound callback is skipped, a disabled button does nothing. Once the box
// is closed and faded out (Appear 0) it asks its screen to drop it (removeRequested), also when it
// was never shown.

#include <cstdint>

#include "game/gui/button.h"
#include "game/gui/dialog.h"
#include "game/gui/label.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "runtime/string.h"

namespace Game {

inline constexpr const char* kMessageFont = "Data\\Fonts\\condara18bold.font";

class MessageBox : public Dialog {
 public:
  explicit MessageBox(const WString& text);
  ~MessageBox() override = default;

  static Handle<MessageBox> Create(const WString& text) { return ::Create<MessageBox>(text); }

  void OnYes(Handle<Button> button);
  void OnNo(Handle<Button> button);
  void OnKeyDown(int32_t key, int32_t flags) override;
  void Update(float dt) override;

  Handle<Button> YesButton{};
  Handle<Button> NoButton{};
  Handle<Label> TextLabel{};
  WString Text{};
  MethodCallback YesCallback{};  // called with the yes button
  MethodCallback NoCallback{};   // called with the no button

 private:
  void Answer(const Handle<Button>& button, const MethodCallback& callback);
  // The box's height for a long text (see the header comment).
  void FitText();
};

}  // namespace Game
