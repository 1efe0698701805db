#pragma once
// Particle effects by name: the cache of loaded particle-kit files and the effect objects the
// game plays.
//
// GetParticleEffect makes a new ParticleEffect for a ".pyro" name on every call: its own emitter
// instance of the file's first emitter. The file behind it is loaded once and shared through the
// ParticleFileCache, which counts the effects using each file. A file whose count fell to 0 stays
// loaded until the next ParticleFileCache::Prune (the game prunes at every screen change and at
// shut-down), so an effect made again on the same screen finds its file still there.
//
// The cache is one heap object, made when the game's data is loaded and handed the kit's library
// (grGetParticleKit); without a library no file is loaded and every effect is empty. Main thread
// only.

#include <cstdint>
#include <string_view>

#include "runtime/containers.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace PyroParticles {
class ILibrary;
class IFile;
class IEmitterInstance;
}  // namespace PyroParticles

struct ParticleFileEntry {
  PyroParticles::IFile* file = nullptr;
  int32_t useCount = 0;
};

class ParticleFileCache {
 public:
  explicit ParticleFileCache(PyroParticles::ILibrary* kitLibrary = nullptr) : library(kitLibrary) {}
  ~ParticleFileCache() { Destroy(); }  // the files are left to the kit
  ParticleFileCache(const ParticleFileCache&) = delete;
  ParticleFileCache& operator=(const ParticleFileCache&) = delete;

  // The lower-bound position of a key: -1 for an empty cache, else 0 .. Count().
  int32_t Find(std::string_view key) const { return files.LowerBound(key); }
  // Inserts in key order; a key present already throws GameError.
  void Insert(const String& key, ParticleFileEntry entry) { files.Insert(key, entry); }
  void InsertAt(int32_t index, const String& key, ParticleFileEntry entry) {
    files.InsertAt(index, {key, entry});
  }
  // The file of a name, its use count one higher; loaded through the kit on the first request.
  // Null when there is no kit library.
  PyroParticles::IFile* Load(const String& name);
  // One use fewer for the name's file (the entry stays until Prune); nothing for an unknown name.
  void Release(const String& name);
  // Unloads every file no effect uses (use count 0 or less): its textures, then the file.
  void Prune();
  // Removes entry index (its file untouched).
  void RemoveAt(int32_t index) { files.RemoveAt(index); }
  // Forgets every entry without touching the files; Destroy likewise frees the storage.
  void Clear() { files.Clear(); }
  void Destroy() { files.Destroy(); }

  int32_t Count() const { return files.Count(); }
  const MapEntry<String, ParticleFileEntry>& EntryAt(int32_t i) const { return files.EntryAt(i); }

  PyroParticles::ILibrary* library;
  StringMap<ParticleFileEntry> files;  // keyed by the lower-cased name
};

// The game's one cache: made when the data is loaded, null before that and after shut-down.
extern ParticleFileCache* gParticleFileCache;

// One playing copy of a ".pyro" effect (a ResourceRegistry object).
class ParticleEffect final : public ResourceObject {
 public:
  // A new instance of the file's first emitter, the file taken from gParticleFileCache. Without a
  // cache or kit the effect has no emitter and shows nothing.
  explicit ParticleEffect(const String& effectName);
  // Releases the instance, then the file's use (ParticleFileCache::Release).
  ~ParticleEffect() override;

  // Runs the emitter from emitterTime to `target` in slices of at most 0.05 s at the point (x,
  // y), emitting in a slice while its start is not after `stop`. Time never runs backwards:
  // a target behind emitterTime only sets it. At most 200 slices (10 s) run per call: of a longer
  // gap only its last 10 s are run.
  void Advance(float target, float stop);
  // Hands the emitter the identity matrix when a transform was set (hasTransform), and clears it.
  void ClearTransform();

  PyroParticles::IEmitterInstance* emitter = nullptr;
  PyroParticles::IFile* file = nullptr;
  float emitterTime = 0.0f;   // the time the emitter has been advanced to, seconds
  bool hasTransform = false;  // the emitter holds a matrix other than the identity
  String name;
  float x = 0.0f;  // the emission point
  float y = 0.0f;
};

// A new effect for a ".pyro" name, every call (not cached).
SecondRef<ParticleEffect> GetParticleEffect(const String& name);
