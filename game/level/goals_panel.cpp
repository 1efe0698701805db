/*
 * Counts the level's goals, chooses which of them are listed along the bottom band and lays out
 * the summary line in front of them. Init fills `items` with one item per goal kind, SortGoals
 * puts them in display order, and `kindIndex` keeps leading from a kind to its item across that
 * reordering. Update does the deciding: it writes the counts, the `shown` flags, the level's
 * `won`, the summary layout and the items' targets, while Draw only reads the results.
 */
#include "game/level/goals_panel.h"

#include <algorithm>
#include <utility>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/video_mode.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/goal_kind_names.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};

}  // namespace

GoalsPanel::GoalsPanel(const Handle<GameScreen>& level, Handle<GameObject> time) { Init(level, std::move(time)); }

void GoalsPanel::Init(const Handle<GameScreen>& level, Handle<GameObject> time) {
  panelImage = Animation::MakeFromCString("data\\images\\gui\\menu_achieve\\panel_jobs");
  experienceBand = Animation::MakeFromCString("data\\images\\gui\\menu_achieve\\experience_band");
  experiencePanel = Animation::MakeFromCString("data\\images\\gui\\menu_achieve\\expirience_panel");
  experienceStar = Animation::MakeFromCString("data\\images\\gui\\menu_achieve\\experience_star");

  const int32_t n = GoalKindNames->Count();
  items.AllocateZeroed(n);
  kindIndex.AllocateZeroed(n);
  for (int32_t i = 0; i < n; ++i) {
    Handle<GoalItem> item = GoalItem::Create(i);
    item->layer = kItemLayer;
    item->key = GoalKindNames->At(i);
    if (level) level->AddObject(item);
    items[i] = std::move(item);
    // Item i is made for kind i, so the index starts as the identity; whatever moves items
    // afterwards must rewrite it, as SortGoals does.
    kindIndex[i] = i;
  }
  openCount = completedCount = 0;
  timePanel = std::move(time);
  // The counts, the listing and `won` hold still while the screen is paused; the items fade on.
  updatesWhilePaused = 0;
}

GoalsPanel* GoalsPanel::OfLevel() {
  Level* level = Level::Played();
  HudServices* hud = level ? level->Hud() : nullptr;
  return hud ? hud->Goals() : nullptr;
}

// The lookup goes through `kindIndex`, because after SortGoals a kind's number need not be its
// place in `items`.
Handle<GoalItem> GoalsPanel::GoalOfKind(int32_t kind) const {
  if (kind < 0 || kind >= kindIndex.Count()) {
    ThrowGameError("goals: no goal kind %d (0..%d)", kind, kindIndex.Count() - 1);
  }
  return items.At(kindIndex[kind]);
}

void GoalsPanel::SortGoals() {
  const int32_t n = items.Count();
  if (n > 0) {
    // Each goal's order read once, not at every comparison (it is a lookup in the level's row).
    struct Entry {
      int32_t order;
      Handle<GoalItem> item;
    };
    Array<Entry> entries;
    for (const Handle<GoalItem>& item : items) entries.Append(Entry{item->Order(), item});
    // Equal order numbers compare as 0, so the comparison itself sets no order between such goals.
    entries.QuickSort(0, n - 1, [](const Entry& a, const Entry& b) {
      return a.order < b.order ? -1 : (a.order > b.order ? 1 : 0);
    });
    for (int32_t i = 0; i < n; ++i) items[i] = entries[i].item;
  }
  // The index is rebuilt from the new order: if the item of kind 7 now stands first, kindIndex[7]
  // becomes 0. The range check keeps a bad kind from writing outside the index.
  for (int32_t i = 0; i < n; ++i) {
    const int32_t kind = items[i]->kind;
    if (kind < 0 || kind >= kindIndex.Count()) ThrowGameError("goals: an item of goal kind %d has no place", kind);
    kindIndex[kind] = i;
  }
  // The zero step must come first, as it chooses the shown items and sets their targets; the long
  // step then carries the items towards them.
  Update(0.0f);
  for (const Handle<GoalItem>& item : items) item->Update(10.0f);
}

WString GoalsPanel::SummaryText() const {
  // Returning here also keeps HeaderText, which throws when no level is played, from being called
  // with nothing to show. With 2 goals completed and 3 open the line ends in "2/5: ".
  if (openCount == 0) return {};
  WString text = Level::HeaderText();
  text += u" | ";
  text += gGame->stringsInfo.GetText("goals summary").View();
  text += u" ";
  text += WString::FromInt(completedCount).View();
  text += u"/";
  text += WString::FromInt(completedCount + openCount).View();
  text += u": ";
  return text;
}

// Only the time panel is handled here, since Init has already put the goal items on the level.
void GoalsPanel::AttachToScreen(Handle<GameScreen> screen) {
  if (screen && timePanel) screen->AddObject(timePanel);
}

void GoalsPanel::DetachFromScreen(Handle<GameScreen> screen) {
  if (screen && timePanel) screen->RemoveObject(timePanel);
}

void GoalsPanel::Update(float dt) {
  Control::Update(dt);
  openCount = completedCount = 0;
  bool allDone = true;
  bool noGoals = true;
  int32_t listed = 0;
  for (const Handle<GoalItem>& item : items) {
    const bool isGoal = item->Target() > 0;
    const bool done = item->IsCompleted();
    if (isGoal) {
      if (done) {
        ++completedCount;
      } else {
        allDone = false;
        ++openCount;
      }
      noGoals = false;
    }
    // A goal still waiting for its prerequisites takes none of the three places: with A to E open
    // and only A held back, B, C and D are shown.
    item->shown = !done && isGoal && listed < kListed && item->PrerequisitesCompleted();
    if (item->shown) ++listed;
  }
  // `noGoals` is needed because `allDone` starts true and stays so on a level without goals. The
  // flag is rewritten at each update, so a goal that reopens clears it.
  if (Level* level = Level::Played()) level->won = allDone && !noGoals;

  // The summary first: the goals start after it.
  const WString text = SummaryText();
  summary = text.IsEmpty() ? Handle<FormattedText>() : FormattedText::Create(text.View(), DefaultFont());
  const float summaryEnd = summary ? kSummaryLeft + static_cast<float>(summary->Width) : 0.0f;
  // A summary 200 wide ends at 212, so the goals keep their 256; one 300 wide ends at 312 and
  // pushes them to 332.
  const float firstX = std::max(kFirstItemX, summaryEnd + kSummaryGap);

  // Each listed item heads from where it stands for its place, anew at every step.
  float place = 0.0f;
  // This pass sets targets counted from 0 and the next adds `firstX` once; restarting from the
  // bare place keeps that shift from piling up step after step. Two items 100 and 80 wide get 0
  // and 140, then 256 and 396 when `firstX` is 256.
  for (const Handle<GoalItem>& item : items) {
    if (!item->shown) continue;
    if (item->position.target != place) item->position.AnimateTo(place);
    place += static_cast<float>(item->text->Width) + kItemGap;
  }
  for (const Handle<GoalItem>& item : items) {
    if (item->shown) item->position.AnimateTo(item->position.target + firstX);
  }
}

bool GoalsPanel::BandRect(QuadRect& into) const {
  const SpriteAnimation* band = panelImage ? panelImage->spriteAnimation.Get() : nullptr;
  if (!band) return false;
  const float side = static_cast<float>(g_wideOffset);
  const float h = band->boxHeight;
  // With a side of 100 and a picture 50 high, the band starts at (-100, 718) and is 1224 wide.
  into = QuadRect{-side, static_cast<float>(kScreenHeight) - h, static_cast<float>(kScreenWidth) + 2.0f * side, h};
  return true;
}

void GoalsPanel::Draw(QuadBatcher& batcher) {
  const float side = static_cast<float>(g_wideOffset);
  // BandRect returns true only with a picture, which is what allows `panelImage` to be used here.
  // The band is drawn before the summary so that the text lies on top.
  if (QuadRect band; BandRect(band)) {
    panelImage->DrawRotated(batcher, band.x, band.y, band.width, band.height, 0.0f, Point{0.0f, 0.0f}, kWhite);
  }
  if (openCount != 0 && summary) batcher.DrawTextLayout(summary, kSummaryLeft - side, GoalItem::kLineY, kWhite);
}

}  // namespace Game
