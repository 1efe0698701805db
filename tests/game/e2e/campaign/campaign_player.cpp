#include "tests/game/e2e/campaign/campaign_player.h"

#include <iterator>

namespace campaign {

bool CampaignPlayer::PlayLevel(int32_t n, Game::Level& level) {
  using Script = bool (CampaignPlayer::*)(Game::Level&);
  struct Entry {
    int32_t level;
    Script script;
  };
  static constexpr Entry kScripts[] = {
      {-3, &CampaignPlayer::PlayLevelMinus3}, {-2, &CampaignPlayer::PlayLevelMinus2},
      {-1, &CampaignPlayer::PlayLevelMinus1}, {1, &CampaignPlayer::PlayLevel1},
      {2, &CampaignPlayer::PlayLevel2},       {3, &CampaignPlayer::PlayLevel3},
      {4, &CampaignPlayer::PlayLevel4},       {5, &CampaignPlayer::PlayLevel5},
      {6, &CampaignPlayer::PlayLevel6},       {7, &CampaignPlayer::PlayLevel7},
      {8, &CampaignPlayer::PlayLevel8},       {9, &CampaignPlayer::PlayLevel9},
      {10, &CampaignPlayer::PlayLevel10},     {11, &CampaignPlayer::PlayLevel11},
      {12, &CampaignPlayer::PlayLevel12},     {13, &CampaignPlayer::PlayLevel13},
      {14, &CampaignPlayer::PlayLevel14},     {15, &CampaignPlayer::PlayLevel15},
      {16, &CampaignPlayer::PlayLevel16},     {17, &CampaignPlayer::PlayLevel17},
      {18, &CampaignPlayer::PlayLevel18},     {19, &CampaignPlayer::PlayLevel19},
      {41, &CampaignPlayer::PlayLevel41},
  };
  for (const Entry& entry : kScripts) {
    if (entry.level == n) return (this->*entry.script)(level);
  }
  ADD_FAILURE() << "level " << n << " has no script";
  return false;
}

}  // namespace campaign
