/*
 * Loads a keyframe animation, gives it its own random state and skips between its tracks.
 */
#include "presentation/anm2_animation.h"

#include "engine/app/window.h"

Anm2Animation::Anm2Animation(const String& fileName) : root(std::make_unique<N_Animation>(1)) {
  loaded = root->Load(fileName.Std(), nullptr, true, "");
  // The clock is milliseconds since start-up, well inside 32 bits.
  randomState = std::make_unique<uint32_t>(static_cast<uint32_t>(static_cast<int64_t>(appGetTime())));
  root->Instantiate(randomState.get());
  endTime = root->ComputeEndTime();
}

Anm2Animation::~Anm2Animation() = default;

void Anm2Animation::SkipToNextTrack() {
  const PtrList<PlayTrack>& tracks = root->playTracks;
  for (int32_t i = 0; i < tracks.Count(); ++i) {
    // Takes the first match in list order. With starts 0, 5 and 9 at time 5 it goes to 9, as an
    // equal start does not count.
    if (tracks[i]->startTime > currentTime) {
      if (root->currentTrack != i) {
        root->currentTrack = i;
        root->StopSounds(true);
      }
      // Moving both times leaves no skipped stretch for the next PlaySounds call.
      currentTime = previousTime = tracks[i]->startTime;
      return;
    }
  }
  currentTime = endTime;
}

SecondRef<Anm2Animation> CreateAnm2Animation(const String& name) { return MakeResource<Anm2Animation>(name); }
