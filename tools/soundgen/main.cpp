// soundgen: renders a sound recipe (see soundgen.h) into a WAV or Ogg Vorbis file.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/soundgen/soundgen.h"

// Accepts a recipe file or, after -e, the recipe text itself. ConvertRecipe logs its own errors,
// while the -e path prints them to stderr. The exit status is 0 when written, 1 on failure and 2
// for wrong usage.
int main(int argc, char** argv) {
  if (argc == 3) return soundgen::ConvertRecipe(argv[1], argv[2]) ? 0 : 1;
  if (argc == 4 && std::strcmp(argv[1], "-e") == 0) {
    soundgen::Pcm pcm;
    float quality = 0.3f;
    std::string error;
    if (soundgen::RenderRecipe(argv[2], &pcm, &quality, &error) &&
        soundgen::WriteSound(argv[3], pcm, quality, &error)) {
      return 0;
    }
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr,
               "usage: soundgen RECIPE-FILE OUT.wav|OUT.ogg\n"
               "       soundgen -e \"RECIPE\" OUT.wav|OUT.ogg     (e.g. -e \"tone 440 0.5\")\n");
  return 2;
}
