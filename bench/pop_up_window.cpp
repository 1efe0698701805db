// Pop-up windows as a level steps them: every map object holds nine (its tooltip, hints and
// panels), nearly all closed, and each steps its lines' fades whether it is shown or not.
//
// - BM_StepLevelPopUps: one step of 1,800 windows (200 objects x 9), each with two text lines
//   and one a bar, closed; items per second count windows.
// - BM_PlaceTooltip: measuring and placing an open tooltip of four lines and two controls by its
//   object, as the tooltip does whenever its content changes; items per second count placements.
// The frame pictures are registered from memory; nothing is drawn.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "game/app/game.h"
#include "game/gui/pop_up_window.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"

namespace {

constexpr int kWindows = 200 * 9;

// The nine frame pieces and the close button's normal picture, one piece each.
std::string Description() {
  std::string xml = "<animations>";
  for (const char* name : {"corner_top", "corner_bot", "border_top", "border_bot", "side", "background",
                           "shadow_background", "shadow_corner", "shadow_frame"}) {
    xml += std::string("<animation name=\"") + name +
           "\"><frame><sprite width=\"16\" height=\"16\" realwidth=\"16\" realheight=\"16\"/></frame></animation>";
  }
  return xml + "</animations>";
}

// The game object and the registered pieces, for as long as it lives.
class PopUpScene {
 public:
  PopUpScene() {
    game_ = Create<Game::Game>();
    Game::gGame = game_.Get();
    const std::string xml = Description();
    const String file = String(Game::kPopUpFolder) + "pieces.xml";
    AnimationXmlReader reader;
    reader.LoadMemory(xml.c_str(), static_cast<int32_t>(xml.size()), file);
    ReadAnimationFile(reader, file);
  }
  ~PopUpScene() {
    game_ = nullptr;
    Game::gGame = nullptr;
    ClearResourceCaches();
    gSpriteAnimationCache->Clear();
  }

  static Handle<Game::PopUpWindow> MakeWindow(int lines, int controls) {
    Handle<Game::PopUpWindow> w = Game::PopUpWindow::CreateDefault();
    for (int i = 0; i < lines; ++i) {
      w->Rows.Append(Array<Handle<Game::TextInfo>>());
      w->Rows[i].Append(Game::TextInfo::CreateWithFont(u"wood 120", ResourceRef<BitmapFont>(),
                                                       {0.0f, 25.0f * static_cast<float>(i)}, Color{0, 0, 0, 255}));
    }
    for (int i = 0; i < controls; ++i) w->Buttons.Append(Create<Game::Control>());
    return w;
  }

 private:
  Handle<Game::Game> game_;
};

void BM_StepLevelPopUps(benchmark::State& state) {
  PopUpScene scene;
  std::vector<Handle<Game::PopUpWindow>> windows;
  for (int i = 0; i < kWindows; ++i) windows.push_back(PopUpScene::MakeWindow(2, 1));
  for (auto _ : state) {
    for (const Handle<Game::PopUpWindow>& w : windows) w->Update(0.017f);
  }
  state.SetItemsProcessed(state.iterations() * kWindows);
}
BENCHMARK(BM_StepLevelPopUps)->Unit(benchmark::kMicrosecond);

void BM_PlaceTooltip(benchmark::State& state) {
  PopUpScene scene;
  const Handle<Game::PopUpWindow> tip = PopUpScene::MakeWindow(4, 2);
  tip->Open = 1;
  const Handle<Game::GameObject> anchor = Create<Game::GameObject>();
  anchor->SetPosition({400.0f, 300.0f});
  anchor->width = anchor->height = 80.0f;
  float dx = 0.0f;
  for (auto _ : state) {
    tip->PlaceNear(anchor, dx, 0.0f);
    dx = dx == 0.0f ? 1.0f : 0.0f;  // a new place each time, so the frame eases
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlaceTooltip)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
