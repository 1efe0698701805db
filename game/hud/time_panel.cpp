/*
 * Runs the level's time bar: a band that shrinks as time passes, star marks at the time limits,
 * ice for a freeze, a green stretch for a time bonus, a hover tip and the count at the end of a
 * level. Time is measured along the band as a share of limits[2], so marks, bar and green head
 * share one scale. Update moves all the state and Draw shows the panel, bands and particles, while
 * marks and ice draw themselves as objects of the screen. StartCount switches the clock from the
 * level's time to countedTime, and stars then go to the completion dialog instead of falling. In
 * relax mode the panel draws nothing and attaches no parts, yet its count still sends stars.
 */
#include "game/hud/time_panel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/sound/sound_lib.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/levels_info.h"
#include "game/app/tween_curves.h"
#include "game/effects/spline_effect.h"
#include "game/level/level.h"
#include "game/level/level_completed_manager.h"
#include "game/level/level_completed_star.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/geometry.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr const char* kFolder = "data\\images\\gui\\menu_achieve\\";
constexpr const char* kStarMark = "data\\images\\gui\\icons\\star";
constexpr const char* kTipStar = "data\\images\\gui\\menu_achieve\\star";
constexpr Color kWhite{255, 255, 255, 255};
constexpr float kWarningLead = 20.0f;  // seconds before a limit
constexpr float kCountTime = 4.0f;     // seconds the end-of-level count takes
constexpr float kIceGrowRate = 0.5f;   // of the ice per second
constexpr float kIceBreakTime = 1.5f;
constexpr float kIceRise = 15.0f;      // the ice overlay stands this much above the band
constexpr float kHeadRate = 0.5f;      // of the band's width per second
constexpr float kGreenFadeTime = 6.0f;
// Held only until the clamp at the end of the same PayBackStep, which turns it into full alpha.
constexpr float kGreenReset = 99999.0f;
constexpr float kTipWidth = 200.0f;
constexpr Color kTitleColour{0, 0, 0, 255};
constexpr Color kNormalColour{74, 141, 61, 255};
constexpr Color kHardcoreColour{191, 0, 0, 255};

Handle<Animation> Picture(const char* name) { return Animation::Make(String(kFolder) + name); }

// Throws instead of returning null, so the layout code can use the sprite directly. The reference
// lasts no longer than the animation's sprite.
const SpriteAnimation& SpriteOf(const Handle<Animation>& animation) {
  const SpriteAnimation* sprite = animation ? animation->spriteAnimation.Get() : nullptr;
  if (!sprite) ThrowGameError("time panel: a picture without frames");
  return *sprite;
}

QuadRect BoxOf(const Handle<Animation>& animation) {
  const SpriteAnimation& s = SpriteOf(animation);
  return {s.boxLeft, s.boxTop, s.boxWidth, s.boxHeight};
}

float SideOffset() { return static_cast<float>(g_wideOffset); }

// Columns [from, from + w) of the picture's first piece, drawn with the picture's box at (left,
// top); a last column of less than a pixel is drawn one pixel wide at that share of the alpha, so
// that the end moves smoothly.
void DrawColumns(QuadBatcher& batcher, const Handle<Animation>& animation, float left, float top, float from,
                 float w, Color colour) {
  SpriteAnimation& sprite = *animation->spriteAnimation;
  SecondRef<Image> image;
  TextureRect tex;
  sprite.GetFirstPieceImage(image, tex);
  const float full = sprite.boxWidth;
  if (!image || full <= 0.0f || w <= 0.0f) return;
  // Keeps the range inside the picture, so the texture is not read past the piece.
  from = std::clamp(from, 0.0f, full);
  w = std::min(w, full - from);
  const float whole = FloorF(w);
  // The share of the texture that one column of the box covers: a 200 wide box over a du of 0.5
  // gives 0.0025.
  const float column = tex.du / full;
  if (whole > 0.0f) {
    batcher.DrawImage(ResourceRef<Image>(image), {left + from, top, whole, sprite.boxHeight},
                      {tex.u + column * from, tex.v, column * whole, tex.dv}, colour);
  }
  const float part = w - whole;
  if (part > 0.0f) {
    // A width of 37.25 draws 37 full columns and a 38th at a quarter of the alpha.
    const Color soft = Color::ScaleAlpha(colour, part);
    batcher.DrawImage(ResourceRef<Image>(image), {left + from + whole, top, 1.0f, sprite.boxHeight},
                      {tex.u + column * (from + whole), tex.v, column, tex.dv}, soft);
  }
}

// An eased value at v at once.
void Jump(AnimatedValue& value, float v) {
  value.start = value.target = v;
  value.progress = 1.0f;
}

// Text counts before a picture; a line with neither takes no width, so rows can be summed without
// special cases.
float ContentWidth(const TextInfo& line) {
  if (line.Layout) return static_cast<float>(line.Layout->Width);
  const SpriteAnimation* sprite = line.Picture ? line.Picture->spriteAnimation.Get() : nullptr;
  return sprite ? sprite->boxWidth : 0.0f;
}

float ContentHeight(const TextInfo& line) {
  if (line.Layout) return static_cast<float>(line.Layout->Height);
  const SpriteAnimation* sprite = line.Picture ? line.Picture->spriteAnimation.Get() : nullptr;
  return sprite ? sprite->boxHeight : 0.0f;
}

}  // namespace

// ---- TimePanelIce.

TimePanelIce::TimePanelIce() {
  image = Picture("time_band_ice");
  layer = TimePanel::kIceLayer;
}

// Shows the right-hand share of the picture, so the ice spreads from right to left: at fill 0.25 a
// 400 wide picture shows columns 300 to 400. The side offset is added here because UpdateIce sets
// x without it.
void TimePanelIce::Draw(QuadBatcher& batcher) {
  const SpriteAnimation& sprite = SpriteOf(image);
  const float w = sprite.boxWidth;
  const float left = x + SideOffset() + (width - w) / 2.0f - sprite.boxLeft;
  const float top = y + (height - sprite.boxHeight) / 2.0f;
  DrawColumns(batcher, image, left + sprite.boxLeft, top, w * (1.0f - fill), w * fill, kWhite);
}

// ---- TimeStarIcon.

TimeStarIcon::TimeStarIcon() : AnimatedInfoIcon(String(kStarMark)) {
  layer = TimePanel::kStarLayer;
  Show(-1.0f);
}

void TimeStarIcon::Lose() {
  // UpdateMarks may find the limit passed again; this lets one star fall per loss.
  if (!Shown) return;
  Hide(-1.0f);
  alpha = 0.0f;
  try {
    StarLostEffect::Create({x, y});
  } catch (const GameError& e) {
    kqLogError("time panel", "a lost star does not fall (%s)", e.what());  // the mark is gone all the same
  }
}

void TimeStarIcon::Update(float dt) {
  AnimatedInfoIcon::Update(dt);
  // Takes one second to run up or down, so a lost mark goes on through Draw's turning branch for
  // up to a second.
  glow = std::clamp(glow + (Shown ? dt : -dt), 0.0f, 1.0f);
  // A mark shown again comes back once it glows half way and its fade has begun.
  if (glow > 0.5f && Alpha != 0.0f) alpha = 1.0f;
}

void TimeStarIcon::Draw(QuadBatcher& batcher) {
  if (!Shown && glow == 0.0f) return;
  // The batcher is shared, so its projection is put back after the mark is drawn.
  const Matrix3 saved = batcher.projection;
  if (!Shown) {
    const float angle = TweenCurve(TweenCurves::StarPopAngle).Evaluate(glow);
    const float scale = TweenCurve(TweenCurves::StarPopScale).Evaluate(glow);
    Matrix3 turn;
    Matrix3::Rotation(angle).Multiply(Matrix3::Scaling(scale), turn);
    // Turns and scales about the mark's centre first and applies the saved projection after it;
    // the other order would swing the mark around the wrong point.
    Matrix3::AboutPoint(turn, {x + width / 2.0f, y + height / 2.0f}).Multiply(saved, batcher.projection);
  }
  DrawPicture(batcher, alpha);
  batcher.projection = saved;
}

// ---- TimePanel.

TimePanel::TimePanel(Handle<GameScreen> levelScreen) {
  Level* level = Handle<Level>::DynamicCast(levelScreen).Get();
  if (!level || !gGame) ThrowGameError("time panel: made without a level");
  // Read once for the mode at creation. limits[0] belongs to the third star, which is lost first,
  // and limits[2] is the full length of the band.
  limits = StarLimitsOf(gGame->levelsInfo.At(level->levelIndex), CurrentGameMode());
  panelImage = Picture("time_panel");
  bandImage = Picture("time_band");
  frozenBandImage = Picture("time_band_frozen");
  greenBandImage = Picture("time_band_green");
  freezeSound = GetSound("time_bar_freeze");
  iceBreakSound = GetSound("time_bar_ice_break");
  const auto particles = [](const char* file) {
    const Handle<ParticlesObject> p = ParticlesObject::Create(String("data\\particles\\") + file);
    p->layer = kParticlesLayer;
    return p;
  };
  iceFillUpParticles = particles("ice_fillup.pyro");
  iceParticles = particles("ice.pyro");
  iceSparklesParticles = particles("icesparkles.pyro");
  iceBreakParticles = particles("ice_break.pyro");
  greenParticles = particles("green_time.pyro");
  for (Handle<TimeStarIcon>& mark : stars) mark = ::Create<TimeStarIcon>();
  ice = ::Create<TimePanelIce>();
  layer = kLayer;
  acceptsInput = 1;
  // Gives the panel its rectangle before the first update.
  ApplyPlacement();
}

// Attach and detach both walk this list, so whatever is added is also taken away.
std::array<Handle<GameObject>, 9> TimePanel::ScreenParts() const {
  return {stars[2], stars[1], stars[0], iceParticles, iceBreakParticles, iceFillUpParticles, iceSparklesParticles,
          ice, greenParticles};
}

void TimePanel::AttachToScreen(Handle<GameScreen> screen) {
  // In relax mode partsOnScreen stays false, and a later detach then does nothing.
  if (Relax() || !screen) return;
  for (const Handle<GameObject>& part : ScreenParts()) screen->AddObject(part);
  partsOnScreen = true;
}

void TimePanel::DetachFromScreen(Handle<GameScreen> screen) {
  // By what was attached, not by the mode now: a mode changed in between must not leave the marks.
  if (!partsOnScreen || !screen) return;
  for (const Handle<GameObject>& part : ScreenParts()) screen->RemoveObject(part);
  partsOnScreen = false;
}

void TimePanel::ReleaseReferences() { tip = nullptr; }

// Null when there is no game or when the current screen is not a level; Elapsed then reads 0,
// which shows a full band.
Level* TimePanel::TheLevel() const {
  return gGame ? Handle<Level>::DynamicCast(gGame->levelScreen).Get() : nullptr;
}

float TimePanel::Elapsed() const {
  const Level* level = TheLevel();
  return level ? level->levelTime : 0.0f;
}

// Not capped: a time past the last limit gives more than 1, and callers that draw or place things
// limit it themselves. A last limit of zero counts as all used up.
float TimePanel::Fraction(float t) const { return limits[2] > 0.0f ? t / limits[2] : 1.0f; }

bool TimePanel::Relax() const { return CurrentGameMode() == GameMode::Relax; }

// Follows the counted time once the count has begun, which is how UpdateMarks notices limits
// passing during the count.
int32_t TimePanel::GetStars() const {
  return StarsForTime(CurrentGameMode(), counting ? countedTime : Elapsed(), limits);
}

// Replaces a bonus still being paid and sends the green head back to the band's left end.
void TimePanel::PayBack(float seconds) {
  pendingTimeBonus = seconds;
  greenHead = 0.0f;
}

// The remaining time is kept as it was at the start, because Count uses it as a constant speed.
void TimePanel::StartCount(float counted, float remaining) {
  counting = true;
  countedTime = counted;
  remainingAtCountStart = remaining;
}

void TimePanel::ApplyPlacement() {
  const QuadRect box = BoxOf(panelImage);
  x = box.x + SideOffset();
  y = box.y;
  width = box.width;
  height = box.height;
}

// Marks are placed before any star can leave them. The count moves after the marks are checked, so
// a first or second limit it crosses is acted on in the next update.
void TimePanel::Update(float dt) {
  ApplyPlacement();
  if (!Relax()) {
    PlaceStars();
    if (!counting) PlayWarnings();
    UpdateMarks();
  }
  UpdateTip(dt);
  if (counting) Count(dt);
  UpdateIce(dt);
  PayBackStep(dt);
}

void TimePanel::PlaceStars() {
  const QuadRect band = BoxOf(bandImage);
  for (int32_t k = 0; k < 3; ++k) {
    TimeStarIcon& mark = *stars[k];
    // The bar's end and the marks use the same formula, so the end reaches a mark's centre just as
    // its limit passes: with limits 60, 90 and 120 on a 400 wide band the centres are at 200, 100
    // and 0.
    mark.x = (1.0f - std::min(Fraction(limits[k]), 1.0f)) * band.width + band.x + SideOffset() - mark.width / 2.0f;
    mark.y = band.y + (band.height - mark.height) / 2.0f;
  }
}

// With a limit of 60 the warning sounds from 40 seconds on. The counter lets each warning play
// once, in order, and it does not go back when a bonus lowers the time; the last limit has no
// warning.
void TimePanel::PlayWarnings() {
  const float elapsed = Elapsed();
  if (warningsPlayed == 0 && limits[0] <= elapsed + kWarningLead) {
    GetSound("20sec_to_star")->Play(false);
    ++warningsPlayed;
  }
  if (warningsPlayed == 1 && elapsed + kWarningLead >= limits[1]) {
    GetSound("20sec_to_star")->Play(false);
    ++warningsPlayed;
  }
}

// Marks whose limit has passed are lost (during play) or sent to the dialog (while counting);
// during play they come back when the time falls under their limit again.
void TimePanel::UpdateMarks() {
  const auto pass = [&](int32_t k) {
    if (counting) {
      SendStar(k);
    } else {
      stars[k]->Lose();
    }
  };
  // The third mark is not handled here: it leaves in Count, when the last limit is reached.
  if (stars[0]->Shown && GetStars() <= 2) pass(0);
  if (stars[1]->Shown && GetStars() <= 1) pass(1);
  // A star already sent to the dialog must not reappear on the band.
  if (counting) return;
  if (!stars[0]->Shown && GetStars() == 3) stars[0]->Show(0.0f);
  if (!stars[1]->Shown && GetStars() >= 2) stars[1]->Show(0.0f);
}

// A star to the dialog's next slot: from the mark, hidden at once, or from no mark (relax mode).
void TimePanel::SendStar(int32_t mark) {
  if (mark >= 0) {
    stars[mark]->Hide(-1.0f);
    stars[mark]->alpha = 0.0f;
  }
  // The slot is used up even if no dialog is found or no flight starts, so later stars keep their
  // places.
  const int32_t slot = starsSent++;
  const Level* level = TheLevel();
  const LevelCompletedManager* completion =
      level ? dynamic_cast<const LevelCompletedManager*>(level->completion.Get()) : nullptr;
  const LevelCompletedDialog* dialog = completion ? completion->dialog.Get() : nullptr;
  if (!dialog || slot >= static_cast<int32_t>(dialog->starSlots.size())) return;
  const Handle<LevelCompletedStarSlot> target = dialog->starSlots[slot];
  try {
    const Handle<LevelCompletedStar> star = mark >= 0 ? LevelCompletedStar::Create(stars[mark], target)
                                                      : LevelCompletedStar::CreateForSlot(target);
    // On arrival the star calls back to its own slot, found through that slot's index.
    star->arrival = MethodCallback::Bind(target->selfIndex, &LevelCompletedStarSlot::OnStarArrived);
  } catch (const GameError& e) {
    kqLogError("time panel", "star %d cannot fly (%s); its slot is lit at once", slot + 1, e.what());
    target->LightUp();
  }
}

void TimePanel::Count(float dt) {
  // Stops exactly at the last limit. In relax mode the third mark is only hidden, without a
  // flight, but still counts as sent.
  if (countedTime >= limits[2] && stars[2]->Shown) {
    if (Relax()) {
      stars[2]->Hide(-1.0f);
      stars[2]->alpha = 0.0f;
      ++starsSent;
    } else {
      SendStar(2);
    }
    countedTime = limits[2];
    return;
  }
  // With all marks gone there is nothing left to count.
  if (!stars[0]->Shown && !stars[1]->Shown && !stars[2]->Shown) return;
  // Spends the remaining time evenly over the count: 60 seconds left run at 15 per second for 4
  // seconds.
  countedTime += remainingAtCountStart * dt / kCountTime;
  const int32_t u = starsSent;
  // Relax mode has no limits to pass, so stars leave at equal thirds: with 90 seconds remaining,
  // at 30, 60 and 90. At most one goes per update.
  if (Relax() && u < 3 && countedTime >= static_cast<float>(u + 1) * remainingAtCountStart / 3.0f) SendStar(-1);
}

// ---- Tip.

void TimePanel::UpdateTip(float dt) {
  if (isHovered && !counting && !Relax()) {
    // A negative step asks ShowTip to create the window; hovering again while it closes reopens
    // the same one.
    ShowTip(tip ? dt : -1.0f);
    tip->Open = 1;
  } else if (tip) {
    tip->Open = 0;
  }
  // Waits for the closing to finish, then takes the window off the level before dropping the
  // handle.
  if (tip && !tip->Open && tip->Appear == 0.0f) {
    if (Level* level = TheLevel()) level->RemoveObject(tip);
    tip = nullptr;
  }
}

void TimePanel::ShowTip(float dt) {
  const bool creating = dt < 0.0f;
  if (creating) {
    Level* level = TheLevel();
    if (!level) return;
    tip = PopUpWindow::CreateDefault();
    level->AddObject(tip);
    BuildTip();
    tip->Open = 1;
  }
  // The code below indexes three rows, as BuildTip made them.
  if (tip->Rows.Count() < 3) ThrowGameError("time panel: the tip has lost a row");
  if (!tip->Closing) {
    const float elapsed = Elapsed();
    const ResourceRef<BitmapFont> font = DefaultFont();
    for (int32_t r = 1; r <= 2; ++r) {
      Array<Handle<TextInfo>>& row = tip->Rows[r];
      // Row 1 pairs with limits[0] and row 2 with limits[1]; a limit of 60 at 45 seconds shows 15
      // left, and the row hides once nothing is left.
      const float left = limits[r - 1] - elapsed;
      for (const Handle<TextInfo>& line : row) line->Shown = left > 0.0f ? 1 : 0;
      // Relies on the clock text being the last entry of its row.
      if (left > 0.0f) row[row.Count() - 1]->Layout = FormattedText::Create(FormatClockTime(left), font);
    }
    const float firstHeight = ContentHeight(*tip->Rows[0][0]);
    const float lineHeight = firstHeight + 1.0f;
    const bool secondShown = tip->Rows[1][0]->Shown != 0;
    // With a line height of 20 the rows sit at 0, 30 and 50; when the second is hidden the third
    // moves up to 30. Rows after the first are centred on these heights, hence the half height
    // taken off below.
    const float rowTops[] = {0.0f, 1.5f * lineHeight, (secondShown ? 2.5f : 1.5f) * lineHeight};
    for (int32_t r = 0; r < 3; ++r) {
      Array<Handle<TextInfo>>& row = tip->Rows[r];
      float total = 0.0f;
      for (const Handle<TextInfo>& line : row) total += line->Margin.left + ContentWidth(*line) + line->Margin.right;
      float cursor = (kTipWidth - total) / 2.0f;
      const float top = r == 0 ? 0.0f : rowTops[r] - static_cast<float>(NearestPixel(ContentHeight(*row[0]) / 2.0f));
      for (const Handle<TextInfo>& line : row) {
        const float at = cursor + line->Margin.left;
        cursor = at + ContentWidth(*line) + line->Margin.right;
        if (creating) {
          // A new tip starts with its lines in place; later changes glide.
          Jump(line->OffsetX, at);
          Jump(line->OffsetY, top);
        } else {
          // Started only for a new target, since calling it on every update would keep restarting
          // the movement.
          if (line->OffsetX.target != at) line->OffsetX.AnimateTo(at);
          if (line->OffsetY.target != top) line->OffsetY.AnimateTo(top);
        }
      }
    }
  }
  tip->PlaceNear(Handle<GameObject>::FromIndexCounted(selfIndex), 0.0f, 0.0f);
  if (creating) {
    // Lets the window open at its final place and size instead of growing towards them.
    for (AnimatedValue* v : {&tip->AnimX, &tip->AnimY, &tip->AnimWidth, &tip->AnimHeight}) Jump(*v, v->target);
    tip->Update(0.001f);
  }
}

// Row 1: the title and the mode, together centred in the tip's width; rows 2 and 3: three and two
// stars and the time left to them.
void TimePanel::BuildTip() {
  tip->Rows.Clear();
  const ResourceRef<BitmapFont> font = DefaultFont();
  const auto text = [&](const WString& words, Color colour) {
    return TextInfo::CreateWithFont(words.View(), font, {0.0f, 0.0f}, colour);
  };
  const bool hardcore = CurrentGameMode() == GameMode::Hardcore;
  const Handle<TextInfo> title = text(DialogText("time bar mode tip"), kTitleColour);
  const Handle<TextInfo> mode = text(WString::Concat(u" ", DialogText(hardcore ? "mode hardcore" : "mode normal").View()),
                                     hardcore ? kHardcoreColour : kNormalColour);
  title->Margin.right = 5.0f;
  // Half of what the title, gap and mode leave free: widths of 80 and 45 with the gap of 5 leave
  // 70, so 35 goes on each side and the row fills the tip's 200.
  const float side = kTipWidth / 2.0f - (ContentWidth(*title) + title->Margin.right + ContentWidth(*mode)) / 2.0f;
  title->Margin.left = mode->Margin.right = side;
  Array<Handle<TextInfo>> first;
  first.Append(title);
  first.Append(mode);
  tip->Rows.Append(std::move(first));
  for (int32_t count : {3, 2}) {
    Array<Handle<TextInfo>> row;
    for (int32_t i = 0; i < count; ++i) {
      const Handle<TextInfo> star = TextInfo::FromImage(String(kTipStar), {0.0f, 0.0f});
      star->Margin.left = 2.0f;
      row.Append(star);
    }
    // An empty text that ShowTip fills with the time; it has to stay last in the row.
    row.Append(text(WString(), kTitleColour));
    tip->Rows.Append(std::move(row));
  }
}

// ---- Freeze.

void TimePanel::UpdateIce(float dt) {
  const QuadRect band = BoxOf(bandImage);
  const float off = SideOffset();
  ice->SetPosition({band.x, band.y - kIceRise});
  ice->width = band.width;
  ice->height = band.height;
  const float iceWidth = SpriteOf(ice->image).boxWidth;
  if (frozen) {
    iceFill = std::clamp(iceFill + dt * kIceGrowRate, 0.0f, 1.0f);
    // Eases the growth in and out: a quarter of the way gives about 0.146. The ends are set
    // exactly, so that the comparison with 1 below does not hang on rounding.
    ice->fill = iceFill == 0.0f   ? 0.0f
                : iceFill == 1.0f ? 1.0f
                                  : (std::sin(iceFill * std::numbers::pi_v<float> - std::numbers::pi_v<float> / 2.0f) + 1.0f) / 2.0f;
    // Zero while frozen arms the break: the first update after the freeze finds it and shatters
    // the ice.
    iceBreakTimer = 0.0f;
    if (ice->fill < 1.0f) {
      // Holding the instance keeps the sound from starting again on every update; it is let go
      // when the ice is full.
      if (!freezeSoundInstance) freezeSoundInstance = freezeSound->PlayAt({x, y}, false);
      const float pw = iceFillUpParticles->width;
      // Keeps the particles at the ice's moving left edge: at fill 0.25, a 400 wide ice and 40
      // wide particles give 270 before the offsets.
      iceFillUpParticles->anchorX = FloorF((1.0f - ice->fill) * (iceWidth - pw)) + off + band.x - pw / 2.0f;
      iceFillUpParticles->anchorY = band.y;
      iceFillUpParticles->Start(0.0f);
    } else {
      freezeSoundInstance = nullptr;
      iceFillUpParticles->Stop();
      iceParticles->Start(0.0f);
      iceSparklesParticles->Start(0.0f);
    }
  } else if (iceBreakTimer == 0.0f) {  // a freeze has just ended
    iceParticles->Stop();
    iceSparklesParticles->Stop();
    iceBreakParticles->Stop();
    iceBreakParticles->Start(0.0f);
    iceBreakSound->PlayAt({x, y}, false);
    iceBreakTimer = kIceBreakTime;
  } else if (iceBreakTimer > 0.0f) {
    // Never exactly 0 again, which would break the ice a second time.
    iceBreakTimer -= dt;
    if (iceBreakTimer <= 0.0f) iceBreakTimer = -1.0f;
  } else {
    // The ice stays up until the break time has run out. This branch then runs on every update
    // until the next freeze, so a level timer stopped by other means is started again here.
    ice->fill = iceFill = 0.0f;
    if (Level* level = TheLevel()) level->timerRunning = true;
    iceBreakTimer = -1.0f;
  }
  for (ParticlesObject* p : {iceParticles.Get(), iceBreakParticles.Get(), iceSparklesParticles.Get()}) {
    p->anchorX = iceWidth / 2.0f + band.x - 10.0f + off;
    p->anchorY = band.y;
  }
}

// ---- Time bonus.

void TimePanel::PayBackStep(float dt) {
  const QuadRect band = BoxOf(bandImage);
  Level* level = TheLevel();
  // The bar's length in pixels, the same measure as greenHead.
  const float remaining = (1.0f - Fraction(Elapsed())) * band.width;
  if (pendingTimeBonus > 0.0f) {
    greenParticles->Start(0.0f);
    // Crosses the whole band in two seconds.
    greenHead += band.width * dt * kHeadRate;
    if (remaining < greenHead) {
      // Turns the overrun into seconds: on a 400 wide band worth 120 seconds, a head 10 pixels
      // past the bar pays 3. Taking them off the level time lengthens the bar by the same 10
      // pixels, so it follows the head until the bonus is spent.
      const float paid = std::min((greenHead - remaining) / band.width * limits[2], pendingTimeBonus);
      pendingTimeBonus -= paid;
      if (level) level->levelTime -= paid;
    } else {
      // While the head is still inside the bar the start moves with it, so the green stretch
      // covers only the time won back.
      greenStart = greenHead;
    }
    greenParticles->anchorX = SideOffset() + band.x + greenHead - greenParticles->width / 2.0f;
    greenParticles->anchorY = band.y;
  }
  greenGlow = std::clamp(greenGlow + (greenHead > 0.0f && remaining > greenHead ? dt : -dt), 0.0f, 1.0f);
  if (greenGlow > 0.0f && greenHead > 0.0f && greenHead > greenAlpha) {
    greenAlpha += 2.0f * dt;
  } else if (greenGlow == 0.0f && greenAlpha != 0.0f) {
    // Fades only after the glow has run out. The clamp below stops it at exactly 0, and the next
    // branch then resets the stretch.
    greenAlpha -= dt / kGreenFadeTime;
  } else if (greenAlpha == 0.0f) {
    greenHead = 0.0f;
    greenAlpha = kGreenReset;
    greenParticles->Stop();
  }
  greenAlpha = std::clamp(greenAlpha, 0.0f, 1.0f);
}

// ---- Drawing.

bool TimePanel::FrameRect(QuadRect& into) const {
  if (Relax() || !panelImage || !panelImage->spriteAnimation) return false;
  const QuadRect box = BoxOf(panelImage);
  into = QuadRect{box.x + SideOffset(), box.y, box.width, box.height};
  return true;
}

void TimePanel::Draw(QuadBatcher& batcher) {
  if (Relax()) return;
  const float off = SideOffset();
  panelImage->Draw(batcher, {off, 0.0f}, kWhite);

  const Level* level = TheLevel();
  const QuadRect band = BoxOf(bandImage);
  const float t = counting ? countedTime : Elapsed();
  const float left = std::max(0.0f, 1.0f - Fraction(t));
  // Follows the level's timer and not the frozen flag, so the frozen picture stays while the ice
  // breaks.
  const Handle<Animation>& bar = !level || level->timerRunning ? bandImage : frozenBandImage;
  DrawColumns(batcher, bar, band.x + off, band.y, 0.0f, left * band.width, kWhite);
  // Drawn over the bar from where it ended when the head passed it.
  if (greenStart < greenHead) {
    DrawColumns(batcher, greenBandImage, band.x + off, band.y, greenStart, greenHead - greenStart,
                Color::ScaleAlpha(kWhite, greenAlpha));
  }
  // Drawn last, so the particles lie over both bands.
  for (ParticlesObject* p : {iceParticles.Get(), iceBreakParticles.Get(), iceFillUpParticles.Get(),
                             iceSparklesParticles.Get(), greenParticles.Get()}) {
    p->DrawItems(batcher);
  }
}

}  // namespace Game
