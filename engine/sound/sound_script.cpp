// Sound scripts: INI files whose sections describe sounds.
//
// Every section but "main" is a sound named after the section. A key missing in a section is taken
// from [main], and when [main] lacks it too, from its default; the file keys are the exception:
//   name, sound, music   the file ("music" before "sound" before "name"; never from [main])
//   mode [0]             the group: 0 effects, 1 music (2 a third group)
//   loop [0]             1 loops
//   once [0]             1 makes the sound a single instance (see sndLoad)
//   pan [0]              the voice's pan factor, -1 .. 1
//   maxvolume [1]        0 .. 1
//   minvolume [0]        0 .. 1
//   maxfrq, minfrq [0]   kept (1 and 1 when maxfrq is 0); playback does not use them
//   r [0]                kept squared; playback does not use it
// A section that names no file is a sound of variants: its keys "event0" (or "name0") to "event7"
// name other sections, up to the first that is missing, and each of those gives one voice its file
// and voice keys (pan, volumes, frequencies, r); each play picks one voice at random. Values out of
// range are clamped with a log line.

#include <algorithm>
#include <string>

#include "engine/app/ini.h"
#include "engine/sound/sound_lib.h"
#include "engine/sound/sound_lib_internal.h"
#include "engine/sound/sound_names.h"
#include "runtime/log.h"

namespace {

using namespace sound_detail;

constexpr const char* kMain = "main";

int32_t ScriptInt(const char* path, const std::string& section, const char* key, int32_t def) {
  return iniGetInt(path, section, key, iniGetInt(path, kMain, key, def));
}

float ScriptFloat(const char* path, const std::string& section, const char* key, float def) {
  return iniGetFloat(path, section, key, iniGetFloat(path, kMain, key, def));
}

std::string ScriptText(const char* path, const std::string& section, const std::string& key) {
  return iniGetString(path, section, key, iniGetString(path, kMain, key, ""));
}

std::string FileOf(const char* path, const std::string& section) {
  for (const char* key : {"music", "sound", "name"}) {
    std::string file = iniGetString(path, section, key, "");
    if (!file.empty()) return file;
  }
  return {};
}

// A voice key clamped to its range, with the log line the engine has always given.
float Clamped(const char* path, const std::string& section, const char* key, float def, float low,
              const char* name) {
  const float value = ScriptFloat(path, section, key, def);
  if (value > 1.0f) {
    kqLog("sound", "Warning: Script %s sound %s: %s>1", path, section.c_str(), name);
    return 1.0f;
  }
  if (value < low) {
    kqLog("sound", "Warning: Script %s sound %s: %s<%g", path, section.c_str(), name, low);
    return low;
  }
  return value;
}

void ReadVoiceKeys(SoundVoice& voice, const char* path, const std::string& section) {
  voice.pan = Clamped(path, section, "pan", 0.0f, -1.0f, "pan");
  voice.maxVolume = Clamped(path, section, "maxvolume", 1.0f, 0.0f, "maxVolume");
  voice.minVolume = Clamped(path, section, "minvolume", 0.0f, 0.0f, "minVolume");
  voice.maxFrequency = ScriptFloat(path, section, "maxfrq", 0.0f);
  voice.minFrequency = ScriptFloat(path, section, "minfrq", 0.0f);
  if (voice.maxFrequency == 0.0f) voice.maxFrequency = voice.minFrequency = 1.0f;
  const int64_t r = ScriptInt(path, section, "r", 0);
  voice.rSquared = static_cast<int32_t>(std::min<int64_t>(r * r, INT32_MAX));
}

void ReadSoundKeys(SoundLibItem& s, const char* path, const std::string& section) {
  SetGroup(s, ScriptInt(path, section, "mode", 0));
  SetFlag(s, kSndLoop, ScriptInt(path, section, "loop", 0) == 1);
  SetFlag(s, kSndOnce, ScriptInt(path, section, "once", 0) == 1);
}

}  // namespace

SoundLibItem* sndLoadScriptSection(const char* path, const char* sectionName) {
  if (!path || !sectionName) return nullptr;
  const std::string section = sectionName;
  const std::string file = FileOf(path, section);
  auto lock = LockLibrary();
  SoundLibItem* s = nullptr;
  if (!file.empty()) {
    for (SoundLibItem* other : Sounds()) {
      if (strEqualPath(other->name.c_str(), section.c_str()) == 0 ||
          strEqualPath(other->voices[0].file.c_str(), file.c_str()) == 0) {
        s = DuplicateSound(*other, other->Group());
        break;
      }
    }
    if (!s) {
      s = AddSound(1);
      s->voices[0].file = file;
    }
    s->name = section;
    ReadSoundKeys(*s, path, section);
    SoundVoice& voice = s->voices[static_cast<size_t>(s->CurrentVoice())];
    ReadVoiceKeys(voice, path, section);
    OpenVoice(voice, s->Group(), s->flags & kSndLoop);
    return s;
  }
  s = AddSound(kSndMaxVoices);
  s->name = section;
  ReadSoundKeys(*s, path, section);
  for (int v = 0; v < kSndMaxVoices; ++v) {
    std::string variant = ScriptText(path, section, "event" + std::to_string(v));
    if (variant.empty()) variant = ScriptText(path, section, "name" + std::to_string(v));
    if (variant.empty()) break;
    SoundVoice& voice = s->voices[static_cast<size_t>(v)];
    voice.file = FileOf(path, variant);
    ReadVoiceKeys(voice, path, variant);
    OpenVoice(voice, s->Group(), s->flags & kSndLoop);
    SetVoiceCount(*s, v + 1);
  }
  ChooseRandomVoice(*s);
  return s;
}

void sndLoadScript(const char* path) {
  if (!path) return;
  for (const std::string& section : iniGetSectionNames(path)) {
    if (strCompareNoCase(section.c_str(), kMain) != 0) sndLoadScriptSection(path, section.c_str());
  }
}

void sndUnloadScript(const char* path) {
  if (!path) return;
  const std::vector<std::string> sections = iniGetSectionNames(path);
  auto lock = LockLibrary();
  for (const std::string& section : sections) {
    for (SoundLibItem* s : Sounds()) {
      if (strEqualPath(s->name.c_str(), section.c_str()) == 0) {
        FreeSound(s);
        break;
      }
    }
  }
}
