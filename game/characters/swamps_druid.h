#pragma once
// Game::SwampsDruid: the druid of the swamps (type id 44, row "druid", key "npc_druid", picture
// "data\images\NPCs\Druid"), a story character who stands on a building lot until the player has
// talked to him, then fades away.
//
// - Set up on the level: he covers the lot he stands on while `fadingIn` (the level's lot pass
//   reads CoversNow, and runs again at once), and the druid hut's card of the shop is locked.
// - Talked to (his speech starts at 10 and stays there): the talk goal "talk druid" counts one, he
//   takes no more clicks and no hover light, fades out over two seconds, frees his lot at once
//   (the lot pass runs again) and the druid hut's card opens.
// A shop without the druid hut's card is said in one line and the quest goes on without it.
//
// Main thread only.

#include "game/characters/npc.h"
#include "game/level/cover_view.h"

namespace Game {

class SwampsDruid final : public NPC, public CoverSource {
 public:
  static constexpr int32_t kStartSpeech = 10;

  // The usual set-up (see npc.h) with the values above.
  SwampsDruid();
  ~SwampsDruid() override = default;

  // CoverSource: his lot is taken while he is not leaving.
  bool CoversNow() const override { return fadingIn; }

  void SetUpQuest() override;
  void OnDialogueClosed() override;

 private:
  // The lot pass again, then the druid hut's card locked or opened.
  void RefreshLotAndCard(bool locked);
};

}  // namespace Game
