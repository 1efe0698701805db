#include "game/frontend/briefing_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/app/game.h"
#include "game/app/levels_info.h"
#include "game/app/screen_registry.h"
#include "game/gui/frame_pieces.h"
#include "game/gui/label.h"
#include "game/level/level.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/goal_kind_names.h"
#include "runtime/log.h"

namespace Game {

KQ_SCREEN_BRIEFINGS(BriefingScreen);

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBlack{0, 0, 0, 255};
constexpr const char* kTitleFont = "Data\\Fonts\\condara18bold.font";
constexpr const char* kTextFont = "Data\\Fonts\\arial17.font";
constexpr float kHeaderTop = 30.0f;       // from the window's top
constexpr float kSubtitleGap = 40.0f;     // from the header's top to the subtitle's, less its height
constexpr float kPictureGap = 20.0f;      // below the subtitle; the back panel starts this much higher
constexpr float kDescriptionGap = 10.0f;  // below the picture
constexpr float kGoalsGap = 5.0f;         // below the back panel
constexpr float kGoalsHeaderGap = 10.0f;  // below the goals' header
constexpr float kTokenGap = 4.0f;         // between a token and its line
constexpr float kLineGap = 5.0f;          // between goal lines

// A registered picture, or, when there is none, nothing and one line in the log.
Handle<Animation> OptionalPicture(const char* name) {
  if (!FindSpriteAnimation(String(name))) {
    kqLogError("briefing", "no picture \"%s\"; the briefing is drawn without it", name);
    return {};
  }
  return Animation::MakeFromCString(name);
}

float Centred(float width) { return BriefingScreen::kWindowX + (BriefingScreen::kWindowWidth - width) * 0.5f; }

// A label of that text centred on the window at y, on the screen.
Handle<Label> AddCentredLabel(GameScreen& screen, const WString& text, const ResourceRef<BitmapFont>& font, float y,
                              Color colour = kBlack) {
  const Handle<Label> label = Label::CreateWithFont(text, font, colour);
  label->SetPosition({Centred(label->width), y});
  screen.AddObject(label);
  return label;
}

// The texts of the goals a briefing lists: target 1 or more, no prerequisite, in kind order.
Array<WString> GoalLines(const LevelInfo& row) {
  Array<WString> lines;
  for (int32_t kind = 0; kind < row.goals.Count(); ++kind) {
    const GoalInfo& goal = row.goals[kind];
    if (goal.target < 1 || !goal.prerequisites.IsEmpty()) continue;
    WString text = gGame->stringsInfo.GetText(GoalKindNames->At(kind).View());
    if (goal.target > 1) text += (u" (" + WString::FromInt(goal.target) + u")").View();
    lines.Append(std::move(text));
  }
  return lines;
}

}  // namespace

const char* BriefingBackground(int32_t level) {
  if (level <= 10 || level == 41) return "data\\images\\BriefingScreen\\background";
  if (level <= 20 || level == 42) return "data\\images\\BriefingScreen\\background2";
  if (level <= 30 || level == 43) return "data\\images\\BriefingScreen\\background3";
  if (level <= 40 || level == 44) return "data\\images\\BriefingScreen\\background4";
  return nullptr;
}

String BriefingPictureName(int32_t level) {
  return String("data\\images\\levels\\level_") + String::FromInt(level, 2).View() + "\\briefing";
}

BriefingScreen::BriefingScreen(int32_t levelNumber) { Init(levelNumber); }

void BriefingScreen::Init(int32_t levelNumber) {
  level = levelNumber;
  frame = WindowPieces::Load();
  if (const char* picture = BriefingBackground(level)) {
    background = OptionalPicture(picture);
    if (background) background->spriteAnimation->useAtlas = 0;  // a whole-screen picture keeps its own page
  }
  const LevelInfo& row = gGame->levelsInfo.PlayableAt(BriefingRow(level));  // no briefing without a playable row
  const ResourceRef<BitmapFont> titleFont(GetFont(kTitleFont));
  const ResourceRef<BitmapFont> textFont(GetFont(kTextFont));
  back = OptionalPicture("data\\images\\gui\\briefing\\back");
  separator = OptionalPicture("data\\images\\gui\\briefing\\separator");
  goalToken = OptionalPicture("data\\images\\gui\\menu_achieve\\goal_token");
  bar = ProgressBar::CreateStartScreenBar(0, 1);  // on the screen last; its top bounds the goals
  const float barTop = kWindowY + kWindowHeight - bar->height - kBarBottomMargin;
  const float X = kWindowX, Y = kWindowY;

  // The header stands on the window's top beam, where the dialogs write their titles: it takes
  // their white, as black on the wood cannot be read; every other text is on the parchment.
  const Handle<Label> header = AddCentredLabel(*this, Level::HeaderTextOf(row), titleFont, Y + kHeaderTop, kWhite);
  const std::string number = std::to_string(level);
  const Handle<Label> subtitle = AddCentredLabel(
      *this, gGame->stringsInfo.GetText("briefing header subtitle level " + number), titleFont,
      Y + header->height + kSubtitleGap);
  float a = header->height + kSubtitleGap + subtitle->height + kPictureGap;  // from the window's top

  const PieceSize backSize = back ? SizeOf(*back) : PieceSize{};
  backPosition = {Centred(backSize.w), Y + a - kPictureGap};
  const String pictureName = BriefingPictureName(level);
  int32_t wrap = 0;
  if (FindSpriteAnimation(pictureName)) {  // a level may have no picture: no failure
    levelPicture = Animation::Make(pictureName);
    const PieceSize size = SizeOf(*levelPicture);
    levelPicturePosition = {Centred(size.w), Y + a};
    a += size.h + kDescriptionGap;
    wrap = static_cast<int32_t>(size.w);
  }

  // The description keeps to the back panel (without one, to the bar).
  const Handle<Label> description = Label::CreateEmpty(textFont, kBlack);
  description->layer = kDescriptionLayer;
  const float descriptionTop = Y + a;
  const float descriptionLimit = back ? backPosition.y + backSize.h : barTop;
  const int32_t lineHeight = textFont->maxGlyphHeight;
  const int32_t descriptionLines =
      lineHeight > 0 ? static_cast<int32_t>(std::floor((descriptionLimit - descriptionTop) / lineHeight)) : 1;
  description->SetTextWithin(gGame->stringsInfo.GetText("briefing level " + number), wrap, descriptionLines);
  description->SetPosition({Centred(description->width), descriptionTop});
  AddObject(description);

  const float b = back ? backPosition.y - Y + backSize.h + kGoalsGap : a + description->height + kGoalsGap;
  separatorPosition = {Centred(separator ? SizeOf(*separator).w : 0.0f), Y + b};
  const Handle<Label> goalsHeader =
      AddCentredLabel(*this, gGame->stringsInfo.GetText("briefing header goals"), titleFont, Y + b);
  const float c = goalsHeader->height + kGoalsHeaderGap + b;

  // The goal lines that fit above the bar, the last one kept ending in "..." when some are left out.
  Array<WString> texts = GoalLines(row);
  const float step = static_cast<float>(lineHeight) + kLineGap;
  int32_t fitting = 0;
  while (fitting < texts.Count() && Y + c + fitting * step + lineHeight <= barTop) ++fitting;
  if (fitting < texts.Count()) {
    while (texts.Count() > fitting) texts.RemoveAt(texts.Count() - 1);
    if (fitting > 0) texts[fitting - 1] += u"...";
  }
  Array<Handle<Label>> lines;
  int32_t widest = 0;
  for (const WString& text : texts) {
    const Handle<Label> line = Label::CreateWithFont(text, textFont, kBlack);
    widest = std::max(widest, static_cast<int32_t>(line->width));
    lines.Append(line);
  }
  const PieceSize token = goalToken ? SizeOf(*goalToken) : PieceSize{};
  const float tokenX = X + (kWindowWidth - (static_cast<float>(widest) + kTokenGap + token.w)) * 0.5f;
  float top = Y + c;
  for (const Handle<Label>& line : lines) {
    tokenPositions.Append(Point{tokenX, top + (line->height - token.h) * 0.5f});
    line->SetPosition({tokenX + token.w + kTokenGap, top});
    AddObject(line);
    top += line->height + kLineGap;
  }

  bar->ShowLabel = 1;
  bar->WaitForKey = 1;
  bar->layer = 1;
  bar->SetPosition({static_cast<float>(NearestPixel(X + (kWindowWidth - bar->width) * 0.5f)), barTop});
  AddObject(bar);
  progress = 0.0f;
}

void BriefingScreen::Update(float dt) {
  GameScreen::Update(dt);
  progress = std::clamp(progress + dt / kLoadSeconds, 0.0f, 1.0f);
  bar->SetProgress(EasedLoadingProgress(progress));
}

void BriefingScreen::OnPress(const Point& p, int32_t touchId) {
  GameScreen::OnPress(p, touchId);
  StartLevelWhenReady();
}

bool BriefingScreen::OnGameKey(int32_t, int32_t) {
  StartLevelWhenReady();
  return false;
}

void BriefingScreen::StartLevelWhenReady() {
  if (bar->Progress >= 1.0f) gGame->RequestScreen(level + ScreenId::LevelScreenBase);
}

void BriefingScreen::Draw(QuadBatcher& batcher) {
  if (background) background->Draw(batcher, Point{kBackgroundLeft, 0.0f}, kWhite);
  DrawWindow(batcher, frame, {kWindowX, kWindowY, kWindowWidth, kWindowHeight}, kWhite);
  if (back) back->Draw(batcher, backPosition, kWhite);
  if (levelPicture) levelPicture->Draw(batcher, levelPicturePosition, kWhite);
  if (separator) separator->Draw(batcher, separatorPosition, kWhite);
  if (goalToken) {
    for (const Point& at : tokenPositions) goalToken->Draw(batcher, at, kWhite);
  }
  GameScreen::Draw(batcher);
}

}  // namespace Game
