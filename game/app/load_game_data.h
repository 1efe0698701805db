#pragma once
// The start-up data load: everything the game reads before its first screen, in one fixed order.
// LoadGameData runs it in one go; the game's start (game_start.h) runs it in two pieces (below).
//
//   1. the particle file cache, with the particle kit's library;
//   2. the game sound manager, which starts the sound library with "data\sound.ini";
//   3. the frame routine's run-time globals at their start values, the typed code words and their
//      buffer emptied (ResetAppState);
//   4. the editor registry (Game::gEditorRegistry, which the game's shut-down deletes);
//   5. the global metadata, "Data\settings\metadata.bin" (LoadGlobalMetadata);
//   6. the object templates "Data\settings\editors.bin", "Data\settings\texts.bin" and
//      "Data\settings\objects.bin";
//   7. the animated-sprite list "data\animations.xml";
//   8. the settings and text spreadsheets (Game::Game::LoadSettings);
//   9. the game's own start-up on the Game::Game object (Game::Game::Initialize).
//
// Nothing is caught: a GameError of any step ends the load and reaches GameInit, its message naming
// the file (and, where the reader knows them, the sheet, row and column or the record and
// attribute) that stopped it. The game object must exist.
//
// Steps 4 to 8 (LoadGameDataFiles) read data files alone: they need nothing of steps 1 to 3 and no
// window, graphics or sound, so the game's start (game_start.h) runs them on the engine's helper
// thread while the window is made, and writes what they logged and throws what failed in their
// place after step 3: the log and the failure are those of the load in one go. Step 3's step clock
// therefore starts once the files are read: the first frame's steps do not count their reading.

void LoadGameData();
// Steps 1 to 3.
void PrepareGameData();
// Steps 4 to 8.
void LoadGameDataFiles();
