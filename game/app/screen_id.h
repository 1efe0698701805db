#pragma once
// Screen ids: the 32-bit signed numbers that name the screen to switch to (screen_registry.h has
// the whole table: which kind of screen each id makes, and with what).

#include <cstdint>

namespace Game {

inline constexpr int32_t kComicCount = 6;  // the comics 01 to 06, each with a story id and a menu id

namespace ScreenId {

inline constexpr int32_t None = -65536;  // no change asked for
inline constexpr int32_t StartScreen = 666;
inline constexpr int32_t MainMenu = 1000;
inline constexpr int32_t ScoresScreen = 1001;
inline constexpr int32_t Map = 2000;
inline constexpr int32_t StoryComic1 = 3001;  // to StoryComic6 = 3006
inline constexpr int32_t MenuComic1 = 4001;   // to MenuComic6 = 4006
inline constexpr int32_t QuitScreen = 9999;
inline constexpr int32_t LevelScreenBase = 100;  // level n is screen n + 100
inline constexpr int32_t LevelScreenMin = 80;    // ids from here on (outside the named ones) are levels

}  // namespace ScreenId

}  // namespace Game
