#pragma once
// The particle kit: particle effects from ".pyro" files (our own XML format, FORMAT.txt beside
// this header), simulated deterministically and drawn through the host's device
// (pyro_graphics.h).
//
// The host makes one library (CreateLibrary), hands it its device (Init) and loads effect files
// through it (LoadFile). A file holds named emitters; CreateInstance makes a running copy of one.
// The host drives an instance in slices of time:
//
//   instance->Move(t, dt);                       // the live particles age and move by dt
//   instance->Prepare(t, dt, x, y, 0, emitting); // the particles born in [t, t + dt) at the point
//   ...
//   instance->SetTransform(m); instance->SetColour(r, g, b, a); instance->Render();
//
// Nothing here returns null where an object is promised: a file that is missing or not in our
// format loads as an empty effect (one emitter without layers) and says so in one log line; an
// instance of an unknown emitter is an empty instance. Objects the kit hands out are deleted by
// the host (virtual destructors); a file's instances must be deleted before the file. Main thread
// only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/particles/pyro_graphics.h"

namespace PyroParticles {

// The version a host asks for; CreateLibrary refuses any other.
constexpr uint32_t kKitVersion = 65807;

// A running copy of an emitter with its own particles and its own random generator.
class IEmitterInstance {
 public:
  virtual ~IEmitterInstance() = default;
  // Ages and moves the live particles by `step` seconds from `time`; particles whose life is over
  // are gone afterwards.
  virtual void Move(float time, float step) = 0;
  // The slice [time, time + step) at the emission point (x, y, z): when `emit` is set, the
  // particles the emitter's timeline gives in the slice are born there (along the line from the
  // point of the previous slice) and moved to the slice's end.
  virtual void Prepare(float time, float step, float x, float y, float z, bool emit) = 0;
  virtual bool HasParticles() const = 0;
  // A 3 x 4 matrix (rows; x' = m[0][0] x + m[0][1] y + m[0][2] z + m[0][3], and so on) applied to
  // the quads when they are drawn. Identity until set.
  virtual void SetTransform(const float matrix[3][4]) = 0;
  // Factors (0..1) on the particles' colour and alpha when they are drawn; 1 until set.
  virtual void SetColour(float red, float green, float blue, float alpha) = 0;
  // Draws the live particles through the library's device; nothing without a device.
  virtual void Render() = 0;
  // The number of live particles.
  virtual int GetParticleCount() const = 0;
};

class IEmitter {
 public:
  virtual ~IEmitter() = default;
  virtual const char* GetName() const = 0;
};

// A loaded effect file.
class IFile {
 public:
  virtual ~IFile() = default;  // destroys the file's textures first
  // Loads the file's images and makes their textures through the device; nothing when they are
  // made already or there is no device. 0, or -1 when some texture could not be made.
  virtual int CreateTextures() = 0;
  // Deletes the textures; instances draw nothing until CreateTextures runs again.
  virtual void DestroyTextures() = 0;
  // A new instance of the emitter of that name (the first of that name); never null.
  virtual IEmitterInstance* CreateInstance(const char* emitterName) = 0;
  virtual int GetEmitterCount() const = 0;
  // Null outside 0 .. count - 1; every file has emitter 0.
  virtual IEmitter* GetEmitter(int index) = 0;
};

// What the kit asks of its host besides drawing. The default host reads disk files and knows no
// images (every layer then draws the kit's own soft dot).
class IHost {
 public:
  virtual ~IHost() = default;
  // The whole file at a path, or false.
  virtual bool ReadFile(const char* path, std::vector<uint8_t>& bytes) = 0;
  // A picture by its data name (as an effect file gives it), as 32-bit pixels (bytes red, green,
  // blue, alpha, rows top to bottom), or false.
  virtual bool LoadImage(const char* name, std::vector<uint8_t>& pixels, int& width,
                         int& height) = 0;
};

class ILibrary {
 public:
  virtual ~ILibrary() = default;  // unloads every file's textures
  // Loads an effect file by path; never null.
  virtual IFile* LoadFile(const char* path) = 0;
  // Binds the library to a device (null unbinds it: every file's textures are deleted first).
  // `flags` is 0.
  virtual int Init(PyroGraphics::IDevice* device, uint32_t flags) = 0;
  // Deletes every texture and vertex buffer the library made and lets the device go.
  virtual void Done() = 0;
  // The host's files and pictures (null: the default host). The host must outlive the library.
  virtual void SetHost(IHost* host) = 0;
};

// The kit's two entry points. CreateLibrary returns null for a version other than kKitVersion;
// `flags` is 2.
ILibrary* CreateLibrary(uint32_t version, uint32_t flags);
void DestroyLibrary(ILibrary* library);

}  // namespace PyroParticles
