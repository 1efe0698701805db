#include "game/gui/message_box.h"

#include <algorithm>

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
constexpr float kTextGap = 10.0f;                            // at least, between the text and the buttons
constexpr float kBottomMargin = kBox.height - kButtonsBottom;  // under the buttons
constexpr float kViewHeight = 768.0f;
constexpr float kViewMargin = 20.0f;  // above and below a box of the view's height, for its frame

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
  FitText();
  isModal = 1;
}

void MessageBox::FitText() {
  const float buttons = std::max(YesButton->height, NoButton->height);
  const float room = kButtonsBottom - buttons - kTextGap - kTextTop;  // for the text in a box of the usual height
  if (TextLabel->height <= room) return;
  // Taller by what the text needs, up to the view's height; a text that does not fit even then
  // keeps the lines that do, the last one ending in "...".
  const float tallest = kViewHeight - 2.0f * kViewMargin;
  const float most = tallest - kTextTop - kTextGap - buttons - kBottomMargin;
  if (TextLabel->height > most) {
    const int32_t lineHeight = TextLabel->Font ? TextLabel->Font->maxGlyphHeight : 0;
    if (lineHeight > 0) TextLabel->SetTextWithin(Text, kTextWidth, static_cast<int32_t>(most) / lineHeight);
  }
  height = Rounded(kBox.height + std::max(TextLabel->height - room, 0.0f));
  height = std::min(height, tallest);
  y = Rounded((kViewHeight - height) * 0.5f);
  TextLabel->SetPosition({Rounded((width - TextLabel->width) * 0.5f), kTextTop});
  for (Button* button : {YesButton.Get(), NoButton.Get()}) button->y = Rounded(height - kBottomMargin - button->height);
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
