#pragma once
// What the tests of the sawmills and the stone pits share: the sample's level with its open walk
// map, a production building standing at a place of the test's choice, its row's collect made
// cheap and timed, the quads a draw asks for, the loops still sounding.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/sound/sound_lib.h"
#include "game/app/game.h"
#include "game/app/objects_info.h"
#include "game/buildings/factory.h"
#include "presentation/game_sound.h"
#include "presentation/quad_batcher.h"
#include "presentation/quad_batcher_testing.h"
#include "tests/game/buildings/buildings_level.h"

namespace mills_test {

// The quads one draw asks for.
class QuadLog final : public QuadObserver {
 public:
  void OnQuad(const DrawnQuad& quad) override { quads.push_back(quad); }
  std::vector<DrawnQuad> quads;
};

inline std::vector<DrawnQuad> Capture(const std::function<void(QuadBatcher&)>& draw) {
  QuadLog log;
  QuadObserver* previous = SetQuadObserver(&log);
  draw(*g_quadBatcher);
  SetQuadObserver(previous);
  return log.quads;
}

inline bool SameRect(const QuadRect& a, const QuadRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The quads of `drawn` that lie where `picture` drawn at `at` lies, in order; empty when the
// picture is not among them.
inline std::vector<DrawnQuad> QuadsOf(const std::vector<DrawnQuad>& drawn, Game::Animation& picture, Point at) {
  const std::vector<DrawnQuad> alone =
      Capture([&](QuadBatcher& b) { picture.Draw(b, at, Color{255, 255, 255, 255}); });
  std::vector<DrawnQuad> found;
  for (const DrawnQuad& piece : alone) {
    for (const DrawnQuad& quad : drawn) {
      if (SameRect(quad.rect, piece.rect)) {
        found.push_back(quad);
        break;
      }
    }
  }
  return found.size() == alone.size() ? found : std::vector<DrawnQuad>{};
}

// The quads of `drawn` that draw the pictures one after another, each at its point, split by
// picture; empty when they are not drawn so.
inline std::vector<std::vector<DrawnQuad>> RunOf(const std::vector<DrawnQuad>& drawn,
                                                 const std::vector<std::pair<Game::Animation*, Point>>& pictures) {
  std::vector<std::vector<DrawnQuad>> alone;
  size_t total = 0;
  for (const auto& [picture, at] : pictures) {
    alone.push_back(Capture([&](QuadBatcher& b) { picture->Draw(b, at, Color{255, 255, 255, 255}); }));
    total += alone.back().size();
  }
  for (size_t start = 0; start + total <= drawn.size(); ++start) {
    std::vector<std::vector<DrawnQuad>> run;
    size_t i = start;
    bool same = true;
    for (const std::vector<DrawnQuad>& picture : alone) {
      run.emplace_back();
      for (const DrawnQuad& piece : picture) {
        same = same && SameRect(drawn[i].rect, piece.rect);
        run.back().push_back(drawn[i++]);
      }
    }
    if (same) return run;
  }
  return {};
}

// The index in `drawn` of the first quad of `picture` drawn at `at`; -1 when it is not there.
inline int32_t IndexOf(const std::vector<DrawnQuad>& drawn, Game::Animation& picture, Point at) {
  const std::vector<DrawnQuad> alone =
      Capture([&](QuadBatcher& b) { picture.Draw(b, at, Color{255, 255, 255, 255}); });
  if (alone.empty()) return -1;
  for (size_t i = 0; i < drawn.size(); ++i) {
    if (SameRect(drawn[i].rect, alone[0].rect)) return static_cast<int32_t>(i);
  }
  return -1;
}

// How many sounds of that name sound now.
inline int32_t Sounding(const char* name) {
  int32_t n = 0;
  for (const SecondRef<SoundInstance>& instance : gSoundManager->playing) {
    n += instance && instance->sound && instance->sound->name == name && sndIsPlaying(instance->sound) ? 1 : 0;
  }
  return n;
}

class MillsLevel : public buildings_test::BuildingsLevel {
 protected:
  // A finished building of class T with its picture's corner (its placement) at (x, y), on the
  // level and ready for presses.
  template <class T>
  Handle<T> Standing(int32_t x, int32_t y) {
    Handle<T> made = T::Make();
    level->AddObject(made);
    made->ownRecord.X = x;
    made->ownRecord.Y = y;
    made->ApplyPlacement();
    made->buildProgress = 1.0f;
    made->reachable = made->enoughPeople = 1;
    return made;
  }
  // The row's collect: `seconds` of work for `workers`, paid with 1 food, yielding 10 of `kind`.
  static Game::ObjectInfo& Collect(Game::ObjectKind row, float seconds, int32_t workers = 1) {
    Game::ObjectInfo& info = Game::gGame->objectsInfo[row];
    info.timeCollectCost = seconds;
    info.peoplesCollectCost = workers;
    info.foodCollectCost = 1;
    info.woodCollectCost = info.stoneCollectCost = info.silverCollectCost = 0;
    return info;
  }
};

}  // namespace mills_test
