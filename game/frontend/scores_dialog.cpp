/*
 * Shows a modal ranking of the player profiles by experience in one game mode. The constructor
 * makes the title, arrows, OK and a fixed set of row labels once, and from then on they are only
 * given new text, places and states. The arrows and the constructor go through SetMode, which
 * records the mode, switches titles and arrows and has FillList sort the profiles and rewrite the
 * rows. PlaceRow is shared by construction and refilling, so both lay the rows out alike. The mode
 * field is the state that ties the arrows, titles and rows together.
 */
#include "game/frontend/scores_dialog.h"

#include "engine/platform/sys_keys.h"
#include "game/app/game.h"
#include "presentation/resource_caches.h"
#include "runtime/method_callback.h"

namespace Game {

namespace {

constexpr const char* kTextField = "data\\images\\gui\\dialog_window\\text_field_";
// Indexed by the mode number, so the order has to match the GameMode values: 0 relax, 1 normal, 2
// hardcore.
constexpr const char* kModeKeys[kGameModeCount] = {"mode relax", "mode normal", "mode hardcore"};

constexpr float kHeaderTop = 20.0f;
constexpr float kModeTitleTop = 85.0f;
constexpr float kArrowInset = 75.0f;
constexpr float kArrowTop = 80.0f;
constexpr float kOkTop = 430.0f;
constexpr float kRowInset = 15.0f;     // the columns from the list's sides
constexpr float kFirstRowTop = 15.0f;  // the first row from the list's top

float Rounded(float v) { return static_cast<float>(NearestPixel(v)); }

WString Text(const char* key) { return gGame->stringsInfo.GetText(key); }

// The mode a dialog opens on: the current profile's, normal without one or for a mode out of range.
int32_t StartingMode() {
  const Handle<Player> player = gGame->currentPlayer;
  const int32_t mode = player ? static_cast<int32_t>(player->selectedMode) : 1;
  return mode >= 0 && mode < kGameModeCount ? mode : 1;
}

}  // namespace

float ScoresDialog::CentredLeft(float width) { return Rounded((kRect.width - width) / 2.0f); }

Handle<Button> ScoresDialog::MakeSideButton(uint8_t toggle, uint8_t flipX) {
  return ::Create<Button>(String(kSideButtonFolder), toggle, flipX);
}

ScoresDialog::ScoresDialog() {
  field = FieldFrame::Load(kTextField);

  SetPosition({kRect.x, kRect.y});  // centred: 229.5 and 141.5, halves down
  width = kRect.width;
  height = kRect.height;
  // Has to be set before the row loop below, because PlaceRow measures from it.
  listRect = kListRect;

  headerLabel = AddDialogTitle(*this, Text("scores header"), kHeaderTop);

  const ResourceRef<BitmapFont> titleFont = GetFont(kMenuCaptionFont);
  for (int32_t m = 0; m < kGameModeCount; ++m) {
    modeLabels[m] = Children.Add(Label::CreateWithFont(Text(kModeKeys[m]), titleFont, kMenuCaptionColor));
    modeLabels[m]->SetPosition({CentredLeft(modeLabels[m]->width), kModeTitleTop});
  }

  okButton = Children.Add(CreateDialogButton());
  okButton->Caption = Text("button ok");
  // Rounds before halving, unlike CentredLeft, so a half pixel can remain: a 200 wide button gives
  // 365 * 0.5 = 182.5.
  okButton->SetPosition({Rounded(width - okButton->width) * 0.5f, kOkTop});
  okButton->OnClick = MethodCallback::Bind(selfIndex, &ScoresDialog::OnOkButton);

  previousButton = Children.Add(Button::MakeFromTemplate(String(kSideButtonFolder)));
  previousButton->SetPosition({kArrowInset, kArrowTop});
  previousButton->OnClick = MethodCallback::Bind(selfIndex, &ScoresDialog::OnPreviousMode);

  nextButton = Children.Add(MakeSideButton(0, 1));
  nextButton->SetPosition({Rounded(width - kArrowInset - nextButton->width), kArrowTop});
  nextButton->OnClick = MethodCallback::Bind(selfIndex, &ScoresDialog::OnNextMode);

  // Makes room for empty handles; the loop below must fill every one, since PlaceRow and FillList
  // dereference them unchecked.
  nameLabels.ResizeZeroed(kRowCount);
  scoreLabels.ResizeZeroed(kRowCount);
  float offset = kFirstRowTop;
  for (int32_t i = 0; i < kRowCount; ++i) {
    nameLabels[i] = Children.Add(Label::MakeFromWideText(u"-"));
    scoreLabels[i] = Children.Add(Label::MakeFromWideText(u"-"));
    PlaceRow(i, offset);
  }

  // Comes after all the children are made: SetMode writes to the titles and both arrows, and its
  // FillList to the row labels.
  SetMode(StartingMode());
  isModal = 1;
}

// The offset is taken by reference so that a loop can chain rows: starting at 15 with labels 20
// and 22 high, the next row gets 37. The score's x depends on its width, so its text must be set
// before the call.
void ScoresDialog::PlaceRow(int32_t i, float& offset) {
  Label& name = *nameLabels[i];
  Label& score = *scoreLabels[i];
  name.SetPosition({listRect.x + kRowInset, listRect.y + offset});
  score.SetPosition({listRect.x + listRect.width - score.width - kRowInset, listRect.y + offset});
  offset += name.height > score.height ? name.height : score.height;
}

// The arrow handlers pass mode + 1 or mode - 1 unchecked; the range test here keeps a step past
// either end from changing the mode.
void ScoresDialog::SetMode(int32_t m) {
  if (m >= 0 && m < kGameModeCount) {
    mode = m;
    for (int32_t t = 0; t < kGameModeCount; ++t) {
      Label& title = *modeLabels[t];
      title.FadeTime = 0.0f;  // at once
      title.TextShown = t == m ? 1 : 0;
      title.Alpha = t == m ? 1.0f : 0.0f;
    }
    previousButton->Enabled = m > 0 ? 1 : 0;
    nextButton->Enabled = m < kGameModeCount - 1 ? 1 : 0;
  }
  FillList();
}

void ScoresDialog::FillList() {
  Array<Handle<Player>> ranked;
  ranked.SetGrowStep(16);
  // Sorts a separate array of handles, so the game's own profile order stays as it is.
  for (const Handle<Player>& player : gGame->players) ranked.Append(player);
  const int32_t n = ranked.Count();
  const bool known = mode >= 0 && mode < kGameModeCount;
  if (n > 0 && known) {
    // Most experience first; compared as integers, so that no two different amounts tie.
    ranked.QuickSort(0, n - 1, [m = mode](const Handle<Player>& a, const Handle<Player>& b) {
      // A positive result puts b first: with ea = 50 and eb = 80 it is 1, so the 80 ranks higher.
      const int32_t ea = a->stats.At(m)->experiencePoints, eb = b->stats.At(m)->experiencePoints;
      return eb > ea ? 1 : eb < ea ? -1 : 0;
    });
  }
  float offset = kFirstRowTop;
  for (int32_t i = 0; i < kRowCount; ++i) {
    // With 3 profiles rows 0 to 2 are filled and 3 to 9 get dashes; with 12 the two lowest are
    // left out. An unknown mode gives dashes throughout, and stats is never asked for it.
    if (i < n && known) {
      nameLabels[i]->SetText(ranked[i]->name, -1);
      scoreLabels[i]->SetText(WString::FromInt(ranked[i]->stats.At(mode)->experiencePoints), -1);
    } else {
      nameLabels[i]->SetText(WString(u"-"), -1);
      scoreLabels[i]->SetText(WString(u"-"), -1);
    }
    // Placed again after the new texts, as a score of another width needs another x to stay
    // right-aligned: 40 wide, it starts at 50 + 475 - 40 - 15 = 470.
    PlaceRow(i, offset);
  }
}

void ScoresDialog::OnNextMode(Handle<Button>) { SetMode(mode + 1); }

void ScoresDialog::OnPreviousMode(Handle<Button>) { SetMode(mode - 1); }

void ScoresDialog::OnOkButton(Handle<Button> button) {
  if (button && button->Enabled) Hide();
}

void ScoresDialog::OnKeyDown(int32_t key, int32_t) {
  if ((key == vk::kReturn || key == vk::kEscape) && okButton->Enabled) Hide();
}

void ScoresDialog::DrawUnderChildren(QuadBatcher& batcher) {
  // listRect is relative to the dialog, so the dialog's position is added: at (229, 141) the field
  // is drawn at (279, 276).
  field.Draw(batcher, {x + listRect.x, y + listRect.y, listRect.width, listRect.height});
}

}  // namespace Game
