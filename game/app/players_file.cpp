#include "game/app/players_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/xml_bin_reader.h"
#include "data/xml_bin_writer.h"
#include "engine/app/app_main.h"
#include "engine/app/message_box.h"
#include "engine/app/settings.h"
#include "engine/files/disk_files.h"
#include "game/app/game.h"
#include "game/app/start_options.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

namespace {

// The names of the file, lower case: the writer folds names to lower case and the reader compares
// them folded.
constexpr std::string_view kPlayersName = "players";
constexpr std::string_view kCurrentPlayerName = "currentplayer";
constexpr std::string_view kPlayerName = "player";
constexpr std::string_view kNameName = "name";
constexpr std::string_view kSelectedModeName = "selectedmode";
constexpr std::string_view kMusicVolumeName = "musicvolume";
constexpr std::string_view kEffectsVolumeName = "effectsvolume";
constexpr std::string_view kShowTipsName = "showtips";
constexpr std::string_view kFullScreenName = "fullscreen";
constexpr std::string_view kStatsNames[kGameModeCount] = {"relaxstats", "normalstats", "hardcorestats"};
constexpr std::string_view kExperienceName = "expirience";
constexpr std::string_view kLastSelectedName = "lastselectedlevelindex";
constexpr std::string_view kRatingPrefix = "level_rating_";
constexpr std::string_view kPointsPrefix = "level_points_";
constexpr std::string_view kTimePrefix = "level_time_";
constexpr std::string_view kUnlockedPrefix = "comics_unlocked_";
constexpr std::string_view kFirstShownPrefix = "comics_first_shown_";

constexpr size_t kLeftOutNamesLength = 2000;  // the names of the profiles left out, in one log line
constexpr int32_t kMaxBackupNumber = 999;     // players.xml.999.bak is the last copy kept

// What a name means; the index is the mode of a stats element or the slot or flag of an attribute.
enum class Key : uint8_t {
  None,
  Players,
  CurrentPlayer,
  Player,
  Name,
  SelectedMode,
  MusicVolume,
  EffectsVolume,
  ShowTips,
  FullScreen,
  Stats,
  Experience,
  LastSelected,
  Rating,
  Points,
  Time,
  Unlocked,
  FirstShown,
  BadIndex,  // a slot or flag name whose index is no decimal number or out of range
};

struct NameKey {
  Key key = Key::None;
  int32_t index = 0;
};

struct ExactName {
  std::string_view name;
  NameKey meaning;
};

constexpr ExactName kExactNames[] = {
    {kPlayersName, {Key::Players}},          {kCurrentPlayerName, {Key::CurrentPlayer}},
    {kPlayerName, {Key::Player}},            {kNameName, {Key::Name}},
    {kSelectedModeName, {Key::SelectedMode}}, {kMusicVolumeName, {Key::MusicVolume}},
    {kEffectsVolumeName, {Key::EffectsVolume}}, {kShowTipsName, {Key::ShowTips}},
    {kFullScreenName, {Key::FullScreen}},    {kStatsNames[0], {Key::Stats, 0}},
    {kStatsNames[1], {Key::Stats, 1}},       {kStatsNames[2], {Key::Stats, 2}},
    {kExperienceName, {Key::Experience}},    {kLastSelectedName, {Key::LastSelected}},
};

struct PrefixName {
  std::string_view prefix;
  Key key;
  int32_t count;  // indices run 0..count-1
};

constexpr PrefixName kPrefixNames[] = {
    {kRatingPrefix, Key::Rating, kLevelSlotCount},   {kPointsPrefix, Key::Points, kLevelSlotCount},
    {kTimePrefix, Key::Time, kLevelSlotCount},       {kUnlockedPrefix, Key::Unlocked, kComicCount},
    {kFirstShownPrefix, Key::FirstShown, kComicCount},
};

NameKey Classify(std::string_view lowerName) {
  for (const ExactName& e : kExactNames) {
    if (lowerName == e.name) return e.meaning;
  }
  for (const PrefixName& p : kPrefixNames) {
    if (!lowerName.starts_with(p.prefix)) continue;
    const std::string_view digits = lowerName.substr(p.prefix.size());
    uint32_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    const bool whole = !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
    if (!whole || index >= static_cast<uint32_t>(p.count)) return {Key::BadIndex};
    return {p.key, static_cast<int32_t>(index)};
  }
  return {};
}

// The names as the writer takes them, built once (saves run inside input handlers).
struct WrittenNames {
  String players{kPlayersName}, currentPlayer{kCurrentPlayerName}, player{kPlayerName}, name{kNameName};
  String selectedMode{kSelectedModeName}, musicVolume{kMusicVolumeName}, effectsVolume{kEffectsVolumeName};
  String showTips{kShowTipsName}, fullScreen{kFullScreenName};
  String stats[kGameModeCount] = {String(kStatsNames[0]), String(kStatsNames[1]), String(kStatsNames[2])};
  String experience{kExperienceName};
  String lastSelected{kLastSelectedName};
  String rating[kLevelSlotCount], points[kLevelSlotCount], time[kLevelSlotCount];
  String unlocked[kComicCount], firstShown[kComicCount];

  WrittenNames() {
    for (int32_t j = 0; j < kLevelSlotCount; ++j) {
      const String number = String::FromInt(j);
      rating[j] = String(kRatingPrefix) + number.View();
      points[j] = String(kPointsPrefix) + number.View();
      time[j] = String(kTimePrefix) + number.View();
    }
    for (int32_t i = 0; i < kComicCount; ++i) {
      const String number = String::FromInt(i);
      unlocked[i] = String(kUnlockedPrefix) + number.View();
      firstShown[i] = String(kFirstShownPrefix) + number.View();
    }
  }
};

const WrittenNames& GetWrittenNames() {
  static const WrittenNames names;
  return names;
}

// The reader with the meaning of every name it learns, by name id.
class PlayersReader final : public XmlBinReader {
 public:
  void OnName(const String& name, int32_t id) override {
    if (id < 0) return;
    if (static_cast<size_t>(id) >= keys_.size()) keys_.resize(static_cast<size_t>(id) + 1);
    keys_[static_cast<size_t>(id)] = Classify(name.ToLower().View());
  }
  NameKey KeyOf(int32_t id) const {
    return id >= 0 && static_cast<size_t>(id) < keys_.size() ? keys_[static_cast<size_t>(id)] : NameKey{};
  }

 private:
  std::vector<NameKey> keys_;
};

// Reads the attributes of the current element one at a time: a value that cannot be taken is
// logged and skipped, and the next attribute is read.
class AttributeWalk {
 public:
  AttributeWalk(PlayersReader& reader, const String& source) : reader_(reader), source_(source) {}

  template <class Apply>  // Apply(NameKey, const XmlBinValue&)
  void ForEach(Apply apply) {
    for (int32_t i = 0; i < reader_.AttributeCount(); ++i) {
      value_ = reader_.GetAttribute(i);
      try {
        apply(reader_.KeyOf(value_->nameId), *value_);
      } catch (const GameError& e) {
        Log("skipped: %s", e.what());
      }
    }
  }

  // A float that is a number.
  float Number(const XmlBinValue& value) const {
    const float f = value.AsFloat();
    if (std::isnan(f)) ThrowGameError("not a number");
    return f;
  }
  int32_t Clamped(int32_t v, int32_t low, int32_t high) {
    const int32_t clamped = std::clamp(v, low, high);
    if (clamped != v) Log("%d is outside %d..%d and taken as %d", v, low, high, clamped);
    return clamped;
  }
  float Clamped(float v, float low, float high) {
    const float clamped = std::clamp(v, low, high);
    if (clamped != v) {
      Log("%g is outside %g..%g and taken as %g", static_cast<double>(v), static_cast<double>(low),
          static_cast<double>(high), static_cast<double>(clamped));
    }
    return clamped;
  }

  // One line naming the document, the element and the attribute being read.
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    kqLog("profiles", "%s: <%s %s>: %s", source_.CStr(), reader_.GetElementName().CStr(), AttributeName().CStr(),
          text);
  }

 private:
  String AttributeName() const {
    try {
      return value_ ? value_->GetName() : String();
    } catch (const GameError&) {
      return String("?");
    }
  }

  PlayersReader& reader_;
  const String& source_;
  const XmlBinValue* value_ = nullptr;
};

// A text value up to its first zero unit: the binary form ends a text there, so a longer name
// would not survive the next save (a text document can hold zero units).
WString NameText(const XmlBinValue& value) {
  WString text = value.AsString();
  const int32_t zero = text.IndexOf(u'\0');
  return zero < 0 ? text : text.Substring(0, zero);
}

void ReadRootAttributes(AttributeWalk& walk, WString& currentName) {
  walk.ForEach([&](NameKey name, const XmlBinValue& value) {
    if (name.key == Key::CurrentPlayer) currentName = NameText(value);
  });
}

void ReadPlayerAttributes(AttributeWalk& walk, Player& player) {
  walk.ForEach([&](NameKey name, const XmlBinValue& value) {
    switch (name.key) {
      case Key::Name: player.name = NameText(value); break;
      case Key::SelectedMode: {
        const int32_t mode = value.AsInt();
        if (mode < 0 || mode >= kGameModeCount) {
          walk.Log("%d is no game mode; normal mode is taken", mode);
          player.selectedMode = GameMode::Normal;
        } else {
          player.selectedMode = static_cast<GameMode>(mode);
        }
        break;
      }
      case Key::MusicVolume: player.musicVolume = walk.Clamped(walk.Number(value), 0.0f, 1.0f); break;
      case Key::EffectsVolume: player.effectsVolume = walk.Clamped(walk.Number(value), 0.0f, 1.0f); break;
      case Key::ShowTips: player.showTips = value.AsBool(); break;
      case Key::FullScreen: player.fullScreen = value.AsBool(); break;
      default: break;
    }
  });
}

// Merges one stats element into the record.
void ReadPlayerStats(AttributeWalk& walk, PlayerStats& stats) {
  walk.ForEach([&](NameKey name, const XmlBinValue& value) {
    switch (name.key) {
      case Key::Experience: stats.experiencePoints = value.AsInt(); break;
      case Key::LastSelected: stats.lastSelectedSlot = walk.Clamped(value.AsInt(), 0, kLevelSlotCount - 1); break;
      case Key::Rating: {
        LevelStats& level = *stats.levels.At(name.index);
        level.rating = std::max(level.rating, walk.Clamped(value.AsInt(), -1, 3));
        break;
      }
      case Key::Points: {
        LevelStats& level = *stats.levels.At(name.index);
        level.points = std::max(level.points, value.AsInt());
        break;
      }
      case Key::Time: {
        LevelStats& level = *stats.levels.At(name.index);
        level.bestTime = std::min(level.bestTime, walk.Number(value));
        break;
      }
      case Key::Unlocked: stats.comicsUnlocked.At(name.index) = value.AsBool() ? 1 : 0; break;
      case Key::FirstShown: stats.comicsFirstShown.At(name.index) = value.AsBool() ? 1 : 0; break;
      case Key::BadIndex: walk.Log("skipped: the index is no slot or comic number in range"); break;
      default: break;
    }
  });
  // A locked slot cannot be the chosen one: take the last open slot before the first locked one.
  if (stats.levels.At(stats.lastSelectedSlot)->rating < 0) {
    int32_t firstLocked = 1;
    while (firstLocked < stats.levels.Count() && stats.levels[firstLocked]->rating >= 0) ++firstLocked;
    stats.lastSelectedSlot = firstLocked - 1;
  }
}

// The walk over a loaded document; false when it cannot be read at all.
bool WalkDocument(PlayersReader& reader, const String& source, PlayersDocument& out) {
  AttributeWalk walk(reader, source);
  WString currentName;
  Handle<Player> filling;  // the profile of the "player" element being read
  bool leavingOut = false;  // inside a "player" element past kMaxProfiles
  int32_t leftOut = 0;
  std::string leftOutNames;
  bool sawRoot = false;
  while (reader.NextNode()) {
    const bool start = reader.IsElementStart();
    if (!start && !reader.IsElementEnd()) continue;
    const NameKey name = reader.KeyOf(reader.ElementId());
    if (!start) {
      if (name.key == Key::Player) leavingOut = false;
      if (name.key != Key::Player || !filling) continue;
      if (filling->name.IsEmpty()) {
        kqLog("profiles", "%s: a player without a name is skipped", source.CStr());
      } else {
        out.players.Append(filling);
        if (filling->name == currentName.View()) out.current = filling;
      }
      filling = nullptr;
      continue;
    }
    if (!sawRoot && name.key != Key::Players) {
      kqLog("profiles", "%s: the root element is <%s>, not <players>", source.CStr(), reader.GetElementName().CStr());
      return false;
    }
    sawRoot = true;
    switch (name.key) {
      case Key::Players: ReadRootAttributes(walk, currentName); break;
      case Key::Player:
        if (out.players.Count() >= kMaxProfiles) {
          filling = nullptr;
          leavingOut = true;
          ++leftOut;
          WString skipped;
          walk.ForEach([&](NameKey attribute, const XmlBinValue& value) {
            if (attribute.key == Key::Name) skipped = NameText(value);
          });
          if (leftOutNames.size() < kLeftOutNamesLength) {
            leftOutNames += leftOutNames.empty() ? "\"" : ", \"";
            leftOutNames += String::FromWString(skipped).CStr();
            leftOutNames += '"';
          } else if (!leftOutNames.ends_with("...")) {
            leftOutNames += ", ...";
          }
          break;
        }
        filling = Player::Create();
        ReadPlayerAttributes(walk, *filling);
        break;
      case Key::Stats:
        if (leavingOut) break;
        if (filling) {
          ReadPlayerStats(walk, *filling->stats.At(name.index));
        } else {
          kqLog("profiles", "%s: <%s> outside a player is ignored", source.CStr(), reader.GetElementName().CStr());
        }
        break;
      default: break;
    }
  }
  if (const XMLParser* parser = reader.Parser(); parser && parser->HasError()) {
    kqLog("profiles", "%s:%d: %s", source.CStr(), parser->Line(), parser->ErrorMessage().CStr());
    return false;
  }
  if (!sawRoot) {
    kqLog("profiles", "%s: no <players> element", source.CStr());
    return false;
  }
  if (reader.Depth() != 0) {
    kqLog("profiles", "%s: the document is cut short inside an element", source.CStr());
    return false;
  }
  if (leftOut > 0) {
    kqLog("profiles", "%s: only the first %d profiles are read; %d more are left out: %s", source.CStr(), kMaxProfiles,
          leftOut, leftOutNames.c_str());
  }
  if (currentName.IsEmpty() && !out.players.IsEmpty()) out.current = out.players[0];
  return true;
}

void WriteStats(XmlBinWriter& writer, const PlayerStats& stats) {
  const WrittenNames& names = GetWrittenNames();
  writer.WriteIntAttribute(names.experience, stats.experiencePoints);
  writer.WriteIntAttribute(names.lastSelected, stats.lastSelectedSlot);
  for (int32_t j = 0; j < std::min(stats.levels.Count(), kLevelSlotCount); ++j) {
    const LevelStats& level = *stats.levels[j];
    writer.WriteIntAttribute(names.rating[j], level.rating);
    writer.WriteIntAttribute(names.points[j], level.points);
    writer.WriteFloatAttribute(names.time[j], level.bestTime);
  }
  for (int32_t i = 0; i < std::min(stats.comicsUnlocked.Count(), kComicCount); ++i) {
    writer.WriteBoolAttribute(names.unlocked[i], stats.comicsUnlocked[i] != 0);
  }
  for (int32_t i = 0; i < std::min(stats.comicsFirstShown.Count(), kComicCount); ++i) {
    writer.WriteBoolAttribute(names.firstShown[i], stats.comicsFirstShown[i] != 0);
  }
}

// A file of the user's folder, as the writer names it (XmlBinWriter::Save).
std::string UserFilePath(std::string_view name) {
  return fileNativePath(OwnedCString::JoinPath(appGetUserFolder(), name).View());
}

// The first free name for the copy of an unreadable players.xml: "players.xml.bak", then
// "players.xml.1.bak" up to "players.xml.999.bak", so that no older copy is ever replaced; ""
// when all are taken.
std::string FreeBackupPath() {
  for (int32_t n = 0; n <= kMaxBackupNumber; ++n) {
    const std::string name = n == 0 ? std::string(kPlayersBackupFileName)
                                    : std::string(kPlayersFileName) + "." + std::to_string(n) + ".bak";
    const std::string path = UserFilePath(name);
    if (!fileOnDisk(path)) return path;
  }
  return {};
}

// A message for the player (headless: a log line).
void TellPlayer(const std::string& text) { appMessageBox(text, "Player profiles", kMbOk | kMbIconWarning); }

// Says where the unreadable file went, in the log and to the player (who reads the user folder as
// appShownUserFolder names it).
void KeptUnreadable(const std::string& path, const std::string& backup, bool kept) {
  if (kept) {
    kqLog("profiles", "%s cannot be read; it is kept as %s and the game starts without profiles", path.c_str(),
          backup.c_str());
    const std::string backupName = std::filesystem::path(backup).filename().string();
    TellPlayer("Your player profiles cannot be read. The file is kept as " + appShownUserFile(backupName) +
               "; the game starts without profiles.");
  } else {
    kqLog("profiles", "%s cannot be read nor kept aside%s; the game starts without profiles", path.c_str(),
          backup.empty() ? " (every backup name is taken)" : "");
    TellPlayer("Your player profiles cannot be read, and no copy of " + appShownUserFile(kPlayersFileName) +
               " could be kept; the game starts without profiles.");
  }
}

}  // namespace

bool ReadPlayersDocument(const void* data, size_t size, const String& source, PlayersDocument& out) {
  out = PlayersDocument();
  bool read = false;
  try {
    PlayersReader reader;
    reader.LoadMemory(data, size, source);  // a broken binary form throws (and is logged)
    read = WalkDocument(reader, source, out);
  } catch (const GameError& e) {
    kqLog("profiles", "%s cannot be read: %s", source.CStr(), e.what());
  }
  if (!read) out = PlayersDocument();
  return read;
}

void WritePlayersDocument(XmlBinWriter& writer, const Array<Handle<Player>>& players, const Player* current) {
  const WrittenNames& names = GetWrittenNames();
  writer.BeginElement(names.players);
  if (current) writer.WriteStringAttribute(names.currentPlayer, current->name);
  for (const Handle<Player>& p : players) {
    writer.BeginElement(names.player);
    writer.WriteStringAttribute(names.name, p->name);
    writer.WriteIntAttribute(names.selectedMode, static_cast<int32_t>(p->selectedMode));
    writer.WriteFloatAttribute(names.musicVolume, p->musicVolume);
    writer.WriteFloatAttribute(names.effectsVolume, p->effectsVolume);
    writer.WriteBoolAttribute(names.showTips, p->showTips);
    writer.WriteBoolAttribute(names.fullScreen, p->fullScreen);
    for (int32_t mode = 0; mode < std::min(p->stats.Count(), kGameModeCount); ++mode) {
      writer.BeginElement(names.stats[mode]);
      WriteStats(writer, *p->stats[mode]);
      writer.EndElement();
    }
    writer.EndElement();
  }
  writer.EndElement();
}

// --- Game::Game ---------------------------------------------------------------------------------

void Game::LoadPlayers() {
  const std::string path = UserFilePath(kPlayersFileName);
  if (fileOnDisk(path) && !fileIsRegularFile(path)) {
    // A folder, a FIFO, a device (or a link to one): not read, and not replaced by the saves.
    kqLog("profiles", "%s is not a regular file: the game starts without profiles and leaves it as it is",
          path.c_str());
    return;
  }
  std::vector<uint8_t> bytes;
  if (!fileReadWhole(path, bytes)) {
    if (!fileOnDisk(path)) {
      kqLog("profiles", "no %s yet: the game starts without profiles", kPlayersFileName);
    } else {
      // It cannot be copied, but moved aside it is out of the way of the next save.
      const std::string backup = FreeBackupPath();
      KeptUnreadable(path, backup, !backup.empty() && fileRename(path, backup));
    }
    return;
  }
  PlayersDocument document;
  if (!ReadPlayersDocument(bytes.data(), bytes.size(), kPlayersFileName, document)) {
    // Kept before the first save can replace it.
    const std::string backup = FreeBackupPath();
    KeptUnreadable(path, backup, !backup.empty() && fileWriteAtomic(backup, bytes.data(), bytes.size()));
    return;
  }
  for (const Handle<Player>& p : document.players) players.Append(p);
  if (document.current) currentPlayer = document.current;
}

bool Game::SavePlayers() {
  if (!ProfilesAreSaved()) return true;  // a level opened from the command line leaves them alone
  try {
    XmlBinWriter writer(kPlayersFileName);
    WritePlayersDocument(writer, players, currentPlayer.Get());
    writer.Save();
    return true;
  } catch (const std::exception& e) {
    // Saves run in input handlers and at shut-down: nothing may leave them.
    kqLog("profiles", "the profiles were not saved (%s); the game keeps them and the old file stays", e.what());
    if (!saveFailureTold) {
      saveFailureTold = true;
      const std::string text = "Your progress cannot be saved: the game cannot write to its folder " +
                               appShownUserFolder() + ". Check that the folder can be written to and that the disk "
                               "is not full.";
      // A game ending on a termination request waits for no answer.
      if (appTerminationRequested()) {
        kqLog("profiles", "%s", text.c_str());
      } else {
        TellPlayer(text);
      }
    }
    return false;
  }
}

bool Game::StartupFullScreen() const { return currentPlayer ? currentPlayer->fullScreen : true; }

void Game::ApplyCurrentPlayerVolumes() { ApplyPlayerVolumes(currentPlayer.Get()); }

void Game::SavePlayersAtShutdown(bool fullScreenInForce) {
  if (currentPlayer) currentPlayer->fullScreen = fullScreenInForce;
  SavePlayers();
}

}  // namespace Game
