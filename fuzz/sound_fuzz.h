#pragma once
// The body both sound-file fuzz targets share: open the bytes with one decoder, read them through
// and past their end (once and looping), and play the start of them through a buffer of the audio
// layer, as the sound library would.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/audio.h"
#include "engine/sound/sound_file.h"
#include "fuzz/quiet_log.h"

inline void FuzzSoundFile(CFileSND& decoder, const uint8_t* data, size_t size) {
  FuzzQuietLog();
  if (decoder.OpenFrom(sndMemoryFile(data, size), "fuzz") != 0) return;

  std::vector<uint8_t> chunk(16384);
  uint64_t total = 0;
  for (int i = 0; i < 64 && total < decoder.DataSize(); ++i) {
    total += decoder.Read(chunk.data(), static_cast<uint32_t>(chunk.size()), false);
  }
  decoder.Read(chunk.data(), static_cast<uint32_t>(chunk.size()), true);

  static std::unique_ptr<AudioDevice> device = AudioDevice::Open(AudioOutput::Manual, audioPcmFormat(44100, 2));
  AudioBufferDesc desc;
  desc.flags = kAudioBufferCtrlVolume | kAudioBufferCtrlPan;
  desc.format = decoder.Format();
  desc.bytes = static_cast<uint32_t>(std::min<uint64_t>(decoder.DataSize(), chunk.size()));
  std::unique_ptr<AudioBuffer> buffer = device->CreateBuffer(desc);
  if (!buffer) return;
  AudioLock lock;
  decoder.Rewind();
  if (buffer->Lock(0, desc.bytes, &lock)) {
    decoder.Read(lock.ptr1, lock.bytes1, true);
    buffer->Unlock(lock);
  }
  buffer->Play(true);
  std::vector<int16_t> out(2 * 1024);
  device->Mix(out.data(), 1024);
}
