/*
 * Tests the particle kit at two levels. Tests of loading, drawing and textures go through Kit,
 * whose device records the quads and whose host serves the files; tests that need a particle's own
 * values build an EmitterState from a parsed effect with a fixed seed. In both, Prepare makes the
 * births of a slice at their own moments within it and Move advances what is alive, so expected
 * counts and positions can be worked out by hand. Several tests also follow the device's count of
 * live objects as textures, device or library go away.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/particles/particle_sim.h"
#include "kit_test_support.h"
#include "tests/support/test_support.h"

namespace {

using namespace kit_test;
using testing_support::LogCapture;

TEST(ParticleKit, RefusesAnotherVersion) {
  EXPECT_EQ(CreateLibrary(kKitVersion + 1, 2), nullptr);
  ILibrary* library = CreateLibrary(kKitVersion, 2);
  EXPECT_NE(library, nullptr);
  DestroyLibrary(library);
}

TEST(ParticleKit, MissingOrForeignFileGivesAnEmptyEffectAndOneLogLine) {
  struct Case {
    const char* name;
    const char* text;  // null: no such file
    const char* logged;
  };
  // The first row fails in the host, the second in the XML parser and the third at the root
  // element. The space after \x02 ends the escape, which would otherwise take the b of "binary" as
  // another hex digit.
  const Case cases[] = {
      {"data\\particles\\gone.pyro", nullptr, "gone.pyro: effect file not found"},
      {"foreign.pyro", "PYRO\x01\x02 binary", "foreign.pyro: not a particle effect file: not XML"},
      {"other.pyro", "<effect/>", "other.pyro: not a particle effect file: <effect>: is not <particles>"},
  };
  for (const Case& c : cases) {
    Kit kit;
    if (c.text) kit.host.files[c.name] = c.text;
    LogCapture log;
    std::unique_ptr<IFile> file(kit.library->LoadFile(c.name));
    // A failed load still returns a file, so the caller needs no null check before the calls
    // below.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(c.logged)) << testing::PrintToString(log.Lines());

    // The game's chain of calls works on it and shows nothing, without further lines.
    EXPECT_EQ(file->CreateTextures(), 0);
    // The empty effect has one emitter, which keeps GetEmitter(0)->GetName() valid; an index past
    // the end gives null.
    ASSERT_EQ(file->GetEmitterCount(), 1);
    EXPECT_EQ(file->GetEmitter(1), nullptr);
    std::unique_ptr<IEmitterInstance> instance(file->CreateInstance(file->GetEmitter(0)->GetName()));
    ASSERT_NE(instance, nullptr);
    float time = 0.0f;
    Play(*instance, time, 1.0f);
    instance->Render();
    EXPECT_FALSE(instance->HasParticles());
    EXPECT_TRUE(kit.device.draws.empty());
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

// OneLayer names its emitter "main", so "other" is not found. The file's burst of 5 would show in
// the count if the kit fell back to the emitter it has.
TEST(ParticleKit, UnknownEmitterGivesAnEmptyInstance) {
  Kit kit;
  auto file = kit.Load(OneLayer("", "burst=\"5\""));
  LogCapture log;
  std::unique_ptr<IEmitterInstance> instance(file->CreateInstance("other"));
  EXPECT_TRUE(log.Contains("no emitter \"other\""));
  float time = 0.0f;
  Play(*instance, time, 0.1f);
  EXPECT_FALSE(instance->HasParticles());
}

// Counts after each of `steps` slices of 0.05 s.
std::vector<int> Counts(IEmitterInstance& instance, int steps, float& time) {
  std::vector<int> counts;
  for (int i = 0; i < steps; ++i) {
    // Exactly one slice a call: the step equals the whole length, so no rounding remainder adds a
    // second, tiny slice.
    Play(instance, time, 0.05f);
    counts.push_back(instance.GetParticleCount());
  }
  return counts;
}

TEST(ParticleKit, ParticleCountsAndLifetimesOverFixedSteps) {
  struct Case {
    const char* name;
    std::string text;
    int steps;
    std::vector<int> counts;
  };
  // Lives and cycles are chosen so that no birth or death falls on a slice's end, where rounding
  // could shift it to the next count. In "rate" the first particle is born at 1/13 = 0.077 s and
  // dies at 0.377 s; the fifth is born at 0.385 s in the same slice, the eighth, so the count
  // stays 4. In "cycle" a third birth would be due at 3/7 = 0.429 s, just after the cycle ends at
  // 0.42 s.
  const Case cases[] = {
      // A burst of 10 living 0.475 s: all alive for nine slices, gone in the tenth.
      {"burst", OneLayer("", "burst=\"10\" life=\"0.475\""), 11, {10, 10, 10, 10, 10, 10, 10, 10, 10, 0, 0}},
      // 13 a second (0.65 a slice) living 0.3 s, six slices each: births 0 1 0 1 1 0 1 1 0 ...
      {"rate", OneLayer("", "rate=\"13\" life=\"0.3\""), 12, {0, 1, 1, 2, 3, 3, 4, 4, 4, 4, 4, 4}},
      // 7 a second for a 0.42 s cycle without loop: births in slices 3 and 6, then it is over.
      {"cycle", OneLayer("duration=\"0.42\"", "rate=\"7\" life=\"10\""), 12, {0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2}},
      // Bursts of 4 every 0.22 s, each living 0.125 s (ages 0.05 0.1 | 0.03 0.08 | 0.01 0.06 0.11).
      {"loop", OneLayer("duration=\"0.22\" loop=\"yes\"", "burst=\"4\" life=\"0.125\""), 12,
       {4, 4, 0, 0, 4, 4, 0, 0, 4, 4, 4, 0}},
  };
  for (const Case& c : cases) {
    Kit kit;
    auto file = kit.Load(c.text);
    auto instance = kit.Start(*file);
    float time = 0.0f;
    EXPECT_EQ(Counts(*instance, c.steps, time), c.counts) << c.name;
  }
}

TEST(ParticleKit, LifetimesAndSpeedsStayInTheirRangesAndRunsRepeat) {
  const std::string text = OneLayer("", "burst=\"200\" life=\"0.5 2\" speed=\"10 30\" spread=\"360\"");
  std::vector<PyroParticles::Particle> first;
  for (int run = 0; run < 2; ++run) {
    // Parsed again for each run, so the two runs share nothing but the text and the seed.
    const auto effect = ParseEffectFile(text, nullptr);
    ASSERT_TRUE(effect);
    EmitterState state(effect->emitters[0], 1234);
    state.Prepare(0.0f, 0.05f, 100.0f, 100.0f, 0.0f, true);
    ASSERT_EQ(state.ParticleCount(), 200);
    // Read right after the burst, before any particle can have died, so all 200 are checked. The
    // speed is recomputed from its two components, hence the small tolerance that the life does
    // not need.
    for (const Particle& p : state.Particles(0)) {
      EXPECT_GE(p.life, 0.5f);
      EXPECT_LT(p.life, 2.0f);
      const float speed = std::hypot(p.vx, p.vy);
      EXPECT_GE(speed, 10.0f - 1e-3f);
      EXPECT_LT(speed, 30.0f + 1e-3f);
    }
    // Takes the burst to an age of 1.55 s. Shorter lives have ended by then, so the comparison
    // also covers which particles are removed and the order of those left.
    for (int i = 0; i < 30; ++i) {
      state.Move(0.05f);
      state.Prepare(0.05f * (i + 1), 0.05f, 100.0f, 100.0f, 0.0f, true);
    }
    if (run == 0) {
      first = state.Particles(0);
      continue;
    }
    ASSERT_EQ(state.Particles(0).size(), first.size());  // the same seed, the same particles
    for (size_t i = 0; i < first.size(); ++i) {
      // Exact equality is meant: the same seed goes through the same arithmetic, so even the last
      // bit must repeat.
      EXPECT_EQ(state.Particles(0)[i].x, first[i].x);
      EXPECT_EQ(state.Particles(0)[i].life, first[i].life);
    }
  }
  // Two instances of one library draw different particles; two fresh libraries the same ones.
  auto draws = [&](Kit& kit) {
    auto file = kit.Load(text);
    auto a = kit.Start(*file);
    auto b = kit.Start(*file);
    float ta = 0.0f, tb = 0.0f;
    Play(*a, ta, 1.0f);
    Play(*b, tb, 1.0f);
    a->Render();
    b->Render();
    std::vector<std::vector<float>> xs;
    // At most 200 particles fit into one draw, so each instance gives one entry here. The x values
    // alone are enough to tell the two apart.
    for (const Draw& d : kit.device.draws) {
      xs.emplace_back();
      for (const Vertex& v : d.quads) xs.back().push_back(v.x);
    }
    return xs;
  };
  // Each kit has a library of its own, so whatever makes the instances of one library differ
  // starts over in the second.
  Kit one, two;
  const auto x = draws(one);
  ASSERT_EQ(x.size(), 2u);
  EXPECT_NE(x[0], x[1]);
  EXPECT_EQ(draws(two), x);
}

TEST(ParticleKit, EmitsOnlyWhenAskedAndAlongTheEmittersPath) {
  const auto effect = ParseEffectFile(OneLayer("", "rate=\"200\" life=\"5\""), nullptr);
  ASSERT_TRUE(effect);
  EmitterState state(effect->emitters[0], 7);
  // Emits nothing, but leaves the emitter at 0, where the path of the next slice starts. It also
  // leaves no births owing: the next slice makes just 200 x 0.05 = 10.
  state.Prepare(0.0f, 0.05f, 0.0f, 0.0f, 0.0f, false);
  EXPECT_EQ(state.ParticleCount(), 0);
  state.Prepare(0.05f, 0.05f, 100.0f, 0.0f, 0.0f, true);  // moved from 0 to 100 during the slice
  ASSERT_EQ(state.ParticleCount(), 10);
  float lastX = -1.0f;
  for (const Particle& p : state.Particles(0)) {
    EXPECT_GT(p.x, lastX);  // evenly along the line, in birth order
    EXPECT_LE(p.x, 100.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    lastX = p.x;
  }
  EXPECT_FLOAT_EQ(state.Particles(0).back().x, 100.0f);
  // The births are 0.005 s apart, a tenth of the slice, so they lie at x = 10, 20 and so on to
  // 100, the first one step along the path and the last at its end.
  EXPECT_FLOAT_EQ(state.Particles(0).front().x, 10.0f);
}

TEST(ParticleKit, GravityAndSpinMoveTheParticles) {
  const auto effect = ParseEffectFile(
      OneLayer("", "burst=\"1\" life=\"10\" speed=\"100\" angle=\"0\" gravity=\"0 200\" spin=\"90\""), nullptr);
  ASSERT_TRUE(effect);
  EmitterState state(effect->emitters[0], 7);
  state.Prepare(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true);  // a slice of no length makes nothing
  EXPECT_EQ(state.ParticleCount(), 0);
  state.Prepare(0.0f, 0.05f, 0.0f, 0.0f, 0.0f, true);  // born at 0, moved to the slice's end
  ASSERT_EQ(state.ParticleCount(), 1);
  // Velocity is updated before position: the first step raises vy from 10 to 30 and then adds 30 x
  // 0.1 = 3 to y. The exact curve would give 110.25 instead of 120.5, so the expected y depends on
  // these step lengths.
  for (int i = 0; i < 10; ++i) state.Move(0.1f);
  const Particle& p = state.Particles(0)[0];
  EXPECT_NEAR(p.x, 105.0f, 1e-3f);
  EXPECT_NEAR(p.vy, 210.0f, 1e-3f);
  EXPECT_NEAR(p.y, 120.5f, 1e-3f);  // 0.5, then (10 + 20 i) x 0.1 for i = 1 .. 10
  EXPECT_NEAR(p.angle, 94.5f, 1e-3f);
  EXPECT_NEAR(p.age, 1.05f, 1e-5f);
}

TEST(ParticleKit, RendersQuadsThroughTheDevice) {
  Kit kit;
  auto file = kit.Load(OneLayer("", "burst=\"1\" life=\"10\"",
                                "<size><key t=\"0\" v=\"10\"/></size>"
                                "<colour><key t=\"0\" v=\"#ff8000\"/></colour>"
                                "<alpha><key t=\"0\" v=\"0.5\"/></alpha>"));
  auto instance = kit.Start(*file);
  // The layer sets no speed, so the particle stays where it was born, at 100, 50. With size 10 the
  // quad reaches 5 to each side, from 95 to 105 and from 45 to 55.
  instance->Prepare(0.0f, 0.05f, 100.0f, 50.0f, 0.0f, true);
  instance->SetColour(1.0f, 0.5f, 1.0f, 1.0f);
  instance->Render();
  ASSERT_EQ(kit.device.draws.size(), 1u);
  const Draw& d = kit.device.draws[0];
  EXPECT_EQ(d.source, kBlendSrcAlpha);
  EXPECT_EQ(d.destination, kBlendInvSrcAlpha);
  ASSERT_EQ(kit.device.textures.size(), 1u);
  EXPECT_EQ(d.texture, kit.device.textures[0]);
  ASSERT_EQ(d.quads.size(), 4u);
  // Columns are x, y, u, v. The corners run along the smaller y first and then the larger, not
  // around the edge.
  const float expected[4][4] = {{95, 45, 0, 0}, {105, 45, 1, 0}, {95, 55, 0, 1}, {105, 55, 1, 1}};
  for (int v = 0; v < 4; ++v) {
    EXPECT_FLOAT_EQ(d.quads[v].x, expected[v][0]);
    EXPECT_FLOAT_EQ(d.quads[v].y, expected[v][1]);
    EXPECT_FLOAT_EQ(d.quads[v].z, 0.0f);
    EXPECT_EQ(d.quads[v].u, expected[v][2]);
    EXPECT_EQ(d.quads[v].v, expected[v][3]);
    // Packed as alpha, red, green, blue: 0.5 becomes 0x80, red stays 0xFF, green 0x80 is halved to
    // 0x40 and blue is 0.
    EXPECT_EQ(d.quads[v].colour, 0x80FF4000u);  // alpha 0.5, green 128 x 0.5
  }

  // Mirrored about x = 100 and moved by 7 down: the matrix the game hands over for a flip.
  const float flip[3][4] = {{-1, 0, 0, 200}, {0, 1, 0, 7}, {0, 0, 1, 1}};
  // Each row gives one output coordinate, with the shift in its fourth column: x becomes 200 - 95
  // = 105, y becomes 45 + 7 = 52 and z becomes 1. The recording device ignores SetWorldMatrix, so
  // the transform has to be in the vertices themselves.
  instance->SetTransform(flip);
  instance->Render();
  ASSERT_EQ(kit.device.draws.size(), 2u);
  EXPECT_FLOAT_EQ(kit.device.draws[1].quads[0].x, 105.0f);
  EXPECT_FLOAT_EQ(kit.device.draws[1].quads[0].y, 52.0f);
  EXPECT_FLOAT_EQ(kit.device.draws[1].quads[0].z, 1.0f);
}

TEST(ParticleKit, ManyParticlesGoOutInStoresOf512Quads) {
  Kit kit;
  auto file = kit.Load(OneLayer("", "burst=\"1200\" life=\"10\" blend=\"additive\""));
  auto instance = kit.Start(*file);
  float time = 0.0f;
  Play(*instance, time, 0.05f);
  instance->Render();
  // 1200 quads split into 512, 512 and 176; the last store goes out part full.
  ASSERT_EQ(kit.device.draws.size(), 3u);
  EXPECT_EQ(kit.device.draws[0].quads.size(), 512u * 4);
  EXPECT_EQ(kit.device.draws[1].quads.size(), 512u * 4);
  EXPECT_EQ(kit.device.draws[2].quads.size(), 176u * 4);
  EXPECT_EQ(kit.device.draws[0].destination, kBlendOne);
}

TEST(ParticleKit, LiveParticlesAreCappedPerLayer) {
  Kit kit;
  // Cycles of 0.01 s bring about 20 bursts in 0.2 s, some 80,000 births, and with a life of 100 s
  // none dies. The count must therefore stop exactly at the cap.
  auto file = kit.Load(OneLayer("duration=\"0.01\" loop=\"yes\"", "burst=\"4096\" life=\"100\""));
  auto instance = kit.Start(*file);
  float time = 0.0f;
  Play(*instance, time, 0.2f);
  EXPECT_EQ(instance->GetParticleCount(), PyroParticles::kMaxLiveParticles);
}

TEST(ParticleKit, TexturesComeFromTheHostsPicturesOncePerPicture) {
  Kit kit;
  // The only picture the host has; the number is its side in pixels.
  kit.host.images["data\\images\\particles\\spark"] = 8;
  auto file = kit.Load(
      "<particles version=\"1\"><emitter name=\"a\">"
      "<layer image=\"data\\images\\particles\\spark\"/><layer image=\"data\\images\\particles\\spark\"/>"
      "<layer image=\"data\\images\\particles\\gone\"/><layer image=\"..\\..\\etc\\passwd\"/>"
      "<layer/></emitter></particles>");
  LogCapture log;
  EXPECT_EQ(file->CreateTextures(), 0);
  EXPECT_EQ(file->CreateTextures(), 0);  // made once
  // The repeated picture is asked for once, the missing one is not tried again by the second call,
  // and the name that climbs out of the folder never reaches the host.
  EXPECT_THAT(kit.host.imageRequests,
              testing::ElementsAre("data\\images\\particles\\spark", "data\\images\\particles\\gone"));
  ASSERT_EQ(kit.device.textures.size(), 4u);  // spark, gone, the refused name, no image
  EXPECT_EQ(kit.device.textures[0]->width, 8);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(kit.device.textures[i]->width, 32);  // the soft dot
  EXPECT_TRUE(log.Contains("picture \"data\\images\\particles\\gone\" not loaded"));
  EXPECT_EQ(kit.device.liveObjects, 5);  // four textures and the vertex store; the bitmaps are gone

  // The dot: opaque white at its centre, clear at its corners.
  const std::vector<uint8_t>& dot = kit.device.textures[3]->pixels;
  // Row 16, column 16 of a 32 x 32 picture with 4 bytes a pixel; offset 3 is the alpha. An even
  // side has no pixel exactly at the centre, so the alpha there need only be close to full.
  EXPECT_EQ(dot[(16 * 32 + 16) * 4 + 0], 255);
  EXPECT_GT(dot[(16 * 32 + 16) * 4 + 3], 240);
  EXPECT_EQ(dot[3], 0);

  // Deletes the four textures and leaves the vertex store, hence 1. From here on the recorded
  // texture pointers and the reference to the dot must not be used.
  file->DestroyTextures();
  EXPECT_EQ(kit.device.liveObjects, 1);
  file->CreateTextures();
  EXPECT_EQ(kit.device.liveObjects, 5);
  kit.library->Done();  // everything the library made goes with its device
  EXPECT_EQ(kit.device.liveObjects, 0);
}

TEST(ParticleKit, InstancesDrawNothingOnceTheirTexturesOrDeviceAreGone) {
  Kit kit;
  auto file = kit.Load(OneLayer("", "burst=\"3\" life=\"10\""));
  auto instance = kit.Start(*file);
  instance->Prepare(0.0f, 0.05f, 0.0f, 0.0f, 0.0f, true);
  file->DestroyTextures();
  // Three particles are alive here, so the lack of draws comes from the missing textures and not
  // from an empty instance.
  instance->Render();
  EXPECT_TRUE(kit.device.draws.empty());
  file->CreateTextures();
  // Taking the device away also releases the textures just made and the vertex store, so nothing
  // of the kit's is left on it.
  kit.library->Init(nullptr, 0);
  EXPECT_EQ(kit.device.liveObjects, 0);
  instance->Render();
  file.reset();  // the instance outlives its file safely
  instance->Render();
  EXPECT_TRUE(kit.device.draws.empty());
  // Losing textures, device and file stops only the drawing; the particles themselves remain.
  EXPECT_TRUE(instance->HasParticles());
}

}  // namespace
