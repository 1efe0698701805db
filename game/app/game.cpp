#include "game/app/game.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "game/app/ambient_sound_manager.h"
#include "game/app/app_state.h"
#include "game/app/game_loop.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/app/game_start.h"
#include "game/app/player.h"
#include "game/app/screen_registry.h"
#include "game/app/start_options.h"
#include "game/app/video_mode.h"
#include "game/templates/editor_registry.h"
#include "game/templates/object_catalogue.h"
#include "presentation/resource_caches.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

Game* gGame = nullptr;

GameScreen* CurrentScreen() { return gGame ? gGame->currentScreen.Get() : nullptr; }

ResourceRef<BitmapFont> DefaultFont() { return gGame ? gGame->defaultFont : ResourceRef<BitmapFont>(); }

namespace {

SplineFileReader gSplineFileReader = nullptr;

// The code words the level screen acts on, in the order they are registered: its stock filled,
// its goals met, the current profile's levels unlocked, its time.
constexpr const char* kTypedCodes[] = {"qkbtcoinsx", "pldrwyzu", "hqfrzopnmet", "brjxeclpt"};

constexpr const char* kCursorFile = "data\\images\\cursor.cur";

// A folder's own files first, then each sub-folder's in order, depth first. The walk keeps its own
// stack: the folder tree comes from a data file and may nest deeper than the call stack allows.
void CollectFiles(const DirectoryInfo::DirectoryNode& root, const String& extension, Array<String>& list) {
  std::vector<const DirectoryInfo::DirectoryNode*> pending{&root};
  while (!pending.empty()) {
    const DirectoryInfo::DirectoryNode* folder = pending.back();
    pending.pop_back();
    DirectoryInfo::FindFilesByExtension(*folder, extension, list);
    for (int32_t i = folder->children.Count() - 1; i >= 0; --i) pending.push_back(&folder->children[i]);
  }
}

}  // namespace

void SetSplineFileReader(SplineFileReader reader) { gSplineFileReader = reader; }

Game::Game() {
  SetDisplayModeListener(selfIndex, [](BaseClass& target, bool fullScreen) {
    if (auto* game = dynamic_cast<Game*>(&target)) game->OnFullScreenOption(fullScreen);
  });
}

Game::~Game() {
  if (profilesLoaded) SavePlayersAtShutdown(gAppState->fullScreen);
  // The members go one by one, last declared first, each left empty for whatever a destructor
  // reaches through gGame meanwhile.
  anm2Files.Clear();
  splines.Clear();
  experience = nullptr;
  ambientSound = nullptr;
  mainMenu = nullptr;
  preloadedImages.Clear();
  players.Clear();
  currentPlayer = nullptr;
  levelScreen = nullptr;
  currentScreen = nullptr;
  heldScreen = nullptr;
  // (The three tables hold no handles: they go with the members.)
  defaultFont = nullptr;
  focusedObject = nullptr;
}

void Game::LoadSplines() {
  if (!gSplineFileReader) ThrowGameError("start-up: no reader of spline documents is registered");
  for (const char* path : kFixedSplines) splines.Append(gSplineFileReader(String(path)));
}

void Game::Initialize() {
  LoadPlayers();
  profilesLoaded = true;
  // The data's own lists first: they need no display, and the display's device may still be in
  // the making on its helper thread (gfx_gl.cpp), which SetFullScreen waits for.
  CollectAnm2Files(DirectoryInfo::GetTree(), anm2Files);
  RegisterObjectCatalogue();
  SetFullScreen(StartupFullScreen());  // the first request: the display mode starts now
  ApplyCurrentPlayerVolumes();
  SetCursorFile(kCursorFile);
  for (const char* code : kTypedCodes) RegisterTypedCode(code);
  defaultFont = GetFont(kDefaultFontFile);
  // The first screen is set directly: no fade runs. It is the splash screen, or the briefing of
  // the level the command line opens.
  if (const std::optional<int32_t> level = TheStartOptions().level) {
    const std::string why = CheckStartLevel(*level);
    if (!why.empty()) {
      // Said to whoever typed the command too, whatever the log's settings: the run ends here.
      std::fprintf(stderr, "Level %d cannot be opened: %s.\n", *level, why.c_str());
      ThrowGameError("--level %d: the level cannot be opened: %s", *level, why.c_str());
    }
    kqLog("start", "level %d is opened from the command line; %s", *level,
          ProfilesAreSaved() ? "its results are saved" : "players.xml is left as it is (--save saves the results)");
    currentScreen = CreateScreen(DescribeScreen(*level));
  } else {
    ScreenRequest splash;
    splash.kind = ScreenKind::Splash;
    currentScreen = CreateScreen(splash);
  }
  heldScreen = currentScreen;
  ambientSound = AmbientSoundManager::Create();
  ambientSound->StartMenu();
}

void Game::CollectPyroFiles(const DirectoryInfo::DirectoryNode& folder, Array<String>& list) {
  CollectFiles(folder, ".pyro", list);
}

void Game::RegisterObjectCatalogue() {
  Array<String> effects;
  CollectPyroFiles(DirectoryInfo::GetTree(), effects);
  ApplyObjectCatalogue(TheEditorRegistry(), effects);
}

void Game::CollectAnm2Files(const DirectoryInfo::DirectoryNode& folder, Array<String>& list) {
  CollectFiles(folder, ".anm2", list);
}

}  // namespace Game
