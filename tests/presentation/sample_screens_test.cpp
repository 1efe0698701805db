// The sample tree holds what the road from start-up to a won level asks for (splash, start screen,
// main menu and its dialogs, world map, comic, briefing, level -3 with its HUD, objects and
// workers, the level completed dialog), under the game's own names, in the form the engine reads:
// the animations registered from "data\animations.xml" with pages that load, pieces whose sizes
// agree with the layouts that assemble them, the logos, the caustics, the click and the win music.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/files/file_manager.h"
#include "engine/graphics/sprite.h"
#include "engine/platform/sys_folders_testing.h"
#include "engine/sound/sound_lib_testing.h"
#include "presentation/game_sound.h"
#include "presentation/image.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/gr_test_support.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::LogCapture;

class SampleScreens : public gr_test::RecordingGraphics {
 protected:
  void SetUp() override {
    sysSetProgramFolder(testing_support::SampleDir().string());
    RecordingGraphics::SetUp();
    ASSERT_EQ(Start(gfx::RecordingConfig{}, 1024, 768, 0), kGrInitOk);
    grInstallSpriteLibrary();
    gSpriteAnimationCache->Clear();
  }
  void TearDown() override {
    ClearResourceCaches();
    gSpriteAnimationCache->Clear();
    RecordingGraphics::TearDown();
  }
  testing_support::EngineEnv env;
};

// The box of frame 0 (what the screens place by) and its real size, with every page of the
// animation loaded through the image cache and holding its pieces.
struct Seen {
  bool found = false;
  float left = 0, top = 0, width = 0, height = 0;
  std::string pageProblem;
};

Seen Look(const std::string& key) {
  Seen seen;
  SecondRef<SpriteAnimation> a = FindSpriteAnimation(String(key.c_str()));
  if (!a) return seen;
  seen.found = true;
  seen.left = a->boxLeft, seen.top = a->boxTop, seen.width = a->boxWidth, seen.height = a->boxHeight;
  for (int32_t f = 0; f < a->FrameCount() && seen.pageProblem.empty(); ++f) {
    for (const SpritePiece& piece : a->frames[f]) {
      // The texture rectangle in pixels, before the first load turns it into fractions.
      const bool inPixels = !a->pageConverted[piece.page];
      const float right = piece.texLeft + std::fabs(piece.texWidth), bottom = piece.texTop + piece.texHeight;
      SecondRef<Image> page;
      try {
        page = a->GetPage(piece.page);
      } catch (const GameError& e) {
        seen.pageProblem = e.what();
        break;
      }
      if (inPixels && (right > static_cast<float>(page->width) || bottom > static_cast<float>(page->height))) {
        seen.pageProblem = std::string(a->PageName(piece.page).CStr()) + " is smaller than its pieces";
      }
    }
  }
  return seen;
}

TEST_F(SampleScreens, EveryPictureTheScreensNameIsAnAnimationWithItsPages) {
  LogCapture log;
  LoadAnimationList();
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  struct Case {
    std::string key;
    float width, height;  // of the box; 0: only that it fits the screen
  };
  std::vector<Case> cases = {
      {"data\\images\\StartScreen\\background", 1366, 768},
      {"data\\images\\mainmenu\\main_menu", 1366, 768},
      {"data\\images\\map\\background", 1366, 768},
      {"data\\images\\levels\\level_-3\\ground", 1024, 768},
      {"data\\images\\gui\\logo\\main_menu_logo", 0, 0},
  };
  for (int i = 1; i <= 20; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "data\\images\\levels\\level_-3\\ground_%02d", i);
    cases.push_back({name, 143, 76});
  }
  for (const Case& c : cases) {
    const Seen seen = Look(c.key);
    ASSERT_TRUE(seen.found) << c.key;
    EXPECT_EQ(seen.pageProblem, "") << c.key;
    EXPECT_EQ(seen.left, 0.0f) << c.key << ": the screens draw these from their own left edge";
    if (c.width > 0) {
      EXPECT_EQ(seen.width, c.width) << c.key;
      EXPECT_EQ(seen.height, c.height) << c.key;
    } else {
      EXPECT_GT(seen.width, 0.0f) << c.key;
      EXPECT_LE(seen.width, 1024.0f) << c.key;
    }
  }
}

// A button sizes itself from its normal picture and draws the other states at the same place;
// a bar is laid out from its caps and track, its fill cut inside the track.
TEST_F(SampleScreens, ButtonStatesAndBarPiecesFitTogether) {
  LoadAnimationList();
  for (const std::string folder :
       {"data\\images\\gui\\large_menu_button\\", "data\\images\\gui\\dialog_button\\",
        "data\\images\\gui\\menu_button\\", "data\\images\\gui\\demolition_button\\",
        "data\\images\\gui\\load_button\\", "data\\images\\gui\\extra_large_menu_button\\",
        "data\\images\\gui\\tutorial\\close_button\\"}) {
    const Seen normal = Look(folder + "normal");
    ASSERT_TRUE(normal.found) << folder;
    EXPECT_EQ(normal.pageProblem, "") << folder;
    for (const char* state : {"over", "pressed", "innactive"}) {
      const Seen seen = Look(folder + state);
      ASSERT_TRUE(seen.found) << folder << state;
      EXPECT_EQ(seen.pageProblem, "") << folder << state;
      EXPECT_NEAR(seen.left, normal.left, 3.0f) << folder << state;
      EXPECT_NEAR(seen.top, normal.top, 3.0f) << folder << state;
      EXPECT_NEAR(seen.width, normal.width, 6.0f) << folder << state;
      EXPECT_NEAR(seen.height, normal.height, 6.0f) << folder << state;
    }
  }
  for (const std::string bar :
       {"data\\images\\StartScreen\\start_screen_bar\\", "data\\images\\gui\\progress_bar\\bonus_bar\\",
        "data\\images\\gui\\progress_bar\\work_progress_bar\\", "data\\images\\gui\\progress_bar\\small_green_bar\\"}) {
    const Seen sideEmpty = Look(bar + "progress_bar_side_empty"), sideFull = Look(bar + "progress_bar_side_full");
    const Seen track = Look(bar + "progress_bar_empty"), fill = Look(bar + "progress_bar_full");
    const Seen shine = Look(bar + "progress_bar_shine");
    for (const Seen* s : {&sideEmpty, &sideFull, &track, &fill, &shine}) {
      ASSERT_TRUE(s->found) << bar;
      EXPECT_EQ(s->pageProblem, "") << bar;
    }
    EXPECT_EQ(sideFull.width, sideEmpty.width) << bar;
    EXPECT_EQ(sideEmpty.height, track.height) << bar << ": the caps stand as high as the track";
    EXPECT_EQ(fill.width, track.width) << bar << ": a full fill reaches the right cap";
    EXPECT_GE(fill.top, track.top) << bar;
    EXPECT_LE(fill.top + fill.height, track.top + track.height) << bar;
    EXPECT_LE(2 * sideEmpty.width + track.width, 1024.0f) << bar;
  }
  // The bonus bar stands at (311, 725) on the goals band, as wide as the view's middle leaves it.
  const Seen cap = Look("data\\images\\gui\\progress_bar\\bonus_bar\\progress_bar_side_empty");
  const Seen track = Look("data\\images\\gui\\progress_bar\\bonus_bar\\progress_bar_empty");
  EXPECT_EQ(311 + 2 * cap.width + track.width, 1024 - 311.0f);
  const Seen band = Look("data\\images\\gui\\menu_achieve\\panel_jobs");
  EXPECT_LE(768 - band.height, 725.0f);
}

// Every picture the road from the main menu to a won level asks for by name is registered, and
// every page it draws from loads.
TEST_F(SampleScreens, EveryPictureOfTheRoadIsAnAnimationWithItsPages) {
  LogCapture log;
  LoadAnimationList();
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  std::vector<std::string> names;
  const auto add = [&](const std::string& folder, std::initializer_list<const char*> items) {
    for (const char* item : items) names.push_back(folder + item);
  };
  add("data\\images\\gui\\dialog_window\\",
      {"dialog_corner_top", "dialog_corner_bot", "dialog_border_top", "dialog_border_bot", "dialog_side_top",
       "dialog_side_bot", "dialog_side_weave", "dialog_background_shadow_corner", "dialog_background_shadow",
       "dialog_background", "dialog_corner_light", "dialog_border_light"});
  add("data\\images\\gui\\textbox\\", {"text_box_corner", "text_box_border", "text_box_background"});
  add("data\\images\\gui\\checkBox\\big\\", {"normal", "over", "checked"});
  add("data\\images\\map\\", {"logo", "ring", "star", "star_slot"});
  for (int c = 0; c <= 5; ++c) {
    names.push_back("data\\images\\map\\chapter_" + std::to_string(c));
    names.push_back("data\\images\\map\\chapter_" + std::to_string(c) + "_light");
  }
  for (int n = 1; n <= 11; ++n) names.push_back("data\\images\\map\\labels\\english\\" + std::to_string(n));
  add("data\\images\\map\\big_map_point\\", {"yellow", "yellow_selected", "green", "green_selected", "red",
                                             "red_selected", "star", "bonus", "bonus_selected"});
  add("data\\images\\map\\big_map_objects\\",
      {"bear", "bear_gray", "gate", "gate_gray", "house", "house_gray", "ship", "statue", "statue_gray", "totem",
       "totem_gray", "tower", "tower_gray", "tree", "tree_gray", "white_bear", "white_bear_gray", "snake", "chest",
       "fight"});
  add("data\\images\\", {"Flag"});
  add("data\\images\\gui\\npcdialog\\", {"frame"});
  add("data\\images\\levels\\level_-3\\", {"briefing"});
  add("data\\images\\levels\\level_-2\\", {"briefing"});
  add("data\\images\\levels\\level_-1\\", {"briefing"});
  add("data\\images\\levels\\level_01\\", {"briefing"});
  add("data\\images\\levels\\level_02\\", {"briefing"});
  add("data\\images\\levels\\level_03\\", {"briefing"});
  add("data\\images\\BriefingScreen\\", {"background", "background2", "background3", "background4"});
  add("data\\images\\gui\\briefing\\", {"back", "separator"});
  add("data\\images\\gui\\menu_achieve\\", {"goal_token"});
  add("data\\images\\GUI\\demolition_button\\", {"demolition_icon_on", "demolition_icon_off"});
  add("data\\images\\gui\\", {"no", "yes"});
  add("data\\images\\gui\\tutorial\\", {"arrow"});
  add("Data\\Images\\GUI\\", {"resources", "resources_icons"});
  for (const std::string r : {"food", "wood", "stone", "silver", "peoples", "druid"}) {
    names.push_back("data\\images\\gui\\resource_icons\\" + r);
    names.push_back("data\\images\\gui\\resource_icons\\" + r + "_big");
    if (r != "druid") names.push_back("Data\\Images\\GUI\\resource_icons\\blank_" + r);
  }
  add("data\\images\\gui\\resource_icons\\", {"worker_busy", "worker_free"});
  add("data\\images\\gui\\menu_achieve\\",
      {"time_panel", "time_band", "time_band_frozen", "time_band_green", "time_band_ice", "star", "panel_jobs",
       "experience_band", "expirience_panel", "experience_star"});
  add("data\\images\\gui\\icons\\",
      {"load", "chop_load", "star", "upgrade", "upgrade_gray", "builds_load", "melting_icon"});
  add("data\\images\\gui\\load_button\\", {"load", "speed", "speed_gray", "work", "work_gray", "house", "house_gray",
                                           "x2", "x2_gray", "skarnd", "skarnd_gray", "time", "time_gray"});
  add("data\\images\\objects\\select\\",
      {"green", "yellow", "red", "blue", "big_green", "big_yellow", "big_red", "big_blue"});
  add("data\\images\\objects\\path\\", {"green", "red"});
  add("data\\images\\objects\\trees\\tree_1\\", {"shadow", "crown_1", "crown_2", "trunk", "stumb"});
  add("data\\images\\objects\\buildings\\", {"main_building\\main_building", "main_building\\broken",
                                             "main_building\\flag", "mainbuilding\\snow", "woodfactory1\\ice"});
  add("data\\images\\objects\\lights\\", {"window_light"});
  for (const std::string pose : {"run", "carry", "build", "action", "axe", "pick", "talk", "wait"}) {
    for (const char* direction : {"n", "ne", "e", "se", "s"})
      names.push_back("Data\\Images\\skarnd\\" + pose + "\\" + direction);
  }
  add("Data\\Images\\skarnd\\", {"idle", "sword_animation", "happy1", "happy2", "ferry", "ferry_bag"});
  for (const char* direction : {"n", "ne", "e", "se", "s"}) {
    add(std::string("data\\images\\particles\\footprints\\") + direction + "\\", {"008", "002"});
  }
  add("data\\images\\gui\\dialog_window\\",
      {"star", "star_slot", "separator_horizontal", "text_field_corner", "text_field_border", "text_field_background"});
  add("data\\images\\gui\\extra_large_menu_button\\", {"normal", "over", "pressed", "innactive"});
  add("data\\images\\gui\\menu_achieve\\", {"time_star1"});
  add("data\\images\\gui\\pop_up\\", {"corner_top", "corner_bot", "border_top", "border_bot", "side", "background",
                                      "shadow_background", "shadow_corner", "shadow_frame"});
  for (const std::string& name : names) {
    const Seen seen = Look(name);
    EXPECT_TRUE(seen.found) << name;
    EXPECT_EQ(seen.pageProblem, "") << name;
  }
}

// The game lays the framed windows out from their pieces' sizes: the pieces have to agree.
TEST_F(SampleScreens, FramePiecesHaveTheSizesTheirLayoutsAssume) {
  LoadAnimationList();
  const std::string d = "data\\images\\gui\\dialog_window\\dialog_";
  const Seen cornerTop = Look(d + "corner_top"), cornerBot = Look(d + "corner_bot");
  const Seen weave = Look(d + "side_weave"), sideTop = Look(d + "side_top"), sideBot = Look(d + "side_bot");
  const Seen shadowCorner = Look(d + "background_shadow_corner"), shadow = Look(d + "background_shadow");
  const Seen cornerLight = Look(d + "corner_light"), borderLight = Look(d + "border_light");
  // The sides run from below the top corner to the lashing and on to the bottom corner: the layout
  // measures both halves with the top corner's height and places the second by the bottom one's.
  EXPECT_EQ(cornerTop.height, cornerBot.height);
  EXPECT_EQ(cornerTop.top, 0.0f);
  EXPECT_EQ(sideTop.width, sideBot.width);
  // The lashing, drawn at x - 8 and mirrored at x + width - 13, stands alike on both sides.
  EXPECT_EQ(weave.width, 21.0f);
  EXPECT_EQ(weave.left, 0.0f);
  EXPECT_EQ(weave.top, 0.0f);
  // The shadow corner is turned about its middle into each corner; the edges run as deep as it.
  EXPECT_EQ(shadowCorner.width, shadowCorner.height);
  EXPECT_EQ(shadow.height, shadowCorner.height);
  // The corner light is turned about its own corner; the border light lies beside it.
  EXPECT_EQ(cornerLight.width, cornerLight.height);
  EXPECT_EQ(borderLight.height, cornerLight.height);
  for (const std::string nine :
       {"data\\images\\gui\\textbox\\text_box_", "data\\images\\gui\\dialog_window\\text_field_"}) {
    const Seen corner = Look(nine + "corner"), border = Look(nine + "border");
    EXPECT_EQ(corner.width, corner.height) << nine << ": turned about its middle into each corner";
    EXPECT_EQ(border.height, corner.width) << nine << ": the edges meet the corners";
  }
  // The pop-up's frame is as thick along its sides as along its top and bottom.
  const std::string p = "data\\images\\gui\\pop_up\\";
  const Seen side = Look(p + "side"), borderTop = Look(p + "border_top"), borderBot = Look(p + "border_bot");
  EXPECT_EQ(side.width, borderTop.height);
  EXPECT_EQ(borderBot.height, borderTop.height);
  EXPECT_EQ(Look(p + "corner_top").height, Look(p + "corner_bot").height);
  // A tree's pieces are drawn at its foot: they stand above it, the trunk reaching down to it; the
  // four rings of a size share the red one's box, by which the game lays them out.
  const std::string tree = "data\\images\\objects\\trees\\tree_1\\";
  for (const char* piece : {"trunk", "crown_1", "crown_2", "stumb"}) {
    const Seen seen = Look(tree + piece);
    EXPECT_LT(seen.top, 0.0f) << piece;
    EXPECT_LE(seen.top + seen.height, 2.0f) << piece;
    EXPECT_LT(seen.left, 0.0f) << piece;
    EXPECT_GT(seen.left + seen.width, 0.0f) << piece;
  }
  EXPECT_NEAR(Look(tree + "trunk").top + Look(tree + "trunk").height, 0.0f, 2.0f);
  for (const std::string size : {"", "big_"}) {
    const Seen red = Look("data\\images\\objects\\select\\" + size + "red");
    for (const char* colour : {"green", "yellow", "blue"}) {
      const Seen ring = Look("data\\images\\objects\\select\\" + size + colour);
      EXPECT_EQ(ring.width, red.width) << size << colour;
      EXPECT_EQ(ring.height, red.height) << size << colour;
    }
  }
  // The worker's frames share one size (a worker's box of 128 x 128) and foot, whatever their tools
  // reach, so that a mirrored frame turns about the worker's middle; every loop has the twelve
  // frames whose strokes the game's sounds and footprints wait for.
  for (const char* pose : {"run\\e", "axe\\se", "carry\\n", "build\\e", "action\\s", "pick\\ne", "happy1", "ferry"}) {
    SecondRef<SpriteAnimation> a = FindSpriteAnimation(String(("data\\images\\skarnd\\" + std::string(pose)).c_str()));
    ASSERT_TRUE(a) << pose;
    EXPECT_EQ(a->realWidth, 128.0f) << pose;
    EXPECT_EQ(a->realHeight, 128.0f) << pose;
    EXPECT_EQ(a->frames[0].Count(), 2) << pose << ": the shadow and the figure";
    EXPECT_EQ(a->FrameCount(), 12) << pose;
  }
  // A load button's ring and signs are drawn at the frame's origin, where the button stands: they
  // lie on the button.
  const std::string l = "data\\images\\gui\\load_button\\";
  const Seen button = Look(l + "normal");
  EXPECT_GT(button.top, 700.0f) << "on the goals band";
  for (const char* piece : {"load", "speed", "work_gray"}) {
    const Seen seen = Look(l + piece);
    EXPECT_GE(seen.left, button.left) << piece;
    EXPECT_GE(seen.top, button.top) << piece;
    EXPECT_LE(seen.left + seen.width, button.left + button.width) << piece;
    EXPECT_LE(seen.top + seen.height, button.top + button.height) << piece;
  }
}

TEST_F(SampleScreens, TheInterfaceSpritesArePagesTheStartScreenLoadsAhead) {
  LoadAnimationList();
  for (const char* key : {"data\\images\\gui\\logo\\main_menu_logo", "data\\images\\gui\\large_menu_button\\normal",
                          "data\\images\\gui\\dialog_button\\innactive"}) {
    SecondRef<SpriteAnimation> a = FindSpriteAnimation(key);
    ASSERT_TRUE(a) << key;
    EXPECT_EQ(a->PageName(0), "data\\images\\gui_00.png") << key;
  }
  EXPECT_TRUE(fileExists("data\\images\\gui_00.png"));
}

TEST_F(SampleScreens, TheSplashLogosAreWideScreenPictures) {
  for (const char* name : {"data\\logo\\tovalin.jpg", "data\\logo\\publisher.jpg"}) {
    ASSERT_TRUE(fileExists(name)) << name;
    SecondRef<Image> logo = GetImage(name);
    ASSERT_TRUE(logo) << name;
    EXPECT_EQ(logo->width, 1366) << name;
    EXPECT_EQ(logo->height, 768) << name;
  }
}

// The caustics over a level's water: a sheet of 4 x 4 frames.
TEST_F(SampleScreens, TheCausticsAreASheetOfFrames) {
  SecondRef<Image> caustics = GetImage("data\\images\\caustics.png");
  ASSERT_TRUE(caustics);
  EXPECT_EQ(caustics->width % 4, 0);
  EXPECT_EQ(caustics->height % 4, 0);
  EXPECT_GE(caustics->width, 256);
}

// The sample's sounds through the game's own sound cache, on the manual output.
class SampleSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    sysSetProgramFolder(testing_support::SampleDir().string());
    sndSetOutput(AudioOutput::Manual);
    gSoundManager = new SoundManager();
  }
  void TearDown() override {
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    gSoundCache->Clear();
    SoundManager::Delete();
    sndSetOutput(AudioOutput::Device);
  }
  testing_support::EngineEnv env;
  LogCapture log;
};

TEST_F(SampleSounds, TheButtonClickIsAShortSound) {
  SecondRef<SoundEffect> click = GetSound("button_click");
  ASSERT_NE(click->sound, nullptr);
  EXPECT_GT(sndGetDuration(click->sound), 0.0);
  EXPECT_LT(sndGetDuration(click->sound), 0.25) << "a click, not a tune";
}

TEST_F(SampleSounds, TheLevelObjectsClicksAreShortSounds) {
  for (const char* name : {"waypoint_click", "wrongclick"}) {
    SCOPED_TRACE(name);
    SecondRef<SoundEffect> click = GetSound(name);
    ASSERT_NE(click->sound, nullptr);
    EXPECT_GT(sndGetDuration(click->sound), 0.0);
    EXPECT_LT(sndGetDuration(click->sound), 0.4) << "a click, not a tune";
  }
}

TEST_F(SampleSounds, TheWinMusicIsAShortLoop) {
  SecondRef<SoundInstance> music = GetMusic("data\\music\\Music_Level_Completed.ogg");
  ASSERT_TRUE(music);
  ASSERT_NE(music->sound, nullptr);
  EXPECT_GT(sndGetDuration(music->sound), 1.0);
  EXPECT_LT(sndGetDuration(music->sound), 10.0) << "a jingle, not a theme";
}

}  // namespace
