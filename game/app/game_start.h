#pragma once
// The game's start and end, as the engine calls them (engine/app/game_interface.h):
//
// GameLoad, beside the making of the window (the engine runs it on a helper thread meanwhile),
// the part of the start-up that needs neither the window, the graphics nor the sound:
//   0. the first of the splash's logos that exists and the default font's page decoded ahead,
//      beside what follows (grDecodeAhead);
//   1. the Game::Game object, reached through gGame, and its six splines;
//   2. the tween curves, and the goal kinds' text keys (one per kind) made and filled;
//   then the data files of the data load (LoadGameDataFiles, load_game_data.h).
// It keeps back what it logs and what fails, for GameInit to give out in their place.
//
// GameInit, once the window exists (it runs GameLoad first when the engine did not):
//   steps 0 to 2 taken: their log lines written, their failure thrown;
//   3. the batcher (g_quadBatcher);
//   4. the data load (load_game_data.h): its first steps (PrepareGameData), then the data files'
//      log lines written and their failure thrown, then Game::Game::Initialize: profiles, the
//      first display mode, cursor, typed codes, default font, the splash screen, the menu music;
//   5. the window's big icon, icon 102 of the program (program_icon.h).
// Its log and its result are therefore those of the steps made in one go, in this order.
// Nothing is caught: a GameError (a broken data file, a full handle table) or std::bad_alloc
// leaves GameInit, and the engine reports it in one line and a box, runs GameDone and ends the
// program with status 1. The message names the file and, where the reader knows them, the sheet,
// row and column or the record and attribute.
//
// GameDone, after the message loop, or after a start that stopped half-way (each step then finds
// what exists): the Game::Game object goes first (it saves the profiles, then lets its screens and
// players go); then GameShutdown; then the graphics end (grDone).
//
// GameShutdown: the runtime atlas cleared, unused particle files pruned, every resource cache
// emptied, the batcher's images let go, the particle kit unloaded and its file cache freed, the
// sound manager deleted (the sound library ends), the editor registry and the batcher deleted, the
// display-mode listener cleared.

#include "engine/app/game_interface.h"

namespace Game {

// The splash screen's logos, in the order they are shown.
inline constexpr const char* kSplashLogos[] = {"data\\logo\\tovalin.jpg", "data\\logo\\publisher.jpg"};
// The font of the game's texts where a screen names none.
inline constexpr const char* kDefaultFontFile = "Data\\Fonts\\font.font";

void GameLoad();
void GameInit();
void GameDone();
void GameShutdown();

// The game's routines for appMain: GameLoad, GameInit, GameFrame, GameDone, OnWindowMessage,
// OnWindowActivate.
GameRoutines GameRoutinesForEngine();

}  // namespace Game
