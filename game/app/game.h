#pragma once
// Game::Game: the one game-wide object, reached through the global pointer gGame. Every part of
// the game reads and writes its members directly.
//
// Made empty (creation serial 1, no fade, no screen asked for, an empty experience table, itself
// the display-mode listener); the start-up (game_start.h) reads its six splines, the data load
// fills the tables and Initialize the rest. The screen members change only through the screen
// switch and its requests (start-up sets the first screen directly, dialogs set focusedObject).
//
// Destroyed by the game's shut-down: when start-up had read the profiles, the window mode in force
// goes into the current profile and "players.xml" is saved; then the members are let go one by one
// (the start-up lists and the experience table, the sound, the menu, the profiles, the screens, the
// font, the focus last), each emptied in turn, so that what a screen's or player's destructor finds
// through gGame is empty, never half-destroyed.

#include <cstdint>

#include "data/directory_info.h"
#include "game/app/expirience_manager.h"
#include "game/app/levels_info.h"
#include "game/app/objects_info.h"
#include "game/app/screen_id.h"
#include "game/app/strings_info.h"
#include "presentation/bitmap_font.h"
#include "presentation/image.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class GameObject;
class GameScreen;
class AmbientSoundManager;
class MainMenu;
class Player;
class Spline;

class Game : public BaseClass {
 public:
  // Registers itself as the display-mode listener (OnFullScreenOption).
  Game();
  ~Game() override;

  // The last step of the start-up data load: the profiles and the first display mode with the
  // current profile's volumes, the cursor, the typed code words, the default font, the ".anm2"
  // files of the data tree, the object catalogue, the splash screen made current without a fade,
  // and the menu music.
  void Initialize();
  // Reads the six fixed splines into `splines`, in index order (kFixedSplines), through the reader
  // registered with SetSplineFileReader; a spline that cannot be read is there empty.
  void LoadSplines();
  // Append to `list` the names of the ".pyro" (".anm2") files of `folder` and of all its
  // sub-folders, depth first: a folder's own files, in its order, before those of its
  // sub-folders. The extension counts from the last '.', letter case included.
  static void CollectPyroFiles(const DirectoryInfo::DirectoryNode& folder, Array<String>& list);
  static void CollectAnm2Files(const DirectoryInfo::DirectoryNode& folder, Array<String>& list);
  // Registers the object catalogue in the template registry, over the templates the files gave:
  // the fixed rows and one editable-effect template per ".pyro" title of the data tree.
  void RegisterObjectCatalogue();

  bool profilesLoaded = false;  // Initialize read "players.xml": shut-down saves it again

  Handle<GameScreen> currentScreen{};  // empty while there is none

  // The player profiles (game/app/player.h); every change is followed by SavePlayers.
  Handle<Player> currentPlayer{};   // the profile in use; empty when there is none
  Array<Handle<Player>> players{};  // every profile, in the order of "players.xml"
  // Reads "players.xml" from the user's folder into players and currentPlayer, once at start-up.
  // A file that cannot be read is kept under the first free backup name and the player is told
  // where (players_file.h).
  void LoadPlayers();
  // Rewrites "players.xml" whole. A failure is logged and leaves the profiles in memory and the
  // old file as it was; false then. The first failure of a run also tells the player, once, that
  // the progress cannot be saved and which folder the game cannot write to.
  bool SavePlayers();
  bool saveFailureTold = false;  // the player has been told that the profiles cannot be saved
  // The window mode start-up asks for: the current profile's, full screen without one.
  bool StartupFullScreen() const;
  // Makes the current profile's volumes take effect (0.5 and 1.0 without one).
  void ApplyCurrentPlayerVolumes();
  // The shut-down save: the window mode in force goes into the current profile, then SavePlayers.
  void SavePlayersAtShutdown(bool fullScreenInForce);

  int32_t creationSerial = 1;          // the next game object's serial number
  Handle<AmbientSoundManager> ambientSound{};

  // The settings and text spreadsheets (load_settings.cpp). LoadSettings opens "data\translation.ods"
  // and "data\settings\settings.ods" and reads them with ReadSettings: the objects sheet, the levels
  // sheet, the texts in the language of "data//language.ini", the experience points; then the
  // current screen refreshes its interface. GameError on a refused cell, nothing caught.
  void LoadSettings();
  void ReadSettings(const SettingsWorkbook& translation, const SettingsWorkbook& settings);
  ObjectsInfo objectsInfo{};
  LevelsInfo levelsInfo{};
  StringsInfo stringsInfo{};
  Handle<ExpirienceManager> experience = Create<ExpirienceManager>();

  // ---- Screens, the fade and the input focus (screen_switch.cpp).
  //
  // A change is asked for by RequestScreen: fade 0 and the id pending (a second request restarts
  // the fade). Update raises the fade by 2 per second; at 0.5 ChangeScreen makes the new screen
  // (under a black overlay), at 1 the fade ends (-1). While it runs no screen and no focused object
  // gets input, and the old, then the new screen is drawn but not updated.
  void RequestScreen(int32_t id) {
    fade = 0.0f;
    pendingScreen = id;
  }
  // Replaces the current screen by the one of that id: the music rule, levelScreen and the focus
  // emptied, the screen made (a level is loaded too), menu music for the menu screens, the caches
  // pruned. A screen that fails to be made is let go and the map asked for instead (the main menu
  // when the map failed); false then. When the main menu fails too, GameError.
  bool ChangeScreen(int32_t id);
  // One fixed step: the fade, or the current screen's update; then its hover pass and the sounds.
  void Update(float dt);
  // The current screen, then the fade's black overlay.
  void Draw(QuadBatcher& batcher);
  void DrawFadeOverlay(QuadBatcher& batcher);
  // Every key press: nothing during a change; the current screen's OnGameKey, then the focused
  // object.
  void OnKeyDown(int32_t key, int32_t flags);
  // After a display-mode change: every object of the screen re-reads its placement, and the
  // current profile keeps the mode.
  void OnFullScreenOption(bool fullScreen);

  Handle<GameObject> focusedObject{};  // gets characters and keys; emptied by every screen change
  Handle<GameScreen> heldScreen{};     // a second hold on the current screen, let go just before a switch
  float fade = -1.0f;                  // -1: no change runs; 0..1 while one runs (switch at 0.5)
  int32_t pendingScreen = ScreenId::None;  // the screen id asked for
  // The level being played (its AsLevel() gives the level's services); empty on other screens.
  Handle<GameScreen> levelScreen{};
  Handle<MainMenu> mainMenu{};  // set by the main menu while it is built, for the profile dialogs

  // ---- Start-up lists.
  ResourceRef<BitmapFont> defaultFont{};   // "Data\Fonts\font.font"
  Array<ResourceRef<Image>> preloadedImages{};  // pages the start screen preloads
  Array<Handle<Spline>> splines{};         // the six fixed paths, by index
  Array<String> anm2Files{};               // every ".anm2" file of the data tree
};

// The game object; null until the game's start-up makes it and after its shut-down.
extern Game* gGame;

// The game's current screen; null without a game or a screen.
GameScreen* CurrentScreen();

// The game's default font; empty without a game object.
ResourceRef<BitmapFont> DefaultFont();

// The fixed splines, by index: 0, 1 and 2 the goal-completed effect (from the lower, upper and
// middle third of the screen), 3 and 4 the flying star of the level-completed dialog, 5 the
// star-lost effect.
inline constexpr const char* kFixedSplines[] = {
    "data\\splines\\test.xml",      "data\\splines\\test1.xml",          "data\\splines\\test2.xml",
    "data\\splines\\star_path.xml", "data\\splines\\star_path_easy.xml", "data\\splines\\star_lost_trail.xml"};

// How the game reads a spline document: the splines live in game/effects/, which registers its
// reader here (Spline::CreateFromFile) while the program starts.
using SplineFileReader = Handle<Spline> (*)(const String& path);
void SetSplineFileReader(SplineFileReader reader);

}  // namespace Game
