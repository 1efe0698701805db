/*
 * The particle file cache and the effects that use it are tested against a fake kit that writes
 * each call of interest into one list, so the tests can compare both the calls and their order.
 * GetParticleEffect goes through the global cache, which loads a file or finds it, counts its use
 * and gives the effect an emitter instance of its own. Releasing an effect lowers the count, and
 * the file is unloaded by a later Prune. The last test puts the real kit behind the same cache.
 */
#include "presentation/particle_file_cache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/particles/pyro.h"
#include "tests/engine/app/engine_env.h"
#include "tests/engine/platform/particles/kit_test_support.h"
#include "tests/support/test_support.h"

namespace {

using namespace PyroParticles;
using testing::ElementsAre;

// A kit that writes down every call the cache and the effects make.
struct Calls {
  std::vector<std::string> log;
  void Add(std::string line) { log.push_back(std::move(line)); }
};

// Logs into a list owned by the test, which therefore has to outlive it. The line written on
// deletion shows when an effect lets go of its instance.
class FakeInstance final : public IEmitterInstance {
 public:
  explicit FakeInstance(Calls& c) : calls(c) {}
  ~FakeInstance() override { calls.Add("instance deleted"); }
  void Move(float time, float step) override { calls.Add("move " + F(time) + " " + F(step)); }
  void Prepare(float time, float step, float x, float y, float, bool emit) override {
    // The word "emit" is added when new particles may be born, so a slice past the stop time shows
    // up as a line without it.
    calls.Add("prepare " + F(time) + " " + F(step) + " at " + F(x) + "," + F(y) + (emit ? " emit" : ""));
  }
  bool HasParticles() const override { return false; }
  int GetParticleCount() const override { return 0; }
  void SetTransform(const float m[3][4]) override {
    // Three diagonal values and one offset are enough to recognise the identity, which reads "1 1
    // 1 0".
    calls.Add("transform " + F(m[0][0]) + " " + F(m[1][1]) + " " + F(m[2][2]) + " " + F(m[2][3]));
  }
  void SetColour(float, float, float, float) override {}
  void Render() override {}
  static std::string F(float v) {
    char text[32];
    // Six significant digits hide float rounding, so a step of 0.05 is logged as "0.05".
    std::snprintf(text, sizeof text, "%g", v);
    return text;
  }
  Calls& calls;
};

class FakeEmitter final : public IEmitter {
 public:
  const char* GetName() const override { return "first"; }
};

class FakeFile final : public IFile {
 public:
  FakeFile(Calls& c, std::string p) : calls(c), path(std::move(p)) {}
  ~FakeFile() override { calls.Add("file deleted " + path); }
  int CreateTextures() override {
    calls.Add("textures " + path);
    return 0;
  }
  void DestroyTextures() override { calls.Add("textures destroyed " + path); }
  // Makes a new instance for each call and hands it over; the effect that asked for it deletes it
  // on release.
  IEmitterInstance* CreateInstance(const char* name) override {
    calls.Add(std::string("instance of ") + name);
    return new FakeInstance(calls);
  }
  int GetEmitterCount() const override { return 1; }
  IEmitter* GetEmitter(int index) override { return index == 0 ? &emitter : nullptr; }
  Calls& calls;
  std::string path;
  FakeEmitter emitter;
};

class FakeLibrary final : public ILibrary {
 public:
  explicit FakeLibrary(Calls& c) : calls(c) {}
  // Makes a new file each time and does not fail, so the number of "load" lines is the number of
  // times the cache went to the kit.
  IFile* LoadFile(const char* path) override {
    calls.Add(std::string("load ") + path);
    return new FakeFile(calls, path);
  }
  int Init(PyroGraphics::IDevice*, uint32_t) override { return 0; }
  void Done() override {}
  void SetHost(IHost*) override {}
  Calls& calls;
};

class ParticleFileCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    HandleTable::Init();
    // The count may not be zero when the test begins, so TearDown compares with this value instead
    // of with zero.
    live_ = ResourceRegistry::liveCount;
    gParticleFileCache = &cache_;
  }
  void TearDown() override {
    // Has to come before the leak check and while the fake library is alive. A file still in use
    // would be kept, so the test must have released its effects and its own loads.
    cache_.Prune();  // the test's effects are gone: every file is unloaded
    gParticleFileCache = nullptr;
    EXPECT_EQ(ResourceRegistry::liveCount, live_) << "a test leaked effects";
  }
  const ParticleFileEntry& Entry(int i) const { return cache_.EntryAt(i).value; }

  // The order of these members matters: the library refers to the list and the cache to the
  // library. They are destroyed in reverse, so a deletion that logs still finds its list.
  Calls calls_;
  FakeLibrary library_{calls_};
  ParticleFileCache cache_{&library_};
  int32_t live_ = 0;
};

// The two spellings meet in one lower-cased key and one file, yet each effect has its own
// instance. The second request logs no second "load", but it does ask for the textures again.
TEST_F(ParticleFileCacheTest, TwoEffectsShareOneFileWhichIsPrunedOnceUnused) {
  SecondRef<ParticleEffect> a = GetParticleEffect("Data\\Particles\\Fire.pyro");
  SecondRef<ParticleEffect> b = GetParticleEffect("data\\particles\\fire.pyro");
  ASSERT_EQ(cache_.Count(), 1);
  EXPECT_EQ(cache_.EntryAt(0).key, "data\\particles\\fire.pyro");
  EXPECT_EQ(Entry(0).useCount, 2);
  EXPECT_EQ(a->file, b->file);
  EXPECT_NE(a->emitter, b->emitter);
  EXPECT_EQ(a->name, "Data\\Particles\\Fire.pyro");  // the name as asked
  EXPECT_THAT(calls_.log, ElementsAre("load data/particles/fire.pyro", "textures data/particles/fire.pyro",
                                      "instance of first", "textures data/particles/fire.pyro",
                                      "instance of first"));
  calls_.log.clear();

  cache_.Prune();  // in use: kept
  EXPECT_EQ(cache_.Count(), 1);
  a.Release();
  b.Release();
  EXPECT_EQ(Entry(0).useCount, 0);
  EXPECT_EQ(cache_.Count(), 1);  // kept until the next prune
  // Loading another file does not push out the unused one. In the log the fire file goes after
  // smoke has been loaded, at the Prune, and its textures are destroyed before the file is
  // deleted.
  SecondRef<ParticleEffect> other = GetParticleEffect("data\\particles\\smoke.pyro");
  cache_.Prune();
  EXPECT_THAT(calls_.log, ElementsAre("instance deleted", "instance deleted", "load data/particles/smoke.pyro",
                                      "textures data/particles/smoke.pyro", "instance of first",
                                      "textures destroyed data/particles/fire.pyro",
                                      "file deleted data/particles/fire.pyro"));
  ASSERT_EQ(cache_.Count(), 1);
  EXPECT_EQ(cache_.EntryAt(0).key, "data\\particles\\smoke.pyro");
  // Releasing a name the cache does not hold is ignored; it must not lower the count of another
  // entry.
  cache_.Release("DATA\\PARTICLES\\UNKNOWN.PYRO");  // nothing
  other.Release();
  cache_.Prune();
  EXPECT_EQ(cache_.Count(), 0);
}

TEST_F(ParticleFileCacheTest, KeysStaySortedAndADuplicateInsertThrows) {
  // A direct Load counts as a use although no effect exists, so each one needs a matching Release
  // before Prune can drop the file.
  for (const char* name : {"c.pyro", "a.pyro", "b.pyro"}) cache_.Load(name);
  ASSERT_EQ(cache_.Count(), 3);
  EXPECT_EQ(cache_.EntryAt(0).key, "a.pyro");
  EXPECT_EQ(cache_.EntryAt(2).key, "c.pyro");
  EXPECT_EQ(cache_.Find("b.pyro"), 1);
  // For a missing key Find gives the place where it would be inserted, here 3, which is also the
  // count. A caller has to compare the key there before using the entry.
  EXPECT_EQ(cache_.Find("d.pyro"), 3);
  EXPECT_THROW(cache_.Insert("a.pyro", {}), GameError);
  for (const char* name : {"a.pyro", "b.pyro", "c.pyro"}) cache_.Release(name);
  cache_.Prune();
  EXPECT_EQ(cache_.Count(), 0);
}

TEST_F(ParticleFileCacheTest, AdvanceRunsTheEmitterInSlicesAndNeverBackwards) {
  SecondRef<ParticleEffect> effect = GetParticleEffect("fire.pyro");
  effect->x = 10.0f;
  effect->y = 20.0f;
  calls_.log.clear();
  // The gap of 0.12 s is cut into slices of 0.05, 0.05 and 0.02. Each is moved first and then
  // prepared, with its own start time and length.
  effect->Advance(0.12f, 0.12f);
  EXPECT_THAT(calls_.log, ElementsAre("move 0 0.05", "prepare 0 0.05 at 10,20 emit", "move 0.05 0.05",
                                      "prepare 0.05 0.05 at 10,20 emit", "move 0.1 0.02",
                                      "prepare 0.1 0.02 at 10,20 emit"));
  EXPECT_FLOAT_EQ(effect->emitterTime, 0.12f);

  calls_.log.clear();
  effect->Advance(0.2f, 0.15f);  // stopped at 0.15: the slice from 0.17 emits no more
  // A slice emits if it starts before the stop time: the one from 0.12 does although it ends at
  // 0.17, past 0.15.
  EXPECT_THAT(calls_.log, ElementsAre("move 0.12 0.05", "prepare 0.12 0.05 at 10,20 emit", "move 0.17 0.03",
                                      "prepare 0.17 0.03 at 10,20"));

  calls_.log.clear();
  effect->Advance(0.1f, 1.0f);  // behind: only the time is set
  EXPECT_TRUE(calls_.log.empty());
  EXPECT_FLOAT_EQ(effect->emitterTime, 0.1f);
}

TEST_F(ParticleFileCacheTest, AHugeTimeGapRunsOnlyItsLastSlicesAndEnds) {
  SecondRef<ParticleEffect> effect = GetParticleEffect("fire.pyro");
  // A float just below 2^21 moves in steps of 0.125, so adding 0.05 rounds back to the same
  // number. A loop that adds slices until the target is reached would not end.
  effect->emitterTime = 1.0f;
  calls_.log.clear();
  // Near 2^21 s a float no longer changes by a 0.05 s slice: the gap must not be walked slice by
  // slice, and the slices that do run end at the target.
  effect->Advance(2097152.0f, 2097152.0f);
  // Every slice logs two lines, a move and a prepare, hence 400 lines for 200 slices.
  EXPECT_EQ(calls_.log.size(), 2u * 200) << "at most 200 slices (10 s) per call";
  EXPECT_EQ(effect->emitterTime, 2097152.0f);

  calls_.log.clear();
  effect->emitterTime = 0.0f;
  // The slices cover the last 10 s, so the first starts at 12 - 10 = 2. With a stop time of 0 none
  // of them emits, but the emitter time still moves on.
  effect->Advance(12.0f, 0.0f);
  ASSERT_EQ(calls_.log.size(), 2u * 200);
  EXPECT_EQ(calls_.log.front(), "move 2 0.05") << "the first 2 s of the gap are skipped";
  // Compares just the beginning of the step, since rounding over 200 slices may leave it a little
  // under 0.05.
  EXPECT_THAT(calls_.log.back(), testing::StartsWith("prepare 11.95 0.0")) << "the last slice ends the gap";
  EXPECT_FLOAT_EQ(effect->emitterTime, 12.0f);
}

TEST_F(ParticleFileCacheTest, ClearTransformHandsTheIdentityOnceAfterATransform) {
  SecondRef<ParticleEffect> effect = GetParticleEffect("fire.pyro");
  calls_.log.clear();
  effect->ClearTransform();
  EXPECT_TRUE(calls_.log.empty());
  // The flag is set by hand, as if a transform had been given. ClearTransform sends the identity
  // and takes the flag back, which is why the second call below logs nothing.
  effect->hasTransform = true;
  effect->ClearTransform();
  effect->ClearTransform();
  EXPECT_THAT(calls_.log, ElementsAre("transform 1 1 1 0"));
  EXPECT_FALSE(effect->hasTransform);
}

TEST_F(ParticleFileCacheTest, WithoutKitOrCacheEffectsAreEmptyAndHarmless) {
  // Without a library the effect is still created, with neither file nor emitter, and no entry is
  // added to the cache. Advance must then move the time without touching an emitter.
  cache_.library = nullptr;
  SecondRef<ParticleEffect> a = GetParticleEffect("fire.pyro");
  EXPECT_EQ(a->file, nullptr);
  EXPECT_EQ(a->emitter, nullptr);
  EXPECT_EQ(cache_.Count(), 0);
  a->Advance(1.0f, 1.0f);
  a->hasTransform = true;
  a->ClearTransform();
  EXPECT_FLOAT_EQ(a->emitterTime, 1.0f);

  // Effect a was made while the cache existed and is released after it is gone, so releasing an
  // effect has to cope with a null cache too.
  gParticleFileCache = nullptr;
  SecondRef<ParticleEffect> b = GetParticleEffect("fire.pyro");
  EXPECT_EQ(b->emitter, nullptr);
  b.Release();
  a.Release();
  EXPECT_TRUE(calls_.log.empty());
}

// The kit is given the data name, which its host reads through the file manager's data-name
// calls (never a path found beforehand, which the host would have to take unchecked).
TEST_F(ParticleFileCacheTest, TheKitLoadsTheLowerCasedDataName) {
  testing_support::EngineEnv env;
  env.WriteProgramFile("data/particles/fire.pyro", "");
  cache_.Load("Data\\Particles\\FIRE.pyro");
  // This file was not written to the program folder, yet the kit is asked for it all the same: the
  // cache does not look for a file before loading it.
  cache_.Load("data\\particles\\smoke.pyro");
  EXPECT_THAT(calls_.log, ElementsAre("load data/particles/fire.pyro", "load data/particles/smoke.pyro"));
  // Both loads count as uses and no effect will give them back, so they are released here for the
  // Prune in TearDown.
  cache_.Release("data\\particles\\fire.pyro");
  cache_.Release("data\\particles\\smoke.pyro");
}

// The real kit behind the cache: a missing file still gives an effect that plays (nothing).
TEST_F(ParticleFileCacheTest, AMissingFileGivesAnEmptyEffectWithTheRealKit) {
  kit_test::Kit kit;
  cache_.library = kit.library.get();
  testing_support::LogCapture log;
  SecondRef<ParticleEffect> effect = GetParticleEffect("data\\particles\\gone.pyro");
  // Unlike an effect without a kit, this one does have an emitter; it just holds no particles, and
  // so Advance and Render can be called as usual.
  ASSERT_NE(effect->emitter, nullptr);
  effect->Advance(1.0f, 1.0f);
  effect->emitter->Render();
  EXPECT_FALSE(effect->emitter->HasParticles());
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("data/particles/gone.pyro: effect file not found"));
  effect.Release();
  // The prune cannot wait for TearDown: the kit is a local and is gone by then, and the file must
  // be unloaded while its library still exists.
  cache_.Prune();
  EXPECT_EQ(kit.device.liveObjects, 1);  // the library's vertex store only
}

}  // namespace
