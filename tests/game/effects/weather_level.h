#pragma once
// What the weather tests share: a level's metadata of nothing but a weather record, the sample's
// first tutorial level booted with one, and what they read off the running game (the recording
// device's calls, the page an animation is drawn from).

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/gfx_recording.h"
#include "game/app/game.h"
#include "game/level/level.h"
#include "presentation/animation_player.h"
#include "presentation/sprite_animation.h"
#include "tests/game/harness/game_harness.h"

namespace weather_test {

inline constexpr const char* kTutorialMetadata = "data\\settings\\levels\\level_metadata_-3.bin";

// A level's metadata file with only this weather.
inline std::string WeatherMetadata(const std::string& weather) {
  return "<Level><Field Name=\"Weather\">" + weather + "</Field></Level>";
}

// An entry "Rain", "Snow" or "Fog" of the weather.
inline std::string Effect(const char* name, bool enabled, const char* power) {
  return std::string("<Field Name=\"") + name + "\"><SimpleField Name=\"Enabled\" Value=\"" +
         (enabled ? "true" : "false") + "\"/><SimpleField Name=\"Power\" Value=\"" + power + "\"/></Field>";
}

// A switch of the weather set: "Night", "Blizzard".
inline std::string Flag(const char* name) { return std::string("<SimpleField Name=\"") + name + "\" Value=\"true\"/>"; }

// The page image an animation's first frame is drawn from.
inline const Image* PageOf(const Handle<Game::Animation>& animation) {
  if (!animation || !animation->spriteAnimation) return nullptr;
  SecondRef<Image> page;
  TextureRect tex;
  animation->spriteAnimation->GetFirstPieceImage(page, tex);
  return page.Get();  // the sprite keeps it
}

class WeatherLevel : public game_test::GameHarness {
 protected:
  // Level -3 of the sample with only this weather, booted; `tree` may change other files.
  void BootWith(const std::string& weather,
                game_test::SampleTree tree = game_test::SampleKit::FullSample()) {
    ASSERT_NO_FATAL_FAILURE(
        Boot(tree.File(kTutorialMetadata, WeatherMetadata(weather)), game_test::BootTo::Level(-3)));
    level = Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get();
    ASSERT_NE(level, nullptr);
  }
  // The recording device the game draws on.
  static gfx::RecordingDevice& Device() { return *gfx::LastRecordingSystem()->LastDevice(); }

  Game::Level* level = nullptr;
};

}  // namespace weather_test
