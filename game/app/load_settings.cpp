// Game::Game::LoadSettings: the settings and text spreadsheets, read once at start-up.

#include "game/app/game.h"
#include "game/app/game_screen.h"

namespace Game {

void Game::LoadSettings() {
  SettingsWorkbook translation("data\\translation.ods");
  SettingsWorkbook settings("data\\settings\\settings.ods");
  translation.Open();
  settings.Open();
  ReadSettings(translation, settings);
}

void Game::ReadSettings(const SettingsWorkbook& translation, const SettingsWorkbook& settings) {
  // Cleared before the sheet is looked for, so when FindSheet gives null no figures of an earlier
  // read survive.
  objectsInfo.Reset();
  if (const OdsSheet* sheet = settings.FindSheet("objects", "every object record stays at zero")) {
    objectsInfo.ReadSheet(SheetReader(*sheet, settings.path, "objects"));
  }
  levelsInfo.ReadSheet(settings);
  stringsInfo.ReadSheet(translation, ReadLanguageName());
  // Either pointer may be null, and its step is then skipped. The screen refreshes last, once the
  // new strings and figures are in place.
  if (experience) experience->LoadSheet(settings);
  if (currentScreen) currentScreen->RefreshInterface();
}

}  // namespace Game
