#pragma once
// Game::Totem: a totem of water, fire, air or nature (type id 39; variants 0 to 3) that a druid's
// cast lights up, opening its hidden road links and revealing what lies hidden about it.
//
// - Inactive: dark, clickable; the splines its placement's tag names (the spline named by the tag
//   itself and the series tag_0, tag_1, ... up to the first missing number) are switched off on
//   the level map from construction, so that no route uses them.
// - Casting: a click sends a druid to "cast" on it for one run of the druid's cast (the druids'
//   queue; the row "totem" pays). When the first druid's cast starts the totem takes no more
//   clicks, sparks run along each of its links, the wisps of every totem whose placement order is
//   this one's + 1 come out and its own fade away. `activation` follows the cast's progress and
//   fades the lit picture in.
// - Active (`activation` 1): the totem reveals, in screen order, every hidden object whose hot spot
//   (placement point plus template hot spot x size; the placement point alone without a template)
//   lies within the placement's range of its own (distance <= range: a range of 0 reaches only its
//   own point, a negative one nothing): hidden paths and entrances appear and secret chests show,
//   both fading over the length of "secret_path_found" (0 without it; the sound is not played),
//   the hidden sword key is revealed and cave doors open. Then "action_activate_totem", its goal
//   "activate totem goal info" (kind 61) counts once, the info key loses its first word
//   ("innactive water totem info" becomes "water totem info"; a key without a blank stays), its
//   links join the path grid again, and "totem_activated" sounds. An active totem takes no further
//   order.
// Its lights (DrawLight, in the level's darkness): once active, each "LightSources" entry of the
// kind's metadata record at `glow` (rising and falling at 1 per second), and the light pillar in
// black at `activation`. A kind whose record is missing from the metadata shows without lights
// (logged once per kind). A variant outside 0..3 takes the nature pictures without a colour.
//
// The wisps (game/objects/wisps.h) follow the totem; a totem of order 0 shows them from the start.
// A cast withdrawn part-way leaves `activation` where it stood, and the totem takes no new order.
// Main thread only; the callbacks run inside the first druid's update.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/color.h"
#include "runtime/geometry.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class Wisps;

class Totem final : public MapObject {
 public:
  static constexpr const char* kExperience = "action_activate_totem";
  static constexpr const char* kSound = "totem_activated";
  static constexpr const char* kRevealSound = "secret_path_found";  // its length is the reveal's fade
  static constexpr const char* kLightPicture = "data\\images\\objects\\totems\\white_light";
  static constexpr float kPillarShare = 0.3f;  // the pillar's alpha in the totem's own draw

  // The factory's constructor: see Init.
  Totem(TotemEditor* kind, GameObjectEditor* record) { Init(kind, record); }
  ~Totem() override = default;

  // The kind's pictures and record, the row, its links switched off, its wisps (shown for the first
  // of the chain), the light. GameError for a missing picture or when the objects sheet lacks the row.
  void Init(TotemEditor* kind, GameObjectEditor* record);

  // The wisps join and leave the screen with the totem.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void Update(float dt) override;
  // The union of the totem's and its shadow's frame rectangles, moved by the placement.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void DrawLight(QuadBatcher& batcher) override;
  // Only while `activation` is 0.
  void OrderWork() override;

  void OnCastStarted(Handle<Task> step);
  void OnCastProgress(Handle<Task> step);
  void OnActivated(Handle<Task> step);

  // Sparks along each of its links.
  void StartPathSparks();
  // What lies within its range (see the header comment).
  void RevealHiddenObjects();
  // Its links on the level map switched on or off.
  void EnableLinks(bool enabled);

  // Fields, in order.
  Handle<Metadata::TotemSettings> settings{};
  Handle<Animation> stonePicture{};
  Handle<Animation> totemPicture{};
  Handle<Animation> shadowPicture{};
  Handle<Animation> activePicture{};
  Handle<Animation> snowPicture{};
  Handle<Animation> mossPicture{};
  Color lightColor{};
  Handle<Animation> lightPicture{};
  Handle<Wisps> wisps{};
  float activation{};  // 0 inactive, the cast's progress, 1 active
  float glow{};        // the light sources' strength

 private:
  int32_t Order() const;  // its place in the chain: its placement's order
  // Where the light pillar is drawn: the placement point plus the record's "LightPillarOffset".
  Point PillarPoint() const;
  // The names of the tag's splines on the level map (see the header comment).
  Array<String> LinkNames() const;
};

// The fade time of a reveal: the length of "secret_path_found", 0 without the sound.
float RevealFadeTime();

}  // namespace Game
