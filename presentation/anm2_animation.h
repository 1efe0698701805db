#pragma once
// Anm2Animation: one playing keyframe animation, as the comic screens and the dialogue window
// hold it.
//
// CreateAnm2Animation makes a new one for every request: nothing is shared between two animations
// of one file, and each gets its own random offsets (seeded from the engine clock). The caller
// drives it once per step and draws it:
//
//   anim->currentTime += step;
//   anim->root->PlaySounds(anim->previousTime, anim->currentTime);
//   anim->previousTime = anim->currentTime;       // over when currentTime reaches endTime
//   ...
//   batcher.Flush();                              // the tree draws through the engine directly
//   anim->root->Draw(anim->currentTime, 512, 384, anim->opacity, 1.0f, 0.0f);

#include <cstdint>
#include <memory>

#include "presentation/anm2_node.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

class Anm2Animation : public ResourceObject {
 public:
  // Loads the file (with its track list, pictures, fonts and nested files), makes the random
  // instances and computes the end time. A file that cannot be read gives an empty animation
  // whose end time is 0, and `loaded` clear.
  explicit Anm2Animation(const String& fileName);
  ~Anm2Animation() override;
  Anm2Animation(const Anm2Animation&) = delete;
  Anm2Animation& operator=(const Anm2Animation&) = delete;

  // Moves to the next track that starts after the current time (stopping every sound when the
  // track changes); without one, to the end.
  void SkipToNextTrack();

  float currentTime = 0.0f;
  float previousTime = 0.0f;  // the time up to which sounds were played
  std::unique_ptr<N_Animation> root;
  std::unique_ptr<uint32_t> randomState;
  float endTime = 0.0f;
  float opacity = 1.0f;  // the alpha the game draws the root with
  bool loaded = false;   // the file was found and read
};

// A new animation of the file, with the second count of the caller.
SecondRef<Anm2Animation> CreateAnm2Animation(const String& name);
