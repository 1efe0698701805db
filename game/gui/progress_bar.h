#pragma once
// Game::ProgressBar: the game's horizontal bar. The start screen and the briefing show their
// loading with it; the level's bonus bar, the work bars and the small bars of map objects are bars
// of other folders.
//
// It is drawn from five sprite animations of one folder, the bar's size being two caps and the
// track (2 x cap width + track width, track height):
// - the caps "progress_bar_side_empty" and "progress_bar_side_full": the left cap is full as soon
//   as there is any progress, the right one, drawn as the left one mirrored, only at exactly 1;
// - the track "progress_bar_empty" between them, and over it the fill "progress_bar_full" cut at
//   the progress. Of fw = fill width x Progress, the first floor(fw) columns are drawn whole and
//   the next one at alpha fw - floor(fw), so the fill's end moves by fractions of a pixel;
// - "progress_bar_shine", held but never drawn.
// The whole bar is drawn white at alpha Fade, which follows Shown at 6 per second.
//
// The label (ShowLabel): "loading" in "Data\Fonts\condara18bold.font", black, laid out anew at
// every draw and centred over the track and on the caps. It glows in at 3 per second while the
// bar fills (0 < Progress < 1) and fades out otherwise. With WaitForKey a full bar shows "any key"
// instead, pulsing between alpha 0.6 and 1 as 0.6 + 0.4 (sin(BlinkTime) + 1) / 2, BlinkTime
// growing 6 per second while the full bar shows its label (one pulse about every 1.05 s): black
// fading out further would vanish into the pale fill, and the player must read it.
//
//   Handle<Game::ProgressBar> bar = Game::ProgressBar::CreateStartScreenBar(0, 1);
//   bar->ShowLabel = bar->WaitForKey = 1;
//   bar->SetProgress(0.5f);
//
// Input is the plain control's. A missing picture throws GameError while the bar is made; the
// label's font is loaded when a label is first drawn, and a missing one throws GameError there.

#include <cstdint>

#include "game/app/shared_pictures.h"
#include "game/gui/control.h"
#include "presentation/animation_player.h"
#include "presentation/bitmap_font.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {

inline constexpr const char* kStartScreenBarFolder = "data\\images\\StartScreen\\start_screen_bar";
inline constexpr const char* kSmallGreenBarFolder = "data\\images\\gui\\progress_bar\\small_green_bar\\";
inline constexpr const char* kProgressBarFont = "Data\\Fonts\\condara18bold.font";

class ProgressBar final : public Control {
 public:
  // The pictures of `folder` ('\' appended when it lacks one), at (0, 0), progress 0, without a
  // label; shown (Fade 1) or hidden (Fade 0). The creator's value is kept and never read.
  ProgressBar(int32_t creatorValue, const String& folder, uint8_t shown);
  ~ProgressBar() override = default;

  // The start screen's bar, on the folder kStartScreenBarFolder.
  static Handle<ProgressBar> CreateStartScreenBar(int32_t creatorValue, uint8_t shown);
  // The small bar of a map object, on the folder kSmallGreenBarFolder; shown (its owner hides it).
  static Handle<ProgressBar> MakeSmallGreen() { return Create<ProgressBar>(0, String(kSmallGreenBarFolder), 1); }

  // Progress = value clamped to 0..1.
  void SetProgress(float value);

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  Handle<SharedPictures> pieces{};  // the pictures below, shared by every bar of the folder
  Handle<Animation> SideEmpty{};
  Handle<Animation> SideFull{};
  Handle<Animation> ShineImage{};
  Handle<Animation> Track{};
  Handle<Animation> Fill{};
  uint8_t ShowLabel{};   // draw the text label
  uint8_t WaitForKey{};  // a full bar's label is "any key"
  float Progress{};      // 0..1
  float Fade{};          // 0..1, the bar's alpha
  float Glow{};          // 0..1, the alpha of "loading"
  int32_t CreatorValue{};
  float BlinkTime{};  // 6 x the seconds the full bar's label has shown

 private:
  void Init(int32_t creatorValue, const String& folder, uint8_t shown);
  void DrawFill(QuadBatcher& batcher, float left, float top, uint8_t alpha);
  void DrawLabel(QuadBatcher& batcher, const SpriteAnimation& cap);

  ResourceRef<BitmapFont> labelFont_{};
};

// The fill of the loading screens' bars (start screen, briefing) at a linear share 0..1 of their
// loading time: a half sine, slow at both ends (0 at 0, 0.5 at 0.5, 1 at 1).
float EasedLoadingProgress(float fraction);

}  // namespace Game
