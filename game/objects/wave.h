#pragma once
// Game::Wave: a wave on the water of a coast level (type id 6, placed from "Obejcts\Wave"): over
// and over a crest swells, rolls 15 pixels forward in the placement's direction and fades, with the
// placement's delay of calm between two crests.
//
// - Its clock (the wave picture's) starts at a random 0..10 s and runs at a random 1.4 to 1.6
//   times real time. With e = fmod(clock / 2, delay + 3), a crest shows while e lies in [0, 3]
//   and nothing shows in the calm after it: a delay of 2 gives a cycle of about 6.7 s.
// - Over a crest (o = e / 3) the box rolls 15 sin(o pi / 2) pixels along (sin r, -cos r), r the
//   placement's rotation in radians, and grows from 0.75 to 1 about its centre; it fades in over
//   e 0..2 and out over 2..3. The foam ("Data\Images\Objects\wave2") shows until e = 1.5 and
//   gives way to the wave ("Data\Images\Objects\wave") by e = 3; both are turned by r about the
//   box's centre.
// - Its box is the wave picture's box scaled by the placement's size and centred on the full-size
//   box. A delay of 0 rolls crest after crest without a calm (down to -3: shorter cycles, each all
//   crest); a cycle of 0 or less (delay + 3 <= 0, or no number) shows no crest at all.
// - It takes no pointer. The editor outlines its turned box.
//
// A missing picture throws GameError from the constructor (the loader leaves the wave out, with
// its line). Main thread only.

#include "game/app/game_object.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class Wave final : public GameObject {
 public:
  static constexpr const char* kWavePicture = "Data\\Images\\Objects\\wave";
  static constexpr const char* kCrestPicture = "Data\\Images\\Objects\\wave2";
  static constexpr float kCrestSeconds = 3.0f;  // of e, the crest's part of a cycle
  static constexpr float kRoll = 15.0f;         // pixels the crest rolls forward

  explicit Wave(GameObjectEditor* record);
  ~Wave() override = default;

  // The clock's random start and rate, the placement point.
  void Init(GameObjectEditor* record);
  // The scaled box, centred on the picture's full-size box at the placement point.
  void ApplyPlacement() override;
  // The clock runs `speed` times as fast as the level.
  void Update(float dt) override;
  // The crest of the cycle's current point (see the header); nothing in the calm.
  void Draw(QuadBatcher& batcher) override;
  void DrawBounds(QuadBatcher& batcher, Color colour, float thickness) override;

  // The cycle's current point e, or a negative value when no crest shows now.
  float CrestTime() const;

  // Fields, in order.
  float speed{};
  Handle<Animation> waveImage{};
  Handle<Animation> crestImage{};
};

}  // namespace Game
