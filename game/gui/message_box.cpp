#include "game/gui/message_box.h"

#include "engine/app/keys.h"
#include "game/app/game.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr QuadRect kBox{312.0f, 284.0f, 400.0f, 200.0f};
constexpr int32_t kTextWidth = 400 - 80;  // the text wraps 40 pixels inside each side
constexpr float kTextTop = 50.0f;
constexpr float kButtonsBottom = 180.0f;
constexpr float kButtonInset = 40.0f;

float Rounded(float v) { return static_cast<float>(NearestPixel(v)); }

}  // namespace

MessageBox::MessageBox(const WString& text) {
  x = kBox.x;
  y = kBox.y;
  width = kBox.width;
  height = kBox.height;
  Text = text;

  TextLabel = Children.Add(Label::CreateEmpty(GetFont(kMessageFont), Label::kBlack));
  TextLabel->SetText(Text, kTextWidth);
  TextLabel->SetPosition({Rounded((width - TextLabel->width) * 0.5f), kTextTop});

  const auto addButton = [&](const char* captionKey, void (MessageBox::*handler)(Handle<Button>)) {
    const Handle<Button> button = Children.Add(CreateDialogButton());
    button->Caption = DialogText(captionKey);
    button->OnClick = MethodCallback::Bind(selfIndex, handler);
    button->y = Rounded(kButtonsBottom - button->height);
    return button;
  };
  YesButton = addButton("button yes", &MessageBox::OnYes);
  YesButton->x = kButtonInset;
  NoButton = addButton("button no", &MessageBox::OnNo);
  NoButton->x = Rounded(width - kButtonInset - NoButton->width);
  isModal = 1;
}

void MessageBox::Answer(const Handle<Button>& button, const MethodCallback& callback) {
  if (!button || !button->Enabled) return;
  callback.Invoke(HandleView(button));
  Hide();
}

void MessageBox::OnYes(Handle<Button> button) { Answer(button, YesCallback); }

void MessageBox::OnNo(Handle<Button> button) { Answer(button, NoCallback); }

void MessageBox::OnKeyDown(int32_t key, int32_t) {
  if (key == vk::kReturn) OnYes(YesButton);
  if (key == vk::kEscape) OnNo(NoButton);
}

void MessageBox::Update(float dt) {
  Dialog::Update(dt);
  if (!Opened && Appear == 0.0f) removeRequested = 1;
}

}  // namespace Game
