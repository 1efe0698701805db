/*
 * Runs one level's point: it picks the picture for the point's state, passes presses on to the map
 * through a callback, and manages two pop-ups. Update drives the pop-ups from the hover flag: it
 * makes one when the pointer arrives, closes it when the pointer leaves and removes it once it has
 * faded. The state flags (available, completed, bonus, stars, selected) are mostly set from
 * outside, while ratings and points are read from the current player when needed.
 */
#include "game/frontend/map_point.h"

#include <algorithm>
#include <string_view>

#include "game/actors/map_object.h"
#include "game/app/animation_object.h"
#include "game/app/game.h"
#include "game/app/player.h"
#include "game/frontend/map.h"
#include "game/gui/text_info.h"
#include "game/level/level.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr const char* kPointFolder = "data\\images\\map\\big_map_point\\";
constexpr const char* kPointTemplate = "Map\\Point";
constexpr const char* kFlag = "data\\images\\Flag";
constexpr const char* kStarIcon = "data\\images\\map\\star";
constexpr const char* kStarSlotIcon = "data\\images\\map\\star_slot";

constexpr int32_t kFirstBonusSlot = 43;
constexpr int32_t kBonusSlots = 4;  // 43..46: "map bonus level locked 1".."4"
constexpr int32_t kMostStars = 3;

constexpr Point kBonusShift{-7.0f, -10.0f};
constexpr Point kFlagShift{-26.0f, -95.0f};
constexpr Point kBonusFlagShift{-28.0f, -107.0f};
// At 5 a second a full fade takes 0.2 s.
constexpr float kFlagRate = 5.0f;  // the flag's fade per second

constexpr float kHeaderRise = -50.0f;  // the header pop-up over the point
constexpr float kLockedRise = -20.0f;  // the locked pop-up
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kDarkRed{191, 0, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};
constexpr Point kOrigin{0.0f, 0.0f};  // where lines are made; the layout places them
constexpr float kSubtitleMargin = 5.0f;  // under the subtitle of a level not won yet
constexpr float kStarMargin = 10.0f;     // under each star

// The header pop-up's rows.
constexpr int32_t kTitleRow = 0, kSubtitleRow = 1, kPointsRow = 2, kStarsRow = 3, kHeaderRows = 4;

Handle<Animation> PointPicture(const char* name) { return Animation::Make(String::Concat(kPointFolder, name)); }

WString Text(std::string_view key) { return gGame->stringsInfo.GetText(key); }

Handle<TextInfo> TextLine(const WString& text, Color colour) {
  return TextInfo::CreateWithFont(text.View(), DefaultFont(), kOrigin, colour);
}

Point Shifted(Point p, Point by) { return {p.x + by.x, p.y + by.y}; }

}  // namespace

String MapPoint::RecordName(int32_t levelNumber) {
  return String::Concat(kPointTemplate, String::FromInt(levelNumber, 2).View());
}

// Both records come from the registry by name. The point starts open; its owner must set the real
// state afterwards, as nothing here looks at the player's stats.
MapPoint::MapPoint(int32_t levelNumber) {
  objectTemplate = GetOrCreateEditor<MapPointEditor>(String(kPointTemplate));
  placement = GetOrCreateEditor<GameObjectEditor>(RecordName(levelNumber));
  yellow = PointPicture("yellow");
  yellowHover = PointPicture("yellow_selected");
  green = PointPicture("green");
  greenHover = PointPicture("green_selected");
  red = PointPicture("red");
  redHover = PointPicture("red_selected");
  star = PointPicture("star");
  flag = Animation::MakeFromCString(kFlag);
  bonusHover = PointPicture("bonus_selected");
  bonusPicture = PointPicture("bonus");
  level = levelNumber;
  slot = LevelSlotForLevel(levelNumber);
  available = 1;
  acceptsInput = 1;
  // Needs `placement` and `yellow` in place, since the rectangle is made from these two.
  ApplyPlacement();
  layer = kLayer;
  clickSound = GetSound("button_click");
}

void MapPoint::ApplyPlacement() { PlaceOverPicture(*this, yellow.Get()); }

// Drops only the point's own handles to its pop-ups; unlike the Remove methods it does not take
// them off the screen.
void MapPoint::ReleaseReferences() {
  headerPopUp = nullptr;
  lockedPopUp = nullptr;
}

// Callers test for 1 or more, so both -1 (no player) and 0 read as not won.
int32_t MapPoint::Rating() const {
  const Handle<Player> player = gGame ? gGame->currentPlayer : Handle<Player>();
  return player ? player->GetLevelStats(slot)->rating : -1;
}

// The bounds test lets a level whose slot lies beyond the sheet's rows fall back to its own number
// instead of reading past them.
int32_t MapPoint::Numeration() const {
  const LevelsInfo& levels = gGame->levelsInfo;
  return slot >= 0 && slot < levels.Count() ? levels.At(slot).levelNumbering : level;
}

// ---- Input.

void MapPoint::OnPress(const Point&, int32_t) {
  if (!available) return;
  // The sound is tested against the old `selected`, so it must come before the flag is set. The
  // callback runs on a repeated press too, which leaves the map to cope with selecting the same
  // point twice.
  if (!selected && clickSound) clickSound->Play(false);
  selected = 1;
  clickCallback.Invoke(HandleView(selfIndex));
}

void MapPoint::OnDoubleClick(const Point&) {
  // The handler gets an empty button handle, as no button was pressed. The cast gives an empty
  // handle when the current screen is not the map, and then nothing starts.
  if (!available || !gGame) return;
  // The first press has selected the point already: this is its start button.
  if (const auto map = Handle<Map>::DynamicCast(gGame->currentScreen)) map->OnStartButton(Handle<Button>());
}

// ---- Update.

void MapPoint::Update(float dt) {
  yellow->Update(dt);
  green->Update(dt);
  flag->Update(dt);
  // A step of 0.1 s takes a selected point's flag from 0 to 0.5. The clamp keeps long frames
  // within 0..1, on which the alpha conversion in Draw relies.
  flagAlpha = std::clamp(flagAlpha + (selected ? kFlagRate : -kFlagRate) * dt, 0.0f, 1.0f);
  if (!isHovered) {
    if (headerPopUp) headerPopUp->Open = 0;
    if (lockedPopUp) lockedPopUp->Open = 0;
  } else if (available) {
    // The first frame under the pointer passes -1 to build the pop-up; later frames pass dt so
    // that the existing one eases along.
    ShowHeaderPopUp(headerPopUp ? dt : -1.0f);
    if (headerPopUp) headerPopUp->Open = 1;
  } else {
    if (!lockedPopUp) ShowLockedPopUp();
    if (lockedPopUp) lockedPopUp->Open = 1;
  }
  // Runs after `Open` is settled, so a pop-up opened in this same step is kept whatever its
  // `Appear`. One that is still fading when the pointer returns is opened again rather than
  // rebuilt.
  if (headerPopUp && !headerPopUp->Open && headerPopUp->Appear <= 0.0f) RemoveHeaderPopUp();
  if (lockedPopUp && !lockedPopUp->Open && lockedPopUp->Appear <= 0.0f) RemoveLockedPopUp();
}

// ---- Draw.

MapPoint::Face MapPoint::CurrentFace() const {
  const Point at = PlacementPoint(*this);
  // The order of the tests sets the priority: locked beats bonus, and bonus beats completed, so a
  // bonus level keeps its golden picture after it is won and shows red while locked.
  if (!available) return {(isHovered ? redHover : red).Get(), at};
  if (bonus) return {(isHovered ? bonusHover : bonusPicture).Get(), Shifted(at, kBonusShift)};
  if (completed) return {(isHovered ? greenHover : green).Get(), at};
  return {(isHovered ? yellowHover : yellow).Get(), at};
}

void MapPoint::Draw(QuadBatcher& batcher) {
  const Face face = CurrentFace();
  if (face.picture) face.picture->Draw(batcher, face.at, kWhite);
  const Point at = PlacementPoint(*this);
  if (selected) {
    Color faded = kWhite;
    // The cast cuts off the fraction: 0.5 gives 127, and 1 gives 255.
    faded.a = static_cast<uint8_t>(flagAlpha * 255.0f);
    flag->Draw(batcher, Shifted(at, bonus ? kBonusFlagShift : kFlagShift), faded);
  }
  if (stars == kMostStars && !bonus) star->Draw(batcher, at, kWhite);
}

// ---- Pop-ups.

void MapPoint::ShowHeaderPopUp(float step) {
  // The exact comparison holds because Update passes the literal -1.0f. After building, the call
  // goes on to the layout below with that same step.
  if (step == -1.0f) {
    headerPopUp = PopUpWindow::CreateDefault();
    if (gGame && gGame->currentScreen) gGame->currentScreen->AddObject(headerPopUp);
    FillHeaderPopUp();
    headerPopUp->Open = 1;
  }
  if (!headerPopUp) return;
  PopUpWindow& popUp = *headerPopUp;
  // The rhythm of the rows: the title's height h gives the first centre line and the pitch.
  const Handle<TextInfo>& title = popUp.Rows.At(kTitleRow).At(0);
  // With a title 20 high the pitch is 21 and the base 10, so the rows' centre lines fall at 20.5,
  // 41.5 and 62.5, and the stars at 109.75.
  const float h = title->ContentSize().h;
  const float pitch = h + 1.0f;
  const float base = static_cast<float>(NearestPixel(h * 0.5f));
  const auto line = [&](float rows) { return base + rows * pitch; };
  LayOutPanelRow(popUp.Rows.At(kTitleRow), line(0.5f), step);
  LayOutPanelRow(popUp.Rows.At(kSubtitleRow), line(1.5f), step);
  // The rating is read again on each call, so the layout follows a change while the pop-up is
  // open; the texts and icons stay as FillHeaderPopUp made them.
  if (Rating() >= 1) {
    LayOutPanelRow(popUp.Rows.At(kPointsRow), line(2.5f), step);
    LayOutPanelRow(popUp.Rows.At(kStarsRow), line(4.75f), step);
  } else {
    HideControls(popUp.Rows.At(kPointsRow));
    HideControls(popUp.Rows.At(kStarsRow));
    LayOutPanelRow(popUp.Rows.At(kPointsRow), line(2.5f), step);
    LayOutPanelRow(popUp.Rows.At(kStarsRow), line(2.5f), step);
  }
  PlacePanelNear(popUp, *this, kHeaderRise, step, {kTitleRow, kSubtitleRow, kPointsRow, kStarsRow});
}

void MapPoint::FillHeaderPopUp() {
  PopUpWindow& popUp = *headerPopUp;
  popUp.Rows.Clear();
  // All four rows exist before any is filled, because the code below and ShowHeaderPopUp reach
  // them by fixed index.
  for (int32_t i = 0; i < kHeaderRows; ++i) popUp.Rows.Append(PanelRow());
  const Handle<Player> player = gGame->currentPlayer;
  const int32_t rating = Rating();
  const int32_t points = player ? player->GetLevelStats(slot)->points : 0;
  const int32_t numeration = Numeration();
  const LevelsInfo& rows = gGame->levelsInfo;
  // The slot's bounds are tested first, which guards the row access both here and where the
  // tutorial title is made. A bonus numeration is excluded, so the two special titles never
  // compete.
  const bool tutorial =
      slot >= 0 && slot < rows.Count() && rows.At(slot).chapter == 0 && numeration != kBonusNumeration;
  WString title;
  if (numeration == kBonusNumeration) {
    title = Text("bonus level header");
  } else if (tutorial) {
    title = Level::HeaderTextOf(rows.At(slot));  // "Tutorial - Level 1", as its briefing and its level say
  } else {
    title = WString::Concat(WString::Concat(Text("map level header").View(), u" ").View(),
                            WString::FromInt(numeration).View());
  }
  popUp.Rows[kTitleRow].Append(TextLine(title, kBlack));
  const Handle<TextInfo> subtitle =
      TextLine(Text(String::Concat("briefing header subtitle level ", String::FromInt(level).View()).View()), kBlack);
  // Covers a rating of 0 and of -1 alike, the same test that hides the rows beneath the subtitle.
  if (rating < 1) subtitle->Margin.bottom = kSubtitleMargin;
  popUp.Rows[kSubtitleRow].Append(subtitle);
  popUp.Rows[kPointsRow].Append(TextLine(WString::Concat(Text("map level points").View(), u" "), kBlack));
  popUp.Rows[kPointsRow].Append(TextLine(WString::FromInt(points), kBlack));
  // A rating of 2 gives two stars and one slot; without a win all three are slots.
  for (int32_t i = 1; i <= kMostStars; ++i) {
    const Handle<TextInfo> icon = TextInfo::Make(rating >= i ? kStarIcon : kStarSlotIcon, kOrigin);
    icon->Margin.bottom = kStarMargin;
    popUp.Rows[kStarsRow].Append(icon);
  }
}

void MapPoint::ShowLockedPopUp() {
  lockedPopUp = PopUpWindow::CreateDefault();
  PopUpWindow& popUp = *lockedPopUp;
  popUp.Rows.Clear();
  popUp.Rows.Append(PanelRow());
  // Turns slots 43..46 into 0..3, and the key counts from 1: slot 44 gives index 1 and "map bonus
  // level locked 2". A bonus numeration on another slot leaves the row empty.
  const int32_t bonusIndex = slot - kFirstBonusSlot;
  if (Numeration() != kBonusNumeration) {
    popUp.Rows[0].Append(TextLine(Text("map level locked"), kDarkRed));
  } else if (bonusIndex >= 0 && bonusIndex < kBonusSlots) {
    const String key = String::Concat("map bonus level locked ", String::FromInt(bonusIndex + 1).View());
    popUp.Rows[0].Append(TextLine(Text(key.View()), kDarkRed));
  }
  popUp.PlaceNear(Handle<GameObject>::FromIndexCounted(selfIndex), 0.0f, kLockedRise);
  if (gGame && gGame->currentScreen) gGame->currentScreen->AddObject(lockedPopUp);
  popUp.Open = 1;
}

void MapPoint::RemoveHeaderPopUp() {
  // The handle is needed to take the pop-up off the screen, so it is cleared last. Once it is
  // empty, the next hover builds a new pop-up with fresh texts and stars.
  if (gGame && gGame->currentScreen) gGame->currentScreen->RemoveObject(headerPopUp);
  headerPopUp = nullptr;
}

void MapPoint::RemoveLockedPopUp() {
  if (gGame && gGame->currentScreen) gGame->currentScreen->RemoveObject(lockedPopUp);
  lockedPopUp = nullptr;
}

}  // namespace Game
