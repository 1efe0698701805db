#pragma once
// The scripted player of the sample campaign: one script per sample level, each playing its level,
// loaded and on screen, until it is won with three stars. A won-level test boots a profile with its
// level open, plays the level's script and checks what the level showed on the way (WatchSteps sees
// every frame); the campaign test plays every script in turn through the game's own screens.
//
//   class Level15WonTest : public campaign::CampaignPlayer {};
//   Game::Level* level = BootLevelOpen(15);
//   WatchSteps([&] { gateSounded = gateSounded || ...; });
//   ASSERT_TRUE(PlayLevel(15, *level));
//
// A script clicks as a player does (in the level's coordinates, on what can be reached and takes a
// click), skips dialogues by their buttons and never sleeps or reads pixels; it stops once the level
// is won, or fails when it is not within its own frame limit.

#include <cstdint>

#include "game/level/level.h"
#include "tests/game/e2e/won_level.h"

namespace campaign {

class CampaignPlayer : public won_level::WonLevelTest {
 protected:
  // The script of level n played: whether the level ended won. A level with no script is a failure.
  bool PlayLevel(int32_t n, Game::Level& level);

  // One function a level, each in its own file (level_NN.cpp), so that each level's author owns it.
  bool PlayLevelMinus3(Game::Level& level);
  bool PlayLevelMinus2(Game::Level& level);
  bool PlayLevelMinus1(Game::Level& level);
  bool PlayLevel1(Game::Level& level);
  bool PlayLevel2(Game::Level& level);
  bool PlayLevel3(Game::Level& level);
  bool PlayLevel4(Game::Level& level);
  bool PlayLevel5(Game::Level& level);
  bool PlayLevel6(Game::Level& level);
  bool PlayLevel7(Game::Level& level);
  bool PlayLevel8(Game::Level& level);
  bool PlayLevel9(Game::Level& level);
  bool PlayLevel10(Game::Level& level);
  bool PlayLevel11(Game::Level& level);
  bool PlayLevel12(Game::Level& level);
  bool PlayLevel13(Game::Level& level);
  bool PlayLevel14(Game::Level& level);
  bool PlayLevel15(Game::Level& level);
  bool PlayLevel16(Game::Level& level);
  bool PlayLevel17(Game::Level& level);
  bool PlayLevel18(Game::Level& level);
  bool PlayLevel19(Game::Level& level);
  bool PlayLevel41(Game::Level& level);

  // Whether the level has been won (its completion has begun).
  static bool Won(const Game::Level& level) { return static_cast<bool>(level.completion); }
};

}  // namespace campaign
