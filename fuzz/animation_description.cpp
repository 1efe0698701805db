// The reader of sprite-animation description files over arbitrary bytes (XML text, or binary XML
// when they start with "BIN"). What it registers must hold together: every piece on a page the
// animation has, and every frame a player computes within the frame list. Bad input ends in a log
// line (or GameError for a key registered twice), never in a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/quiet_log.h"
#include "presentation/animation_player.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  try {
    AnimationXmlReader reader;
    reader.LoadMemory(data, size, "data\\fuzz\\a.xml");
    ReadAnimationFile(reader, "data\\fuzz\\a.xml");
  } catch (const GameError&) {
  }
  for (const auto& entry : gSpriteAnimationCache->entries) {
    const SpriteAnimation& a = *entry.value;
    if (a.pages.Count() != a.pageCount || a.pageConverted.Count() != a.pageCount || a.pageCount > 256) std::abort();
    for (const SpriteFrame& frame : a.frames) {
      for (const SpritePiece& piece : frame) {
        if (piece.page >= a.pageCount || piece.width < 0.0f || piece.height < 0.0f) std::abort();
      }
    }
    Game::Animation player(entry.value, 0, 0);
    for (int32_t mode = 0; mode <= 4; ++mode) {
      player.playMode = mode;
      player.repeatCount = mode - 1;
      for (float t : {0.0f, 0.35f, 7.9f, 1e9f}) {
        player.elapsedTime = t;
        player.ComputeFrame();
        if (a.FrameCount() > 0 && (player.currentFrame < 0 || player.currentFrame >= a.FrameCount())) std::abort();
      }
    }
  }
  gSpriteAnimationCache->Clear();
  return 0;
}
