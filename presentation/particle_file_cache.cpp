#include "presentation/particle_file_cache.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/particle_kit.h"

ParticleFileCache* gParticleFileCache = nullptr;

namespace {

constexpr float kSlice = 0.05f;
// The most slices one Advance runs (10 s). A longer gap runs only its last 10 s: beyond that the
// walk would take millions of slices, and near 2^20 s a slice no longer changes a float time.
constexpr int kMaxSlices = 200;

// The name the kit loads: the lower-cased data name with '/' separators. The engine's host reads
// it through the file manager, which refuses a name that would leave the data folders.
std::string KitName(const String& key) {
  std::string name = key.Std();
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

}  // namespace

PyroParticles::IFile* ParticleFileCache::Load(const String& name) {
  const String key = name.ToLower();
  if (ParticleFileEntry* entry = files.Find(key)) {
    ++entry->useCount;
    return entry->file;
  }
  if (!library) return nullptr;
  PyroParticles::IFile* file = library->LoadFile(KitName(key).c_str());
  const int32_t at = Find(key);
  InsertAt(at < 0 ? 0 : at, key, {file, 1});
  return file;
}

void ParticleFileCache::Release(const String& name) {
  if (ParticleFileEntry* entry = files.Find(name.ToLower())) --entry->useCount;
}

void ParticleFileCache::Prune() {
  for (int32_t i = 0; i < files.Count();) {
    const ParticleFileEntry entry = files.EntryAt(i).value;
    if (entry.useCount > 0) {
      ++i;
      continue;
    }
    if (entry.file) {
      entry.file->DestroyTextures();
      delete entry.file;
    }
    RemoveAt(i);  // the same position is examined again
  }
}

ParticleEffect::ParticleEffect(const String& effectName) {
  if (gParticleFileCache) file = gParticleFileCache->Load(effectName);
  if (file) {
    file->CreateTextures();
    if (PyroParticles::IEmitter* first = file->GetEmitter(0)) emitter = file->CreateInstance(first->GetName());
  }
  name = effectName;
}

ParticleEffect::~ParticleEffect() {
  delete emitter;
  emitter = nullptr;
  if (gParticleFileCache) gParticleFileCache->Release(name);
}

void ParticleEffect::Advance(float target, float stop) {
  float remaining = target - emitterTime;
  if (emitter && std::isfinite(remaining)) {
    if (remaining > kSlice * kMaxSlices) {
      remaining = kSlice * kMaxSlices;
      emitterTime = target - remaining;
    }
    for (int slice = 0; slice < kMaxSlices && remaining > 0.0f; ++slice) {
      const float step = remaining >= kSlice ? kSlice : remaining;
      emitter->Move(emitterTime, step);
      emitter->Prepare(emitterTime, step, x, y, 0.0f, stop >= emitterTime);
      emitterTime += step;
      remaining -= step;
    }
  }
  emitterTime = target;
}

void ParticleEffect::ClearTransform() {
  if (!hasTransform) return;
  static constexpr float kIdentity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  if (emitter) emitter->SetTransform(kIdentity);
  hasTransform = false;
}

SecondRef<ParticleEffect> GetParticleEffect(const String& name) { return MakeResource<ParticleEffect>(name); }
