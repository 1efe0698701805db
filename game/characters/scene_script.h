#pragma once
// What Loki's scenes and the speaking characters share: the in-level comic opened by name, the
// level timer, the reach check of the main building's workers and the teleport's hold.
//
//   if (!OpenSceneComic("npc_druid_speech_30.anm2", MethodCallback::Bind(selfIndex, &Loki39::OnDialogueClosed)))
//     OnDialogueClosed({});   // no window could be made: the scene moves on all the same
//
// Main thread only.

#include "game/app/game_object.h"
#include "presentation/animation_player.h"
#include "runtime/method_callback.h"

namespace Game {

class ParticlesObject;

// A dialogue window on the comic of "data\comics\" (a comic that cannot be read closes at once,
// still calling `closed`), added to the game's current screen and shown. False, with a log line,
// when there is no screen or the window itself cannot be made: `closed` is then not called.
bool OpenSceneComic(const char* comic, MethodCallback closed = {});

// The level being played has run longer than `seconds` (false with no level).
bool LevelTimePast(float seconds);

// Whether one of the main building's workers, in its list order, has a route to the object's hot
// spot moved by (dx, dy) (whole pixels, each part truncated). False with no main building, no
// workers or no level map.
bool WorkerReaches(const GameObject& object, float dx, float dy);

// The frame a teleport is held on: 16, or the last one of a shorter picture (so that a short
// picture cannot hold the scene for ever).
int32_t TeleportHoldFrame(const Animation& teleport);

// One step of a teleport: the picture plays on up to its hold frame; held there, the figure fades
// by dt (to 0 at the least) with its escape effect running (started, or left running). True once
// it is held and faded out: the figure may reappear elsewhere.
bool HoldTeleport(Animation& teleport, ParticlesObject& escape, float& fade, float dt);

}  // namespace Game
