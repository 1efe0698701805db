#pragma once
// The sound library's test hooks: the manual output that a test steps by hand. Only tests and
// benchmarks include this header.

#include "engine/platform/audio.h"
#include "engine/sound/sound_lib.h"

// The output the next sndInit opens (the sound device until a test asks for the manual one).
void sndSetOutput(AudioOutput output);
// The open output; null when off.
AudioDevice* sndGetDevice();
