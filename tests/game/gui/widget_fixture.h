#pragma once
// What the widget tests share: the game over a plain screen and the recording batcher (the
// screen tests' fixture), with a program folder that holds
// - the button templates "data\images\gui\dialog_button" and "...\large_menu_button" (all four
//   states, 150 x 46 and 256 x 66), "...\only_normal" (only "normal", its box at (5, 3), 40 x 20),
//   and the main menu's background and crest, each state on a page of its own; the icons
//   "data\images\gui\icons\melting_icon" and "...\load" (36 x 36) and the tutorial's arrow
//   "data\images\gui\tutorial\arrow" (48 x 64), their boxes at (0, 0); the entry fields' frame
//   pieces (field_pictures.h); the quit screen's background (1366 x 768) and the main menu's comic
//   pictures "data\images\mainmenu\<kind>_comics\..." (image, phantom and light, or only light for
//   the ship and the chest), their boxes at (300, 200), 100 x 150;
// - the sound script with "button_click", played on the sound library's manual output;
// - fonts: the default font (printable characters 10 x 20, the blank 6 wide), as
//   "Data\Fonts\myriadpro24regular05.font" a menu font of 12 x 24 glyphs and as
//   "Data\Fonts\condara18bold.font" a message font of 9 x 18.
// Presses go in through the screen: a hover pass at the point first, as the game's step does.
// Quads() lists what was drawn since the test began (or since ClearQuads), with the batcher's
// gradient and transform at the time of each quad.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/graphics/sprite.h"
#include "engine/sound/sound_lib.h"
#include "engine/sound/sound_lib_testing.h"
#include "game/app/game.h"
#include "game/app/tween_curves.h"
#include "game/gui/button.h"
#include "game/gui/list_view.h"
#include "game/gui/message_box.h"
#include "presentation/game_sound.h"
#include "presentation/quad_batcher_testing.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "tests/engine/app/engine_env.h"
#include "tests/game/app/screen_test_support.h"
#include "tests/game/gui/field_pictures.h"
#include "tools/imagegen/imagegen.h"
#include "tools/soundgen/soundgen.h"

namespace widget_test {

// An object whose methods widgets call back: the buttons (and lists, boxes) they were called with.
class Owner final : public Game::GameObject {
 public:
  void OnClick(Handle<Game::Button> button) { clicks.push_back(button.Index()); }
  void OnEnter(Handle<Game::Button> button) { entered.push_back(button.Index()); }
  void OnLeave(Handle<Game::Button> button) { left.push_back(button.Index()); }
  void OnKey(int32_t key, int32_t) { keys.push_back(key); }
  void OnSelect(Handle<Game::ListView> list) { selections.push_back(list->SelectedIndex); }

  std::vector<int32_t> clicks, entered, left, keys, selections;
};

// A picture of a test folder: its name, size and box offset.
struct Piece {
  std::string name;
  int w = 0, h = 0;
  int left = 0, top = 0;
};

// The framed windows' pieces, each of its own size, so that a draw shows which size it took.
inline const std::vector<Piece> kDialogPieces = {
    {"dialog_corner_top", 40, 50},  {"dialog_corner_bot", 44, 36},   {"dialog_border_top", 16, 30},
    {"dialog_border_bot", 16, 28},  {"dialog_side_top", 12, 16},     {"dialog_side_bot", 14, 16},
    {"dialog_side_weave", 21, 60},  {"dialog_background_shadow_corner", 30, 32},
    {"dialog_background_shadow", 16, 24}, {"dialog_background", 16, 16}, {"dialog_corner_light", 27, 23},
    {"dialog_border_light", 16, 20},
};
inline const std::vector<Piece> kPopUpPieces = {
    {"corner_top", 16, 14}, {"corner_bot", 18, 12},        {"border_top", 16, 8},
    {"border_bot", 16, 6},  {"side", 8, 16},               {"background", 16, 16},
    {"shadow_background", 16, 16}, {"shadow_corner", 16, 16}, {"shadow_frame", 16, 16},
};

// One quad as the batcher was asked for it, with the batcher's state at that moment.
struct SeenQuad {
  const Image* image = nullptr;
  QuadRect rect{};
  float angle = 0.0f;
  Point pivot{};
  Color colour{};
  const Material* material = nullptr;
  int32_t gradientMode = 0;
  Color gradientFrom{}, gradientTo{};
  Color tint{};
  Matrix3 projection{};
};

class QuadLog final : public QuadObserver {
 public:
  void OnQuad(const DrawnQuad& q) override {
    const QuadBatcher& b = *g_quadBatcher;
    quads.push_back({q.image, q.rect, q.angle, q.pivot, q.colour, q.material, b.gradientMode, b.gradientFrom,
                     b.gradientTo, b.tint, b.projection});
  }
  std::vector<SeenQuad> quads;
};

class WidgetTest : public screen_test::LoopTest {
 protected:
  void SetUp() override {
    WriteStates("data\\images\\gui\\dialog_button", {"normal", "over", "pressed", "innactive"}, 0, 0, 150, 46);
    WriteStates("data\\images\\gui\\large_menu_button", {"normal", "over", "pressed", "innactive"}, 0, 0, 256, 66);
    WriteStates("data\\images\\gui\\only_normal", {"normal"}, 5, 3, 40, 20);
    WriteStates("data\\images\\gui\\icons", {"melting_icon", "load"}, 0, 0, 36, 36);
    WriteStates("data\\images\\gui\\tutorial", {"arrow"}, 0, 0, 48, 64);
    WriteStates("data\\images\\gui\\tutorial\\close_button", {"normal", "over", "pressed", "innactive"}, 0, 0, 24, 22);
    WritePieces("data\\images\\gui\\dialog_window", kDialogPieces);
    WritePieces("data\\images\\gui\\pop_up", kPopUpPieces);
    WriteStates("data\\images\\mainmenu", {"main_menu"}, 0, 0, 1366, 768);
    WriteStates("data\\images\\gui\\logo", {"main_menu_logo"}, 10, 0, 580, 236);
    WriteStates("data\\images\\QuitScreen", {"background"}, 0, 0, 1366, 768);
    for (const char* kind : {"ship", "chest"}) {
      WriteStates(std::string("data\\images\\mainmenu\\") + kind + "_comics", {"light"}, 300, 200, 100, 150);
    }
    for (const char* kind : {"statue", "christmas", "hold", "loki"}) {
      WriteStates(std::string("data\\images\\mainmenu\\") + kind + "_comics", {"image", "phantom", "light"}, 300,
                  200, 100, 150);
    }
    imagegen::WriteBytes(env.program() + "/data/fonts/glyphs.png", imagegen::PngBytes(imagegen::Picture(256, 128)));
    env.WriteProgramFile("data/sound.ini", "[button_click]\nsound=data\\sounds\\click.wav\n");
    const std::vector<uint8_t> click = soundgen::WavBytes(soundgen::Tone(880, 0.05, 44100, 2));
    env.WriteProgramFile("data/sounds/click.wav", std::string(click.begin(), click.end()));

    LoopTest::SetUp();
    grInstallSpriteLibrary();
    gSpriteAnimationCache->Clear();
    for (const std::string& file : descriptions_) LoadAnimationFile(String(file.c_str()));
    LoadFieldPictures(env);
    sndSetOutput(AudioOutput::Manual);
    gSoundManager = new SoundManager();

    game->defaultFont = GlyphFont(10, 20);
    gFontCache->Insert(String(Game::kMenuCaptionFont).ToLower(), SecondRef<BitmapFont>(GlyphFont(12, 24)));
    gFontCache->Insert(String(Game::kMessageFont).ToLower(), SecondRef<BitmapFont>(GlyphFont(9, 18)));
    InitTweenCurves();
    owner = Create<Owner>();
    previousObserver_ = SetQuadObserver(&quadLog_);
  }

  void TearDown() override {
    SetQuadObserver(previousObserver_);
    owner = nullptr;
    LoopTest::TearDown();
    ClearResourceCaches();
    gSpriteAnimationCache->Clear();
    SoundManager::Delete();
    sndSetOutput(AudioOutput::Device);
  }

  // A font whose printable characters are w x h on a 256 x 128 page; the blank is h / 3 wide.
  ResourceRef<BitmapFont> GlyphFont(int32_t w, int32_t h) {
    ResourceRef<BitmapFont> font = render_test::FontWithPage(GetImage("data\\fonts\\glyphs.png"), 128);
    for (char16_t c = 0x21; c < 0x7F; ++c) font->glyphs[c] = BitmapFontGlyph{0, 0, w, h, 0.0f, 0.0f, 0.05f, 0.2f};
    font->glyphs[u' '] = BitmapFontGlyph{0, 0, 0, h, -1.0f, 0.0f, 0.0f, 0.0f};
    font->FinishGlyphs();
    return font;
  }

  const std::vector<SeenQuad>& Quads() const { return quadLog_.quads; }
  void ClearQuads() { quadLog_.quads.clear(); }


  // How many sounds have been started since the sound manager was made.
  static int32_t SoundsPlayed() { return gSoundManager->playing.Count(); }

  // Input through the screen, as the game's step and input routine hand it on.
  void Hover(Point p) { screen->OnHover(p); }
  void Press(Point p) {
    screen->OnHover(p);
    screen->OnPress(p, 0);
  }
  void MoveHeld(Point p) { screen->OnMove(p, 0); }
  void Release(Point p) { screen->OnRelease(p, 0); }
  void Click(Point p) {
    Press(p);
    Release(p);
  }

  // A button of a template on the screen at (x, y), its clicks, enters and leaves going to owner.
  Handle<Game::Button> AddButton(const char* folder, float x, float y) {
    Handle<Game::Button> b = Game::Button::MakeFromTemplate(String(folder));
    b->SetPosition({x, y});
    Bind(*b);
    screen->AddObject(b);
    return b;
  }
  void Bind(Game::Button& b) {
    b.OnClick = MethodCallback::Bind(owner->selfIndex, &Owner::OnClick);
    b.OnEnter = MethodCallback::Bind(owner->selfIndex, &Owner::OnEnter);
    b.OnLeave = MethodCallback::Bind(owner->selfIndex, &Owner::OnLeave);
  }

  testing_support::EngineEnv env;
  Handle<Owner> owner;

 protected:
  // Test folders; SetUp registers what was written before it ran.
  // The same pieces (box at (left, top), w x h) under several names.
  void WriteStates(const std::string& folder, const std::vector<std::string>& names, int left, int top, int w, int h) {
    std::vector<Piece> pieces;
    for (const std::string& name : names) pieces.push_back({name, w, h, left, top});
    WritePieces(folder, pieces);
  }
  // One description file in `folder` with one animation per piece, each one sprite of its own page
  // (the pages told apart by colour), its box at (left, top) and w x h large, as real as its box.
  void WritePieces(const std::string& folder, const std::vector<Piece>& pieces) {
    std::string xml = "<animations>";
    for (size_t i = 0; i < pieces.size(); ++i) {
      const Piece& p = pieces[i];
      xml += "<animation name=\"" + p.name + "\"><frame><sprite image=\"" + std::to_string(i) +
             "\" left=\"0\" top=\"0\" width=\"" + std::to_string(p.w) + "\" height=\"" + std::to_string(p.h) +
             "\" x=\"" + std::to_string(p.left) + "\" y=\"" + std::to_string(p.top) + "\" realwidth=\"" +
             std::to_string(p.left + p.w) + "\" realheight=\"" + std::to_string(p.top + p.h) + "\"/></frame></animation>";
      char page[16];
      std::snprintf(page, sizeof page, "/states_%02d.png", static_cast<int>(i));
      imagegen::Picture picture(64, 64);
      for (int py = 0; py < 64; ++py) {
        for (int px = 0; px < 64; ++px) picture.Set(px, py, 0x806040FFu + static_cast<uint32_t>(i) * 0x10000000u);
      }
      imagegen::WriteBytes(env.program() + "/" + Slashes(folder) + page, imagegen::PngBytes(picture, true));
    }
    env.WriteProgramFile(Slashes(folder) + "/states.xml", xml + "</animations>");
    descriptions_.push_back(folder + "\\states.xml");
  }
  // On disk in lower case, as the sample tree keeps its files (the file manager finds any case).
  static std::string Slashes(std::string name) {
    for (char& c : name) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  }

 private:
  std::vector<std::string> descriptions_;
  QuadLog quadLog_;
  QuadObserver* previousObserver_ = nullptr;
};

}  // namespace widget_test
