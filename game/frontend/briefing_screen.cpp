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
constexpr float kColumnGap = 24.0f;       // between two columns of goals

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

// The width of goal lines set in columns of `rows` lines, each column its widest line (whole
// pixels) behind a token, with a gap between columns.
float ColumnsWidth(const Array<Handle<Label>>& lines, int32_t rows, float tokenWidth) {
  float width = 0.0f, column = 0.0f;
  for (int32_t i = 0; i < lines.Count(); ++i) {
    if (rows > 0 && i % rows == 0 && i > 0) {
      width += column + tokenWidth + kTokenGap + kColumnGap;
      column = 0.0f;
    }
    column = std::max(column, std::floor(lines[i]->width));
  }
  return lines.IsEmpty() ? 0.0f : width + column + tokenWidth + kTokenGap;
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

  // The goals' lines and the height they take below the panel in columns of `rows` lines.
  Array<Handle<Label>> lines;
  for (const WString& text : GoalLines(row)) lines.Append(Label::CreateWithFont(text, textFont, kBlack));
  const Handle<Label> goalsHeader =
      Label::CreateWithFont(gGame->stringsInfo.GetText("briefing header goals"), titleFont, kBlack);
  const int32_t lineHeight = textFont->maxGlyphHeight;
  const float step = static_cast<float>(lineHeight) + kLineGap;
  const PieceSize token = goalToken ? SizeOf(*goalToken) : PieceSize{};
  const float goalsTopGap = kGoalsGap + goalsHeader->height + kGoalsHeaderGap;  // from the panel's edge
  const auto rowsFitting = [&](float panelEdge) {
    return lineHeight > 0 ? static_cast<int32_t>(std::floor((barTop - panelEdge - goalsTopGap + kLineGap) / step)) : 0;
  };

  // The description stands on the back panel (without one, straight below the subtitle). The
  // lines the panel cannot hold make it taller and push the goals down into the room above the
  // bar; a goal list too long for one column there goes on in a second one beside it, as evenly
  // as the window's width allows. Only what is still too long is cut, ending in "...".
  const Handle<Label> description = Label::CreateEmpty(textFont, kBlack);
  description->layer = kDescriptionLayer;
  const float descriptionTop = Y + a;
  const float panelBottom = back ? backPosition.y + backSize.h : descriptionTop;
  const WString descriptionText = gGame->stringsInfo.GetText("briefing level " + number);
  const float innerWidth = kWindowWidth - 2.0f * SizeOf(*frame.sideTop).w;
  int32_t panelLines = 0, roomLines = 1;
  int32_t rows = lines.Count();  // lines per column
  if (lineHeight > 0) {
    panelLines = std::max(0, static_cast<int32_t>(std::floor((panelBottom - descriptionTop) / lineHeight)));
    description->SetText(descriptionText, wrap);
    const float wanted = std::max(0.0f, description->height - static_cast<float>(panelLines * lineHeight));
    const int32_t room = rowsFitting(panelBottom + wanted);
    if (rows > room) {
      for (int32_t r = (rows + 1) / 2; r < std::min(room + 1, rows); ++r) {
        if (ColumnsWidth(lines, r, token.w) <= innerWidth) {
          rows = r;
          break;
        }
      }
    }
    const float goalsHeight = goalsTopGap + (rows > 0 ? rows * step - kLineGap : 0.0f);
    const float below = std::floor((barTop - panelBottom - goalsHeight) / static_cast<float>(lineHeight));
    roomLines = panelLines + std::max(0, static_cast<int32_t>(below));
  }
  description->SetTextWithin(descriptionText, wrap, roomLines);
  description->SetPosition({Centred(description->width), descriptionTop});
  AddObject(description);
  const int32_t shownLines = lineHeight > 0 ? static_cast<int32_t>(description->height) / lineHeight : 1;
  backExtra = back ? static_cast<float>(std::max(0, shownLines - panelLines) * lineHeight) : 0.0f;

  const float panelEdge = back ? panelBottom + backExtra : descriptionTop + description->height;
  const float b = panelEdge - Y + kGoalsGap;
  separatorPosition = {Centred(separator ? SizeOf(*separator).w : 0.0f), Y + b};
  goalsHeader->SetPosition({Centred(goalsHeader->width), Y + b});
  AddObject(goalsHeader);

  // The rows that fit above the bar, the last line kept ending in "..." when some are left out.
  const int32_t keptRows = std::clamp(rowsFitting(panelEdge), 0, rows);
  if (keptRows < rows) {
    Array<Handle<Label>> kept;
    for (int32_t i = 0; i < lines.Count(); ++i) {
      if (i % rows < keptRows) kept.Append(lines[i]);
    }
    if (!kept.IsEmpty()) kept[kept.Count() - 1]->SetText(kept[kept.Count() - 1]->Text + u"...", -1);
    lines = std::move(kept);
    rows = keptRows;
  }
  // Each column its lines one under another, a token before each, 5 pixels between lines; the
  // block of columns centred on the window by their widest lines.
  const float top = Y + b + goalsHeader->height + kGoalsHeaderGap;
  float tokenX = X + (kWindowWidth - ColumnsWidth(lines, rows, token.w)) * 0.5f;
  float columnWidth = 0.0f;
  for (int32_t i = 0; i < lines.Count(); ++i) {
    const Handle<Label>& line = lines[i];
    if (i % rows == 0) {
      if (i > 0) tokenX += token.w + kTokenGap + columnWidth + kColumnGap;
      columnWidth = 0.0f;
      for (int32_t j = i; j < std::min(i + rows, lines.Count()); ++j) {
        columnWidth = std::max(columnWidth, std::floor(lines[j]->width));
      }
    }
    const float y = top + static_cast<float>(i % rows) * step;
    tokenPositions.Append(Point{tokenX, y + (line->height - token.h) * 0.5f});
    line->SetPosition({tokenX + token.w + kTokenGap, y});
    AddObject(line);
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
  if (back) back->DrawTaller(batcher, backPosition, backExtra, kWhite);
  if (levelPicture) levelPicture->Draw(batcher, levelPicturePosition, kWhite);
  if (separator) separator->Draw(batcher, separatorPosition, kWhite);
  if (goalToken) {
    for (const Point& at : tokenPositions) goalToken->Draw(batcher, at, kWhite);
  }
  GameScreen::Draw(batcher);
}

}  // namespace Game
