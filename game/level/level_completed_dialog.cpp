/*
 * Shows and records the outcome of a won level. Construction does all the lasting work: Init picks
 * the stars, builds the children, then calls SettleResult, so records and unlocks never wait for
 * the animation. Update afterwards runs the show in phases: the drop moves the whole dialog, its
 * end sets `landed` and starts the time panel, and later steps fade in the light and run
 * CountPoints. The star slots are not children, so they are updated, placed and drawn here by
 * hand. Most methods look the level up again through gGame and cope with its absence.
 */
#include "game/level/level_completed_dialog.h"

#include <algorithm>
#include <numbers>
#include <string_view>

#include "engine/platform/sys_keys.h"
#include "engine/sound/sound_lib.h"
#include "game/app/expirience_manager.h"
#include "game/app/game.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/screen_id.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "game/level/level_time.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"

namespace Game {

namespace {

constexpr const char* kCaptionFont = "Data\\Fonts\\condara18bold.font";
constexpr const char* kValueFont = "Data\\Fonts\\arial17.font";
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBlack{0, 0, 0, 255};
constexpr float kCaptionX = 92.0f;   // the field's x + 30
constexpr float kValueRight = 462.0f;  // the field's right edge - 30
constexpr float kTimeRowY = 180.0f;
constexpr float kPointsRowY = 235.0f;
constexpr float kTotalRowY = 290.0f;
constexpr float kTitleY = 15.0f;
constexpr float kSeparatorY = 55.0f;
constexpr float kNextY = 355.0f;
constexpr float kRestartY = 420.0f;
constexpr float kSlotsY = 85.0f;
constexpr float kSlotGap = 20.0f;
constexpr float kDropHeight = 1000.0f;
// Half the level total per second makes the count last about two seconds, whatever the score.
constexpr float kCountRate = 0.5f;  // of the level total per second
constexpr float kLightRate = 3.0f;
constexpr int32_t kLastStoryLevel = 40;
constexpr int32_t kFirstBonusLevel = 41;
constexpr int32_t kChapterLevels = 10;

float Round(float v) { return static_cast<float>(NearestPixel(v)); }
float Trunc(float v) { return static_cast<float>(TruncToInt32(v)); }
// Left offset, inside the dialog, that centres something w wide: w 101 gives (555 - 101) / 2 =
// 227.
float Centred(float w) { return Round((LevelCompletedDialog::kWidth - w) / 2.0f); }

// An empty handle or an animation without a sprite measures 0, so the layout sums still work
// without a picture size.
float SizeOr0(const Handle<Animation>& a, bool wide) {
  const SpriteAnimation* sprite = a ? a->spriteAnimation.Get() : nullptr;
  if (!sprite) return 0.0f;
  return Round(wide ? sprite->boxWidth : sprite->boxHeight);
}

Handle<Label> AddLabel(Dialog& dialog, const WString& text, const char* font, Color colour, float x, float y) {
  const Handle<Label> label = Label::CreateWithFont(text, GetFont(font), colour);
  label->SetPosition({x, y});
  dialog.Children.Add(label);
  return label;
}

// A counter's label: "0" in the font, black.
Handle<Label> CreateCounterLabel(const char* font) { return Label::CreateWithFont(WString(u"0"), GetFont(font), kBlack); }

// For construction only, where a level is a precondition: a missing game or a screen of another
// type throws. The later methods do their own lookup and accept null instead.
Level& TheLevel() {
  Level* level = gGame ? Handle<Level>::DynamicCast(gGame->levelScreen).Get() : nullptr;
  if (!level) ThrowGameError("level completed dialog: no level is being played");
  return *level;
}

// Null when the level has no HUD or the HUD has no timer; both callers have a branch for that.
TimePanelServices* TimePanelOf(Level& level) {
  HudServices* hud = level.Hud();
  return hud ? hud->Timer() : nullptr;
}

}  // namespace

LevelCompletedDialog::LevelCompletedDialog() { Init(TheLevel()); }

void LevelCompletedDialog::Init(Level& level) {
  // Centred on the 1024 view, which a wide display centres in turn: x round(234.5); the drop
  // starts 1000 above y 234 and comes to rest at 134, the middle of the height.
  SetPosition({Round((1024.0f - kWidth) / 2.0f), 234.0f});
  width = kWidth;
  height = kHeight;
  isModal = 1;
  // The stars: the time panel's rule, or the same rule on the level's row without a panel.
  if (TimePanelServices* panel = TimePanelOf(level)) {
    stars = panel->GetStars();
  } else {
    const GameMode mode = CurrentGameMode();
    stars = StarsForTime(mode, level.levelTime, StarLimitsOf(gGame->levelsInfo.At(level.levelIndex), mode));
  }

  separator = Animation::MakeFromCString("data\\images\\gui\\dialog_window\\separator_horizontal");
  fieldCorner = Animation::MakeFromCString("data\\images\\gui\\dialog_window\\text_field_corner");
  fieldBorder = Animation::MakeFromCString("data\\images\\gui\\dialog_window\\text_field_border");
  fieldBackground = Animation::MakeFromCString("data\\images\\gui\\dialog_window\\text_field_background");
  countSound = GetSound("points_count");

  AddDialogTitle(*this, DialogText("level completed header"), kTitleY);
  separatorAt = {Centred(SizeOr0(separator, true)), kSeparatorY};
  for (Handle<LevelCompletedStarSlot>& slot : starSlots) slot = LevelCompletedStarSlot::Create();

  AddLabel(*this, DialogText("level completed time"), kCaptionFont, kBlack, kCaptionX, kTimeRowY);
  const Handle<Label> time = AddLabel(*this, FormatClockTime(level.levelTime), kValueFont, kBlack, 0.0f, kTimeRowY);
  // The width is known only once the label exists, so it is created at x 0 and then moved to end
  // at kValueRight: a width of 60 gives x 402.
  time->x = Round(kValueRight - time->width);

  AddLabel(*this, DialogText("level completed points"), kCaptionFont, kBlack, kCaptionX, kPointsRowY);
  levelPointsLabel = CreateCounterLabel(kValueFont);
  levelPointsLabel->SetPosition({Round(kValueRight - levelPointsLabel->width), kPointsRowY});
  Children.Add(levelPointsLabel);
  levelPointsShown = 0;

  AddLabel(*this, DialogText("level completed points all"), kCaptionFont, kBlack, kCaptionX, kTotalRowY);
  totalPointsLabel = CreateCounterLabel(kValueFont);
  totalPointsLabel->SetPosition({Round(kValueRight - totalPointsLabel->width), kTotalRowY});
  Children.Add(totalPointsLabel);
  const ExpirienceManager& experience = *gGame->experience;
  // The total as it stood without this level's points. Both counters therefore have exactly
  // levelTotal left to climb, which is what lets them finish on the same step.
  totalPointsShown = experience.total - experience.levelTotal;

  restartButton = CreateLargeMenuButton();
  restartButton->Caption = DialogText("level completed restart");
  restartButton->SetPosition({Centred(restartButton->width), kRestartY});
  restartButton->OnClick = MethodCallback::Bind(selfIndex, &LevelCompletedDialog::OnRestart);
  Children.Add(restartButton);
  nextButton = CreateExtraLargeMenuButton();
  nextButton->Caption = DialogText("level completed next");
  nextButton->SetPosition({Centred(nextButton->width), kNextY});
  nextButton->OnClick = MethodCallback::Bind(selfIndex, &LevelCompletedDialog::OnNext);
  Children.Add(nextButton);

  // Must come after `stars` is set, since the experience events and the stored rating depend on
  // it.
  SettleResult(level);

  drop = Particle{};
  drop.x = x;
  // With y at 234 the fall begins at -766. Only the particle is moved up here; the dialog takes
  // over its position in Update.
  drop.y = drop.launchY = y - kDropHeight;
  landed = false;
  LightAlpha = 0.0f;
}

// Experience, the player's record of the level, the unlocks and the save.
void LevelCompletedDialog::SettleResult(Level& level) {
  ExpirienceManager& experience = *gGame->experience;
  // Experience goes in before the record below reads levelTotal, so whatever these events add to
  // it counts towards the best points. One star earns the first event alone.
  experience.AddExperience("event_level_completed");
  if (stars == 3) experience.AddExperience("event_level_brilliant");
  if (stars == 2) experience.AddExperience("event_level_good");

  if (const Handle<Player> player = gGame->currentPlayer) {
    const Handle<LevelStats> record = player->GetLevelStats(level.levelIndex);
    // Each value keeps its own best, so a rating and a time may come from different plays.
    // Replaying a 3-star level for 2 stars leaves the rating at 3.
    record->rating = std::max(record->rating, stars);
    record->points = std::max(record->points, experience.levelTotal);
    record->bestTime = std::min(record->bestTime, level.levelTime);

    const int32_t n = level.levelNumber;
    // A negative rating marks a locked level and 0 an open one without stars. Testing the sign
    // first keeps the stars of a level that was already played.
    const auto unlock = [](const Handle<LevelStats>& stats) {
      if (stats->rating < 0) stats->rating = 0;
    };
    // Level 40 is left out because the following one is a bonus level, which has to be earned by
    // the chapter check below.
    if (n < kLastStoryLevel) unlock(player->GetLevelStats(level.levelIndex + 1));
    if (n <= kLastStoryLevel) {
      // Level 10 gives chapter 0 and level 11 gives chapter 1, whose levels are 11 to 20 and whose
      // bonus level is 42. The check relies on this level's rating having been stored above.
      const int32_t chapter = (n - 1) / kChapterLevels;
      bool allBrilliant = true;
      for (int32_t k = 1; k <= kChapterLevels && allBrilliant; ++k) {
        allBrilliant = player->GetLevelStatsForLevel(chapter * kChapterLevels + k)->rating == 3;
      }
      if (allBrilliant) unlock(player->GetLevelStatsForLevel(kFirstBonusLevel + chapter));
    }
  }
  gGame->SavePlayers();
}

void LevelCompletedDialog::OnKeyDown(int32_t key, int32_t) {
  if (key == vk::kReturn) OnNext({});
}

void LevelCompletedDialog::Show() {
  Dialog::Show();
  // The screen is looked up on each call and not kept, so one that is not a level is simply left
  // alone.
  if (Level* level = gGame ? Handle<Level>::DynamicCast(gGame->levelScreen).Get() : nullptr) level->halted = true;
}

void LevelCompletedDialog::Hide() {
  Dialog::Hide();
  if (Level* level = gGame ? Handle<Level>::DynamicCast(gGame->levelScreen).Get() : nullptr) level->halted = false;
}

void LevelCompletedDialog::ReleaseReferences() {
  // Update and DrawOverChildren test each slot for null, which covers the state after this.
  for (Handle<LevelCompletedStarSlot>& slot : starSlots) slot = nullptr;
}

void LevelCompletedDialog::Update(float dt) {
  Dialog::Update(dt);
  for (const Handle<LevelCompletedStarSlot>& slot : starSlots) {
    if (slot) slot->Update(dt);
  }
  // Tested before the bounce is stepped, so the step that ends the fall only sets `landed`; light
  // and counting begin with the next one.
  if (landed) {
    LightAlpha = std::clamp(LightAlpha + kLightRate * dt, 0.0f, 1.0f);
    CountPoints(dt);
  }
  if (StepBounce(drop, dt, kGravity, kRestY)) {
    SetPosition({Trunc(drop.x), Trunc(drop.y)});
    PlaceSlots();
  } else if (!landed) {
    SetPosition({Trunc(drop.x), Trunc(drop.y)});
    PlaceSlots();
    landed = true;
    StartPanelCount();
  }
}

// Slots use screen coordinates, hence the added x and y, and must be placed again whenever the
// dialog moves. All three must exist, and the first one's width stands for all. With w 100 the row
// is 340 wide and the slots begin 107.5, 227.5 and 347.5 from the dialog's left edge, before
// truncation.
void LevelCompletedDialog::PlaceSlots() {
  const float w = starSlots[0]->width;
  const float row = 3.0f * w + 2.0f * kSlotGap;
  for (int32_t i = 0; i < 3; ++i) {
    starSlots[i]->SetPosition({Trunc((w + kSlotGap) * static_cast<float>(i) + (kWidth - row) / 2.0f + x),
                               Trunc(y + kSlotsY)});
  }
}

// Both counters move by the same share of the level total each step (at least one point), so that
// they end together; the fanfare sounds once when both have ended.
void LevelCompletedDialog::CountPoints(float dt) {
  const ExpirienceManager& experience = *gGame->experience;
  // A total of 6400 and a dt of 1/64 s give 50 points a step, so 128 steps or two seconds. For
  // small totals the product truncates to 0, and the minimum of 1 keeps the count moving.
  const int32_t step = std::max(1, TruncToInt32(static_cast<float>(experience.levelTotal) * dt * kCountRate));
  const auto advance = [&](int32_t& shown, int32_t target, Label& label, float rowY) {
    if (shown >= target) return;
    // The sum is made in 64 bits so that it cannot overflow before being cut to the target.
    shown = static_cast<int32_t>(std::min<int64_t>(int64_t{shown} + step, target));
    // Both counters share one instance, started only when a number really moves; a level total of
    // 0 goes straight to the fanfare.
    if (!countSoundInstance) countSoundInstance = countSound->Play(true);
    label.SetText(WString::FromInt(shown), -1);
    // The text gets wider as digits are added, so the right edge is realigned after each change.
    label.SetPosition({Round(kValueRight - label.width), rowY});
  };
  advance(levelPointsShown, experience.levelTotal, *levelPointsLabel, kPointsRowY);
  advance(totalPointsShown, experience.total, *totalPointsLabel, kTotalRowY);
  if (fanfarePlayed || levelPointsShown < experience.levelTotal || totalPointsShown < experience.total) return;
  if (countSoundInstance && countSoundInstance->sound) sndStop(countSoundInstance->sound);
  countSoundInstance = nullptr;
  GetSound(stars == 3 ? "game_star_3" : stars == 2 ? "game_star_2" : "game_star_1")->Play(false);
  fanfarePlayed = true;
}

// The HUD's time panel counts the time left and sends its stars into the slots.
void LevelCompletedDialog::StartPanelCount() {
  Level* level = gGame ? Handle<Level>::DynamicCast(gGame->levelScreen).Get() : nullptr;
  TimePanelServices* panel = level ? TimePanelOf(*level) : nullptr;
  if (!panel) return;
  // With a full time of 120 and a level time of 75 the panel gets 75 and 45; in relax mode the
  // first value is 0.
  const float counted = CurrentGameMode() == GameMode::Relax ? 0.0f : level->levelTime;
  panel->StartCount(counted, panel->FullTime() - level->levelTime);
}

void LevelCompletedDialog::OnNext(Handle<Button>) {
  Level* level = gGame ? Handle<Level>::DynamicCast(gGame->levelScreen).Get() : nullptr;
  const int32_t n = level ? level->levelNumber : 0;
  int32_t next = ScreenId::Map;
  // Only the last level of a chapter leads to a comic. Level 20 gives comic 4, stored at index 3
  // because the list counts from 0. Bonus levels, and n = 0 when there is no level, go to the map.
  if (n > 0 && n <= kLastStoryLevel && n % kChapterLevels == 0) {
    const int32_t comic = n / kChapterLevels + 2;  // story comics 3 to 6
    if (const Handle<Player> player = gGame->currentPlayer) player->GetCurrentStats()->comicsUnlocked.At(comic - 1) = 1;
    next = ScreenId::StoryComic1 + comic - 1;
  }
  gGame->RequestScreen(next);
  // Saved after the comic's mark is set, so that the mark is included.
  gGame->SavePlayers();
}

void LevelCompletedDialog::OnRestart(Handle<Button>) {
  Level* level = gGame ? Handle<Level>::DynamicCast(gGame->levelScreen).Get() : nullptr;
  // Nothing needs saving here, as SettleResult wrote the result when the dialog was built.
  gGame->RequestScreen(ScreenId::LevelScreenBase + (level ? level->levelNumber : 0));
}

void LevelCompletedDialog::DrawOverChildren(QuadBatcher& batcher) {
  for (const Handle<LevelCompletedStarSlot>& slot : starSlots) {
    if (slot) slot->Draw(batcher);
  }
}

// The separator under the title and the recessed result table: four turned corners, four turned
// borders and the background between them.
void LevelCompletedDialog::DrawUnderChildren(QuadBatcher& batcher) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const float cw = SizeOr0(fieldCorner, true), ch = SizeOr0(fieldCorner, false);
  const float bh = SizeOr0(fieldBorder, false);
  const float left = field.x, top = field.y, right = field.x + field.width, bottom = field.y + field.height;
  // The dialog's corner is rounded once and shared by the separator and all pieces, so they shift
  // together while it falls.
  const float x0 = Round(x), y0 = Round(y);
  separator->Draw(batcher, {x0 + separatorAt.x, y0 + separatorAt.y}, kWhite);
  struct Piece {
    Animation* image;
    float left, top, width, height, angle;
    Point pivot;
  };
  const Point centre{0.5f, 0.5f}, origin{0.0f, 0.0f};
  // Corners turn about their centres and stay in their boxes. The side borders turn about their
  // own origin instead: the given point stays fixed, and the piece's width becomes its vertical
  // length, down from the top right corner and up from the bottom left one. With ch 20 that length
  // is 180 - 40 = 140.
  const Piece pieces[] = {
      {fieldCorner.Get(), left, top, cw, ch, 0.0f, centre},
      {fieldCorner.Get(), right - cw, top, cw, ch, kPi / 2.0f, centre},
      {fieldCorner.Get(), right - cw, bottom - ch, cw, ch, kPi, centre},
      {fieldCorner.Get(), left, bottom - ch, cw, ch, -kPi / 2.0f, centre},
      {fieldBorder.Get(), left + cw, top, field.width - 2.0f * cw, bh, 0.0f, centre},
      {fieldBorder.Get(), right, top + ch, field.height - 2.0f * ch, bh, kPi / 2.0f, origin},
      {fieldBorder.Get(), left + cw, bottom - ch, field.width - 2.0f * cw, bh, kPi, centre},
      {fieldBorder.Get(), left, bottom - ch, field.height - 2.0f * ch, bh, -kPi / 2.0f, origin},
      {fieldBackground.Get(), left + cw, top + ch, field.width - 2.0f * cw, field.height - 2.0f * ch, 0.0f, origin},
  };
  for (const Piece& p : pieces) {
    p.image->DrawRotated(batcher, Round(x0 + p.left), Round(y0 + p.top), p.width, p.height, p.angle, p.pivot, kWhite);
  }
}

}  // namespace Game
