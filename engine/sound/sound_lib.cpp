/*
 * Plays sounds through one audio device, either from a buffer holding the whole file or from a
 * ring buffer refilled as it plays. A sound has one or more voices, and its flags hold the current
 * voice, the group and the playing state. Sounds live in one list in a single Library, and the
 * public calls take its lock before working on them. A background thread and sndUpdate both run
 * Update, which tops up the rings of streaming sounds and notices when their data has ended.
 * sndInit comes first, as voices opened without a device stay silent; sndDone frees all sounds and
 * closes the device.
 */
#include "engine/sound/sound_lib.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <thread>

#include "engine/platform/sys_time.h"
#include "engine/sound/sound_lib_internal.h"
#include "engine/sound/sound_lib_testing.h"
#include "engine/sound/sound_names.h"
#include "runtime/log.h"

namespace sound_detail {

namespace {

constexpr size_t kInitialCapacity = 600;
constexpr int kGroups = 3;
constexpr int64_t kThreadPeriodMs = 100;
// Both callers share lastRefresh. While the game loop updates often enough, the thread finds less
// than 100 ms gone and does nothing; it takes over when the loop stalls.
constexpr int64_t kLoopPeriodMs = 50;

// Everything the library keeps between calls, guarded by `lock`.
struct Library {
  // Not recursive: the helpers below expect it to be held already and must not call the public
  // functions, which take it themselves.
  std::mutex lock;
  std::condition_variable wake;  // the sound thread's pause, cut short by a stop request
  std::thread thread;
  bool stopThread = false;
  AudioOutput output = AudioOutput::Device;
  std::unique_ptr<AudioDevice> device;
  std::vector<std::unique_ptr<SoundLibItem>> list;  // a null entry is a free slot
  // Far enough back that the first Update runs at once, yet halved so that subtracting it from the
  // present time does not overflow.
  int64_t lastRefresh = INT64_MIN / 2;
  float groupVolume[kGroups] = {1.0f, 1.0f, 1.0f};
  // A fixed seed, so the same series of calls picks the same voices in each run.
  uint32_t random = 125423;

  Library() { list.reserve(kInitialCapacity); }
  ~Library();
};

Library& Lib() {
  static Library library;
  return library;
}

// Call without the lock: the thread needs it to wake up and leave its loop, so joining while
// holding it would never end.
void StopThread(Library& lib) {
  {
    std::lock_guard<std::mutex> guard(lib.lock);
    lib.stopThread = true;
  }
  lib.wake.notify_all();
  if (lib.thread.joinable()) lib.thread.join();
  std::lock_guard<std::mutex> guard(lib.lock);
  // Cleared so that a later sndInit can start a new thread that does not end at once.
  lib.stopThread = false;
}

// At exit, a program that never called sndDone still ends its sound thread before the list goes.
Library::~Library() {
  StopThread(*this);
  device.reset();
}

SoundVoice& Current(SoundLibItem& s) { return s.voices[static_cast<size_t>(s.CurrentVoice())]; }

// Compares addresses without reading through `s`, so a pointer to a sound already freed can be
// passed in.
bool InList(const SoundLibItem* s) {
  if (!s) return false;
  for (const auto& item : Lib().list) {
    if (item.get() == s) return true;
  }
  return false;
}

// A voice without a buffer is how silence is represented. Callers must test v.buffer again after
// any step that may end here.
void ReleaseBuffer(SoundVoice& v, const char* why, const SoundLibItem& s) {
  kqLog("sound", "%s: %s failed; the voice is silent from now on", s.name.c_str(), why);
  v.buffer.reset();
}

// A range that runs past the ring's end comes back in two parts, filled in order. With a ring of
// 1,000 bytes, 300 from offset 900 are 100 at the end and 200 at the start.
void Fill(SoundVoice& v, uint32_t offset, uint32_t size, bool loop) {
  AudioLock lock;
  if (!v.buffer->Lock(offset, size, &lock)) return;
  v.written += v.decoder->Read(lock.ptr1, lock.bytes1, loop);
  if (lock.ptr2) v.written += v.decoder->Read(lock.ptr2, lock.bytes2, loop);
  v.buffer->Unlock(lock);
}

// Decodes a whole-file voice's file into its buffer, the first time one of the voices sharing the
// buffer plays. A file that no longer reads leaves the buffer silent, with a line.
void FillWhole(SoundVoice& v) {
  // The flag is shared with the voices duplicated from this one, as the buffer's data is, so one
  // decoding serves them all. It is cleared before the attempt, so a failure is not tried again at
  // each play.
  if (!v.unfilled || !*v.unfilled || !v.buffer) return;
  *v.unfilled = false;
  std::unique_ptr<CFileSND> decoder = sndOpenDecoder(v.file.c_str());
  AudioLock lock;
  // A size of 0 stands for each way this can fail: no decoder, a file that does not open, or no
  // data.
  const uint32_t size = decoder && decoder->Open(v.file.c_str()) == 0 ? decoder->DataSize() : 0;
  if (size == 0 || !v.buffer->Lock(0, size, &lock)) {
    kqLog("sound", "%s: the sound's buffer cannot be filled; the sound is silent", v.file.c_str());
    return;
  }
  decoder->Read(lock.ptr1, lock.bytes1, false);
  v.buffer->Unlock(lock);
}

// Puts the decoder, both counters and the ring back to the start together. `written` and `played`
// count bytes since then and are not wrapped at the ring's size; Refresh takes the remainder.
void StartStream(SoundVoice& v, bool loop) {
  v.written = 0;
  v.played = 0;
  v.decoder->Rewind();
  Fill(v, 0, kSndStreamBytes, loop);
}

void ApplyVolume(SoundLibItem& s) {
  SoundVoice& v = Current(s);
  if (!v.buffer) return;
  const float level = v.minVolume + (v.maxVolume - v.minVolume) * s.volume;
  const long x = std::lround(level * Lib().groupVolume[s.Group()] * 255.0f);
  if (!v.buffer->SetVolume(sndAttenuation(static_cast<int>(std::clamp(x, 0L, 255L))))) {
    ReleaseBuffer(v, "setting the volume", s);
  }
}

// The side panned away from is weakened. For q = 0.5 the level is 128 and its attenuation -512, so
// the value is 512; for q = -0.5 it is -512. A voice whose own pan is 0 stays centred.
void ApplyPan(SoundLibItem& s, float pan) {
  SoundVoice& v = Current(s);
  if (!v.buffer) return;
  const float q = std::clamp(v.pan * pan, -1.0f, 1.0f);
  const int a = sndAttenuation(static_cast<int>(std::lround((1.0f - std::fabs(q)) * 255.0f)));
  const int32_t value = q > 0.0f ? -a : (q < 0.0f ? a : 0);
  if (!v.buffer->SetPan(value)) ReleaseBuffer(v, "setting the pan", s);
}

// Asks the device and corrects kSndPlaying, which is how a whole-file sound that ran out by itself
// is noticed.
bool IsPlaying(SoundLibItem& s) {
  SoundVoice& v = Current(s);
  if (!v.buffer || !(s.flags & kSndPlaying)) return false;
  uint32_t status = 0;
  if (!v.buffer->GetStatus(&status)) {
    ReleaseBuffer(v, "reading the status", s);
    return false;
  }
  SetFlag(s, kSndPlaying, status & kAudioStatusPlaying);
  return status & kAudioStatusPlaying;
}

void Stop(SoundLibItem& s) {
  SetFlag(s, kSndStreaming, false);
  SoundVoice& v = Current(s);
  // Rewinds only a sound that was playing; one halted by Pause keeps its place.
  if (v.buffer && (s.flags & kSndPlaying)) {
    v.buffer->Stop();
    v.buffer->SetCurrentPosition(0);
    // Refills the ring from the start of the data now, to match the cursor just set to 0, so the
    // next Play has sound ready.
    if (v.decoder) StartStream(v, s.flags & kSndLoop);
  }
  SetFlag(s, kSndPlaying, false);
}

// Leaves the cursor, counters and decoder alone, so Play goes on from the same place.
void Pause(SoundLibItem& s) {
  SetFlag(s, kSndStreaming, false);
  if (SoundVoice& v = Current(s); v.buffer) v.buffer->Stop();
  SetFlag(s, kSndPlaying, false);
}

// Play and EndCheck call each other; `fromEndCheck` keeps Play from checking again and so ends the
// recursion.
void Play(SoundLibItem& s, int loop, bool fromEndCheck = false);

// A stream that has played all its data: a sound played once stops; a sound of several voices
// goes on with another voice, chosen at random, when it loops.
void EndCheck(SoundLibItem& s) {
  SoundVoice& v = Current(s);
  // A looping stream with a single voice passes this too, but nothing below applies to it: Fill
  // keeps wrapping its data.
  if (!v.decoder || v.played < v.decoder->DataSize()) return;
  const bool loop = s.flags & kSndLoop;
  if (!loop) Stop(s);
  if (s.VoiceCount() > 1) {
    Stop(s);
    ApplyVolume(s);
    ChooseRandomVoice(s);
    // -1 leaves the loop flag as it is.
    if (loop) Play(s, -1, true);
  }
}

// A `loop` of 0 or 1 sets the loop flag, and other values keep it. The buffer is tested more than
// once because reading the status or setting the volume may release it.
void Play(SoundLibItem& s, int loop, bool fromEndCheck) {
  if (loop == 0 || loop == 1) SetFlag(s, kSndLoop, loop == 1);
  SoundVoice* v = &Current(s);
  FillWhole(*v);
  uint32_t status = 0;
  if (v->buffer && !v->buffer->GetStatus(&status)) ReleaseBuffer(*v, "reading the status", s);
  if (!v->buffer) return;
  ApplyVolume(s);
  if (!v->buffer) return;
  if (v->decoder) {
    SetFlag(s, kSndStreaming, true);
    if (!fromEndCheck) {
      EndCheck(s);
      // A stream already at its end has been stopped (or handed to another voice) there.
      if (!(s.flags & kSndStreaming)) return;
      // EndCheck may have chosen another voice, so the pointer is fetched again.
      v = &Current(s);
      if (!v->buffer) return;
    }
  }
  // A stream's ring must loop even for a sound played once, as the data passes through it piece by
  // piece; EndCheck does the stopping.
  v->buffer->Play((s.flags & kSndLoop) || v->decoder);
  SetFlag(s, kSndPlaying, true);
}

void Refresh(SoundLibItem& s) {
  SoundVoice& v = Current(s);
  if (!v.decoder || !v.buffer) return;
  uint32_t cursor = 0;
  if (!v.buffer->GetCurrentPosition(&cursor, nullptr)) {
    ReleaseBuffer(v, "reading the play cursor", s);
    return;
  }
  // Adds how far the cursor has moved since the last call. With a ring of 65,536 bytes, a last
  // place of 60,000 and a cursor at 4,000, that is 9,536. The unsigned subtraction wraps at 2^32,
  // so kSndStreamBytes must be a power of two. A whole lap between two calls would go unseen.
  v.played += (cursor - v.played % kSndStreamBytes) % kSndStreamBytes;
  const bool loop = s.flags & kSndLoop;
  // The Ogg decoder also counts the silence after the data. Cut back to the data's size, `written`
  // stays at the end and the silence is written from there on.
  if (!loop) v.written = std::min(v.written, v.decoder->DataSize());
  const uint32_t from = v.written % kSndStreamBytes;
  const uint32_t to = v.played % kSndStreamBytes;
  // Equal places mean a full ring, as right after StartStream, where written is one ring and
  // played is 0. Otherwise the part already played, from the write place up to the cursor, is
  // filled, across the ring's end if need be.
  if (from != to) Fill(v, from, (to - from) % kSndStreamBytes, loop);
  EndCheck(s);
}

void Update(bool fromThread) {
  Library& lib = Lib();
  const int64_t now = std::llround(sysGetTimeMs());
  if (now - lib.lastRefresh < (fromThread ? kThreadPeriodMs : kLoopPeriodMs)) return;
  lib.lastRefresh = now;
  for (auto& item : lib.list) {
    // Refresh may change a sound's voice but neither adds nor removes list entries, so the loop
    // stays valid.
    if (item && (item->flags & kSndStreaming)) Refresh(*item);
  }
}

void ThreadMain() {
  audioRaiseThreadPriority();
  Library& lib = Lib();
  std::unique_lock<std::mutex> lock(lib.lock);
  while (!lib.stopThread) {
    Update(true);
    // Gives up the lock while it waits, which is when other threads get to use the library. The
    // test of stopThread ends the wait early.
    lib.wake.wait_for(lock, std::chrono::milliseconds(kThreadPeriodMs), [&] { return lib.stopThread; });
  }
}

int ValidGroup(int group) {
  if (group >= 0 && group < kGroups) return group;
  kqLog("sound", "there is no sound group %d; group 0 (effects) is used", group);
  return 0;
}

// A name already in the list is not loaded afresh. A kSndOnce sound is handed out itself, or null
// while it plays; others are duplicated, with the group asked for.
SoundLibItem* Load(const char* name, int group) {
  if (!name || !*name) return nullptr;
  group = ValidGroup(group);
  for (const auto& item : Lib().list) {
    if (!item || strEqualPath(item->name.c_str(), name) != 0) continue;
    if (item->flags & kSndOnce) return IsPlaying(*item) ? nullptr : item.get();
    return DuplicateSound(*item, group);
  }
  // Tested before AddSound so that a name of another kind leaves no entry. A file that fails to
  // open still gives a sound, a silent one.
  if (!strFindExtension(name, "wav") && !strFindExtension(name, "ogg")) return nullptr;
  SoundLibItem* s = AddSound(1);
  SetGroup(*s, group);
  s->name = name;
  s->voices[0].file = name;
  OpenVoice(s->voices[0], group, false);
  return s;
}

// Does not free `s` at once: it is stopped and marked, and a later Release sweeps it away. A
// kSndOnce sound is never marked here and stays loaded for the next Load.
void Release(SoundLibItem& s) {
  for (SoundLibItem* other : Sounds()) {
    if ((other->flags & kSndFreeWhenStopped) && !IsPlaying(*other)) FreeSound(other);
  }
  if (!InList(&s)) return;  // it was released before and has just been freed
  Stop(s);
  if (!(s.flags & kSndOnce)) SetFlag(s, kSndFreeWhenStopped, true);
}

void PauseAll(bool resume) {
  for (SoundLibItem* s : Sounds()) {
    if (!resume) {
      if (!IsPlaying(*s)) continue;
      Pause(*s);
      // Marks just the sounds halted here, so resuming does not start those that were already
      // paused or stopped.
      SetFlag(*s, kSndPausedByAll, true);
    } else if (s->flags & kSndPausedByAll) {
      SetFlag(*s, kSndPausedByAll, false);
      Play(*s, (s->flags & kSndLoop) ? 1 : 0);
    }
  }
}

}  // namespace

std::unique_lock<std::mutex> LockLibrary() { return std::unique_lock<std::mutex>(Lib().lock); }

// A copy of the pointers, so a caller may free sounds while going through it.
std::vector<SoundLibItem*> Sounds() {
  std::vector<SoundLibItem*> out;
  for (const auto& item : Lib().list) {
    if (item) out.push_back(item.get());
  }
  return out;
}

SoundLibItem* AddSound(int voiceRecords) {
  auto sound = std::make_unique<SoundLibItem>();
  sound->voices.resize(static_cast<size_t>(voiceRecords));
  SoundLibItem* s = sound.get();
  auto& list = Lib().list;
  const auto slot = std::find(list.begin(), list.end(), nullptr);
  if (slot != list.end()) {
    *slot = std::move(sound);
    return s;
  }
  // Grows by half, from 600 to 900 for instance. Growing moves only the owning pointers; the
  // sounds stay where they are, and so do the pointers callers hold.
  if (list.size() == list.capacity()) list.reserve(list.capacity() + list.capacity() / 2);
  list.push_back(std::move(sound));
  return s;
}

void FreeSound(SoundLibItem* sound) {
  // Needed because a free slot is null too and would match in the loop below.
  if (!sound) return;
  for (auto& item : Lib().list) {
    if (item.get() != sound) continue;
    for (SoundVoice& v : item->voices) {
      if (v.buffer) v.buffer->Stop();
      v.buffer.reset();
      if (v.decoder) v.decoder->Close(0);
      v.decoder.reset();
    }
    item.reset();
    return;
  }
}

// Copies settings, not state: the new sound is not playing, paused or marked for freeing, whatever
// the source is doing.
SoundLibItem* DuplicateSound(const SoundLibItem& source, int group) {
  SoundLibItem* s = AddSound(static_cast<int>(source.voices.size()));
  SetGroup(*s, group);
  // Set before the voices are opened, because OpenVoice fills a stream's ring according to it.
  SetFlag(*s, kSndLoop, source.flags & kSndLoop);
  SetFlag(*s, kSndOnce, source.flags & kSndOnce);
  SetVoiceCount(*s, source.VoiceCount());
  s->volume = source.volume;
  s->name = source.name;
  AudioDevice* device = Lib().device.get();
  for (size_t i = 0; i < source.voices.size(); ++i) {
    const SoundVoice& from = source.voices[i];
    SoundVoice& to = s->voices[i];
    to.file = from.file;
    to.rSquared = from.rSquared;
    to.minVolume = from.minVolume;
    to.maxVolume = from.maxVolume;
    to.minFrequency = from.minFrequency;
    to.maxFrequency = from.maxFrequency;
    to.pan = from.pan;
    to.duration = from.duration;
    if (from.decoder) {
      OpenVoice(to, group, s->flags & kSndLoop, true);  // a stream of its own on the same file
    } else if (from.buffer && device) {
      to.buffer = device->DuplicateBuffer(*from.buffer);
      // The same flag, not a copy of its value: whichever sound plays first fills the data for
      // both.
      to.unfilled = from.unfilled;
    }
  }
  ChooseRandomVoice(*s);
  return s;
}

void SetGroup(SoundLibItem& sound, int group) {
  sound.flags = (sound.flags & ~(3u << kSndGroupShift)) | (static_cast<uint32_t>(ValidGroup(group)) << kSndGroupShift);
}

void SetFlag(SoundLibItem& sound, uint32_t flag, bool on) {
  sound.flags = on ? sound.flags | flag : sound.flags & ~flag;
}

// The field has four bits and the count is not masked, so it must lie between 0 and 15.
void SetVoiceCount(SoundLibItem& sound, int count) {
  sound.flags = (sound.flags & ~(15u << kSndVoiceCountShift)) | (static_cast<uint32_t>(count) << kSndVoiceCountShift);
}

void ChooseRandomVoice(SoundLibItem& sound) {
  uint32_t& state = Lib().random;
  state = state * 214013u + 2531011u;
  // Scales a 15-bit number to the voice count: with 3 voices, 20,000 * 3 = 60,000, shifted right
  // by 15, gives voice 1. The largest, 32,767, gives 2, so the result stays below the count.
  const uint32_t voice = ((state >> 16) & 0x7FFFu) * static_cast<uint32_t>(sound.VoiceCount()) >> 15;
  sound.flags = (sound.flags & ~(15u << kSndVoiceShift)) | (voice << kSndVoiceShift);
}

void OpenVoice(SoundVoice& voice, int group, bool loop, bool stream) {
  AudioDevice* device = Lib().device.get();
  if (!device || voice.buffer) return;
  std::unique_ptr<CFileSND> decoder = sndOpenDecoder(voice.file.c_str());
  if (!decoder || decoder->Open(voice.file.c_str()) != 0) {
    kqLog("sound", "%s: cannot be played; the sound is silent", voice.file.c_str());
    return;
  }
  const uint32_t size = decoder->DataSize();
  AudioBufferDesc desc;
  desc.format = decoder->Format();
  desc.flags = kAudioBufferCtrlVolume | kAudioBufferCtrlPan | kAudioBufferCtrlFrequency | kAudioBufferGlobalFocus;
  // Group 1 streams whatever the size, and so does a copy of a stream.
  stream = stream || size > kSndStaticMaxBytes || group == 1;
  if (stream) {
    desc.flags |= kAudioBufferPrecisePosition;
    desc.bytes = kSndStreamBytes;
  } else {
    desc.flags |= kAudioBufferStatic | kAudioBufferSoftware;
    desc.bytes = size;
  }
  voice.buffer = device->CreateBuffer(desc);
  if (!voice.buffer) return;
  // In seconds: 352,800 bytes at 176,400 a second last 2.
  voice.duration = static_cast<double>(size) / desc.format.avgBytesPerSec;
  if (stream) {
    voice.decoder = std::move(decoder);
    StartStream(voice, loop);
    return;
  }
  // The decoder opened here served only for format and size and is dropped on return.
  voice.unfilled = std::make_shared<bool>(true);  // decoded when it first plays (FillWhole)
}

}  // namespace sound_detail

using namespace sound_detail;

// May be called again while running: the open device is kept and no second thread is started.
bool sndInit() {
  Library& lib = Lib();
  {
    std::lock_guard<std::mutex> guard(lib.lock);
    if (!lib.device) lib.device = AudioDevice::Open(lib.output, audioPcmFormat(44100, 2));
    if (lib.device) {
      lib.lastRefresh = INT64_MIN / 2;
      if (!lib.thread.joinable()) lib.thread = std::thread(ThreadMain);
      return true;
    }
  }
  kqLog("sound", "no sound device: the game runs without sound");
  // Called after the guard's scope has ended, because sndDone takes the same lock.
  sndDone();
  return false;
}

// The thread ends before the lock is taken, and the buffers go before the device that made them.
// Pointers to sounds held by callers are invalid afterwards.
void sndDone() {
  Library& lib = Lib();
  StopThread(lib);
  std::lock_guard<std::mutex> guard(lib.lock);
  for (auto it = lib.list.rbegin(); it != lib.list.rend(); ++it) {
    if (*it) FreeSound(it->get());
  }
  lib.device.reset();
}

bool sndIsInited() {
  std::lock_guard<std::mutex> guard(Lib().lock);
  return Lib().device != nullptr;
}

bool sndGetInited() { return sndIsInited(); }

// Takes effect when sndInit next opens a device; one already open is not changed.
void sndSetOutput(AudioOutput output) {
  std::lock_guard<std::mutex> guard(Lib().lock);
  Lib().output = output;
}

AudioDevice* sndGetDevice() {
  std::lock_guard<std::mutex> guard(Lib().lock);
  return Lib().device.get();
}

void sndUpdate(bool fromThread) {
  auto lock = LockLibrary();
  Update(fromThread);
}

SoundLibItem* sndLoad(const char* name, int group) {
  auto lock = LockLibrary();
  return Load(name, group);
}

void sndPlay(SoundLibItem* sound, int loop) {
  auto lock = LockLibrary();
  if (InList(sound)) Play(*sound, loop);
}

void sndStop(SoundLibItem* sound) {
  auto lock = LockLibrary();
  if (InList(sound)) Stop(*sound);
}

void sndPause(SoundLibItem* sound) {
  auto lock = LockLibrary();
  if (InList(sound)) Pause(*sound);
}

int sndIsPlaying(SoundLibItem* sound) {
  auto lock = LockLibrary();
  return InList(sound) && IsPlaying(*sound) ? 1 : 0;
}

void sndRelease(SoundLibItem* sound) {
  auto lock = LockLibrary();
  if (InList(sound)) Release(*sound);
}

// Frees at once, even while playing, unlike sndRelease. FreeSound searches the list itself, so an
// unknown pointer does nothing.
void sndFree(SoundLibItem* sound) {
  auto lock = LockLibrary();
  FreeSound(sound);
}

void sndSetVolume(SoundLibItem* sound, float volume) {
  auto lock = LockLibrary();
  if (!InList(sound)) return;
  sound->volume = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume(*sound);
}

void sndSetGroupVolume(float volume, int group) {
  auto lock = LockLibrary();
  if (group < 0 || group >= kGroups) {
    kqLog("sound", "there is no sound group %d; its volume is not set", group);
    return;
  }
  Lib().groupVolume[group] = std::clamp(volume, 0.0f, 1.0f);
  for (SoundLibItem* s : Sounds()) {
    if (s->Group() == group) ApplyVolume(*s);
  }
}

float sndGetGroupVolume(int group) {
  auto lock = LockLibrary();
  return group >= 0 && group < kGroups ? Lib().groupVolume[group] : 0.0f;
}

void sndSetPan(SoundLibItem* sound, float pan) {
  auto lock = LockLibrary();
  if (InList(sound)) ApplyPan(*sound, std::clamp(pan, -1.0f, 1.0f));
}

double sndGetDuration(SoundLibItem* sound) {
  auto lock = LockLibrary();
  if (!InList(sound) || sound->voices.empty()) return 0.0;
  return Current(*sound).duration;
}

void sndPauseAll(int resume) {
  auto lock = LockLibrary();
  PauseAll(resume != 0);
}

void sndDBGOut() {
  auto lock = LockLibrary();
  kqLog("sound", "--------------- sndDBGOut() - START -------------");
  const auto& list = Lib().list;
  for (size_t i = 0; i < list.size(); ++i) {
    SoundLibItem* s = list[i].get();
    if (!s) continue;
    kqLog("sound", "SoundLib[%zu]: %sname=%s bQuant=%d bAuto=%d IsPlay=%d", i,
          s->Group() == 1 ? "MUSIC " : (s->Group() == 0 ? "SOUND " : ""), s->name.c_str(),
          (s->flags & kSndStreaming) ? 1 : 0, (s->flags & kSndFreeWhenStopped) ? 1 : 0, IsPlaying(*s) ? 1 : 0);
  }
  kqLog("sound", "--------------- sndDBGOut() - FINISH -------------");
}

// Maps a level of 0 to 255 onto -10000 to 0 along a curve. Level 0 gives log10(1) = 0, so -10000;
// 15 gives log10(5.5) = 0.7404, so -2596; 255 gives log10(10) = 1, so 0. Callers keep the level in
// that range.
int32_t sndAttenuation(int level) {
  const double shaped = std::log10(1.0 + 9.0 / 8.0 * std::log2(static_cast<double>(level) + 1.0));
  return static_cast<int32_t>(std::lround(shaped * 10000.0)) - 10000;
}
