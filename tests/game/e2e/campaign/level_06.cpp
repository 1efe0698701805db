#include <vector>

#include "game/characters/santa.h"
#include "game/characters/santa_deer.h"
#include "game/characters/santa_house.h"
#include "game/objects/box_with_decorations.h"
#include "game/objects/christmas_tree.h"
#include "game/objects/quest_present.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

namespace {

template <class T>
void Add(Game::Level& level, std::vector<Game::MapObject*>& found) {
  for (T* one : game_test::ObjectsOn<T>(level)) found.push_back(one);
}

}  // namespace

// The new-year clearing: Santa is talked to first and his speech skipped; then whatever takes a
// press is pressed while the workers are free (the elf, the box of decorations, the Christmas tree
// at each of its stages, Santa's house and deck, the deer, the presents), each speech skipped, until
// every one of Santa's quests is done and the level won.
bool CampaignPlayer::PlayLevel6(Game::Level& level) {
  const auto targets = [&] {
    std::vector<Game::MapObject*> found;
    Add<Game::Santa>(level, found);
    Add<Game::Elf>(level, found);
    Add<Game::BoxWithDecorations>(level, found);
    Add<Game::ChristmasTree>(level, found);
    Add<Game::SantaHouse>(level, found);
    Add<Game::SantaSnowdeck>(level, found);
    Add<Game::SantaDeer>(level, found);
    Add<Game::QuestPresent>(level, found);
    std::erase_if(found, [](const Game::MapObject* target) { return !target->affordable || !target->enoughPeople; });
    return found;
  };
  PlayQuests(level, [&] { return Won(level); }, targets, 12000);
  return WonOrReport(level);
}

}  // namespace campaign
