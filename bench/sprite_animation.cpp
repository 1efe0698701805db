// Sprite animations: reading description files at start-up (the whole animation list is read
// before the first screen), as XML text and as binary XML, and working out frames as every
// animated object does each step.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "data/xml_bin_writer.h"
#include "presentation/animation_player.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

// 100 animations of 12 frames of two pieces: a workers' description file of a busy level.
const std::string& DescriptionText() {
  // Built once, on the first call, and kept until exit, so callers may hold pointers into it.
  static const std::string text = [] {
    std::string xml = "<animations>";
    for (int a = 0; a < 100; ++a) {
      xml += "<animation name=\"anim" + std::to_string(a) + "\">";
      for (int f = 0; f < 12; ++f) {
        // The second sprite varies with the frame: frame 4 gets image 1 (4 % 3) and left 100 (4 *
        // 25). Its negative width and decimal comma are part of the input being measured.
        xml += "<frame><sprite image=\"0\" left=\"0\" top=\"0\" width=\"24\" height=\"8\" x=\"8\" y=\"48\" "
               "realwidth=\"40\" realheight=\"56\"/><sprite image=\"" + std::to_string(f % 3) + "\" left=\"" +
               std::to_string(f * 25) + "\" top=\"9\" width=\"-22\" height=\"47,5\" x=\"9\" y=\"4\" "
               "realwidth=\"40\" realheight=\"56\"/></frame>";
      }
      xml += "</animation>";
    }
    return xml + "</animations>";
  }();
  return text;
}

// The same text converted once, so both reading benchmarks take in the same 100 animations and
// differ only in form.
const std::vector<uint8_t>& DescriptionBinary() {
  static const std::vector<uint8_t> bytes = [] {
    XmlBinWriter writer("bench.xml");
    xml2bin::Convert(std::vector<uint8_t>(DescriptionText().begin(), DescriptionText().end()), "bench", writer);
    return writer.ToBytes();
  }();
  return bytes;
}

// Times whole reads of one document; `data` must stay valid throughout, which the static buffers
// above ensure.
void Read(benchmark::State& state, const void* data, size_t size) {
  for (auto _ : state) {
    AnimationXmlReader reader;
    reader.LoadMemory(data, size, "data\\bench\\workers.xml");
    ReadAnimationFile(reader, "data\\bench\\workers.xml");
    benchmark::DoNotOptimize(gSpriteAnimationCache->Count());
    // Empties the shared cache so that the next pass starts from nothing; this clearing is part of
    // the measured time.
    gSpriteAnimationCache->Clear();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
  // A fixed number: it must follow the loop bound in DescriptionText.
  state.counters["animations"] = 100;
}

void BM_ReadDescriptionText(benchmark::State& state) {
  Read(state, DescriptionText().data(), DescriptionText().size());
}
BENCHMARK(BM_ReadDescriptionText)->Unit(benchmark::kMillisecond);

void BM_ReadDescriptionBinary(benchmark::State& state) {
  // The arguments are worked out before Read starts its loop, so the conversion is not timed.
  Read(state, DescriptionBinary().data(), DescriptionBinary().size());
}
BENCHMARK(BM_ReadDescriptionBinary)->Unit(benchmark::kMillisecond);

// 1,000 players stepped by one 17 ms game step, in every play mode.
void BM_StepPlayers(benchmark::State& state) {
  AnimationXmlReader reader;
  reader.LoadMemory(DescriptionText().data(), DescriptionText().size(), "data\\bench\\workers.xml");
  ReadAnimationFile(reader, "data\\bench\\workers.xml");
  std::vector<Handle<Game::Animation>> players;
  for (int i = 0; i < 1000; ++i) {
    // Names join the description file's folder and the animation's name, so the file has to be
    // read first. Player 142 plays anim42 in mode 2 from 1.42 s; as 100 is a multiple of 5, an
    // animation keeps one mode across its ten players.
    players.push_back(Game::Animation::Make(String("data\\bench\\anim" + std::to_string(i % 100))));
    players.back()->playMode = i % 5;
    players.back()->elapsedTime = 0.01f * static_cast<float>(i);
  }
  for (auto _ : state) {
    int32_t finished = 0;
    for (const Handle<Game::Animation>& p : players) {
      p->Update(0.017f);
      finished += p->IsFinished();
    }
    // Using the sum keeps the compiler from dropping the IsFinished calls.
    benchmark::DoNotOptimize(finished);
  }
  // The players are released before the cache their animations came from is emptied.
  players.clear();
  gSpriteAnimationCache->Clear();
}
BENCHMARK(BM_StepPlayers)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
