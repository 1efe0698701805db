#pragma once
// Sound output: PCM buffers that the engine fills and plays, mixed into one output stream.
//
// The sound library was written against hardware-style sound buffers, and this layer keeps their
// shape: a buffer holds PCM of its own format (8- or 16-bit, mono or stereo, any rate); it is
// written through a lock that hands out one or two regions (two when the range wraps past the end),
// played once or looping, stopped, positioned, and asked for its play cursor and status. Volume is
// an attenuation in hundredths of a decibel (0 full, -10000 silent) and pan runs from -10000 (left
// only) to 10000 (right only), each side attenuated the same way. A duplicate shares its source's
// audio data but plays, pans and attenuates on its own.
//
// Every playing buffer is mixed into one stream. AudioOutput::Device sends it to the system's sound
// device through SDL; AudioOutput::Manual has no device at all: the stream only moves when the
// owner calls AudioDevice::Mix, so a test steps playback by exactly the frames it wants.
//
// Thread safety: every call may come from any thread; the layer serialises them with the mixer,
// which runs on SDL's audio thread. A region handed out by Lock belongs to the caller until Unlock,
// which is when its bytes reach the buffer, so the mixer never reads memory that is being written.

#include <cstdint>
#include <memory>
#include <vector>

// The wave format of a buffer or of the output, field for field as a RIFF file stores it.
struct AudioFormat {
  uint16_t formatTag = 0;  // kAudioFormatPcm
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;  // bytes of one frame: channels x bits / 8
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;
};

constexpr uint16_t kAudioFormatPcm = 1;

// Integer PCM of the given rate and channel count at 16 bits a sample.
AudioFormat audioPcmFormat(uint32_t rate, uint16_t channels);

// Buffer capabilities (AudioBufferDesc::flags). Volume and pan can be changed only on a buffer
// made with their control flag; the others describe the buffer and change nothing in the mix.
constexpr uint32_t kAudioBufferStatic = 0x2;          // filled once, played many times
constexpr uint32_t kAudioBufferSoftware = 0x8;        // mixed in software (every buffer is)
constexpr uint32_t kAudioBufferCtrlFrequency = 0x20;
constexpr uint32_t kAudioBufferCtrlPan = 0x40;
constexpr uint32_t kAudioBufferCtrlVolume = 0x80;
constexpr uint32_t kAudioBufferGlobalFocus = 0x8000;  // heard whatever window has the focus (every buffer is)
constexpr uint32_t kAudioBufferPrecisePosition = 0x10000;

// AudioBuffer::GetStatus bits.
constexpr uint32_t kAudioStatusPlaying = 0x1;
constexpr uint32_t kAudioStatusLooping = 0x4;

constexpr int32_t kAudioVolumeMin = -10000;  // silence
constexpr int32_t kAudioVolumeMax = 0;
constexpr int32_t kAudioPanLeft = -10000;
constexpr int32_t kAudioPanRight = 10000;
constexpr uint32_t kAudioBufferMinBytes = 4;
constexpr uint32_t kAudioBufferMaxBytes = 0x0FFFFFFF;

struct AudioBufferDesc {
  uint32_t flags = 0;
  uint32_t bytes = 0;  // kAudioBufferMinBytes .. kAudioBufferMaxBytes
  AudioFormat format;  // PCM, 1 or 2 channels, 8 or 16 bits, 100 .. 200,000 Hz
};

// The regions of a lock: the second is empty unless the range wraps to the start of the buffer.
struct AudioLock {
  void* ptr1 = nullptr;
  uint32_t bytes1 = 0;
  void* ptr2 = nullptr;
  uint32_t bytes2 = 0;
};

enum class AudioOutput { Device, Manual };

namespace audio_detail {
class Mixer;
struct Voice;
}  // namespace audio_detail

class AudioBuffer {
 public:
  ~AudioBuffer();  // stops the buffer; its data lives on while a duplicate uses it
  AudioBuffer(const AudioBuffer&) = delete;
  AudioBuffer& operator=(const AudioBuffer&) = delete;

  // Hands out `bytes` bytes from `offset` (wrapping to the start), holding the buffer's current
  // contents. One lock at a time; false for a range outside the buffer, a size of 0 or a second lock.
  bool Lock(uint32_t offset, uint32_t bytes, AudioLock* lock);
  // Stores the regions of the lock back into the buffer (bytes1 and bytes2 may be smaller than
  // what Lock gave: only that many bytes are stored). False when `lock` is not the outstanding one.
  bool Unlock(const AudioLock& lock);

  // Starts playing from the current position (a playing buffer only changes its looping). A buffer
  // played once stops at its end and goes back to position 0.
  bool Play(bool looping);
  bool Stop();  // keeps the position
  bool GetStatus(uint32_t* status) const;
  // The play cursor in bytes: everything before it (back to the previous write) has been consumed
  // by the mix and may be written. The write cursor is the same position.
  bool GetCurrentPosition(uint32_t* play, uint32_t* write) const;
  bool SetCurrentPosition(uint32_t position);  // bytes, rounded down to a frame; false past the end
  bool SetVolume(int32_t hundredthsOfDb);      // false outside -10000..0 or without the control flag
  bool GetVolume(int32_t* volume) const;
  bool SetPan(int32_t pan);                    // false outside -10000..10000 or without the flag
  bool GetPan(int32_t* pan) const;

  uint32_t Bytes() const;
  uint32_t Flags() const;
  const AudioFormat& Format() const;

 private:
  friend class AudioDevice;
  AudioBuffer(std::shared_ptr<audio_detail::Mixer> mixer, std::unique_ptr<audio_detail::Voice> voice);

  std::shared_ptr<audio_detail::Mixer> mixer_;
  std::unique_ptr<audio_detail::Voice> voice_;
  std::vector<uint8_t> staging_;  // the regions of the outstanding lock
  AudioLock lock_;
  uint32_t lockOffset_ = 0;
  bool locked_ = false;
};

class AudioDevice {
 public:
  // Opens the output: the system's sound device (through SDL's audio subsystem) or a manual one.
  // The format must be 16-bit PCM stereo. nullptr, with a log line, when there is no device.
  static std::unique_ptr<AudioDevice> Open(AudioOutput output, const AudioFormat& format);
  ~AudioDevice();  // closes the output; buffers that outlive it keep working but are never heard
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // A new buffer, silent and stopped at position 0 with full volume and centred pan; nullptr, with
  // a log line, for a description it cannot play.
  std::unique_ptr<AudioBuffer> CreateBuffer(const AudioBufferDesc& desc);
  // A new buffer over the same audio data with the source's format, flags, volume and pan, stopped
  // at position 0.
  std::unique_ptr<AudioBuffer> DuplicateBuffer(const AudioBuffer& source);

  // Manual output only: mixes the next `frames` frames of the stream into `out` (interleaved
  // 16-bit stereo) and moves every playing buffer on by as much. False on a device output.
  bool Mix(int16_t* out, uint32_t frames);

  AudioOutput Output() const { return output_; }
  const AudioFormat& Format() const { return format_; }

 private:
  AudioDevice(AudioOutput output, const AudioFormat& format);

  AudioOutput output_;
  AudioFormat format_;
  std::shared_ptr<audio_detail::Mixer> mixer_;
  uint32_t sdlDevice_ = 0;
};

// Raises the calling thread to the highest scheduling priority the process may use (real-time
// when it is allowed, otherwise the thread keeps its priority). True when it was raised.
bool audioRaiseThreadPriority();
