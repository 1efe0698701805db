/*
 * Animates the scenery animals, some of which stand still while others roam a small area. Each
 * loads its animations in its constructor, mostly from a folder chosen by the template's variant,
 * and then repeats one cycle: Update runs the current animation, and at its end a choice, usually
 * random, settles what plays next. The walkers and the lizard also keep an `offset` from their
 * placement point, which Update moves about within `width` and `height` and Draw adds. Random
 * frame times and starting points keep animals that share pictures from moving in unison.
 */
#include "game/characters/decoration_animal.h"

#include <array>
#include <string>

#include "game/app/animation_object.h"
#include "game/app/object_factory.h"
#include "game/templates/object_editor.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/random.h"
#include "runtime/string.h"

namespace Game {

// Each line pairs a template class with the animal whose constructor takes it.
KQ_OBJECT_CLASS(DecorationElkEditor, DecorationElk);
KQ_OBJECT_CLASS(DecorationGooseEditor, DecorationGoose);
KQ_OBJECT_CLASS(DecorationHedgehogEditor, DecorationHedgehog);
KQ_OBJECT_CLASS(DecorationButterflyEditor, DecorationButterfly);
KQ_OBJECT_CLASS(DecorationStoatEditor, DecorationStoat);
KQ_OBJECT_CLASS(DecorationJumpingStoatEditor, DecorationJumpingStoat);
KQ_OBJECT_CLASS(DecorationRabbitEditor, DecorationRabbit);
KQ_OBJECT_CLASS(DecorationFrogEditor, DecorationFrog);
KQ_OBJECT_CLASS(DecorationEagleNestEditor, DecorationEagleNest);
KQ_OBJECT_CLASS(DecorationLizzardEditor, DecorationLizzard);

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr float kDiagonal = 1.4f;  // a diagonal step moves 1/1.4 of the speed on each axis

// A macro and not a constant, because only adjacent string literals are joined at compile time:
// KQ_DECORATIONS "Elk" becomes one path.
#define KQ_DECORATIONS "data\\images\\objects\\Decorations\\"

// The frame time drawn from [0.75 t, t]: scenery sharing a picture out of step.
void OutOfStep(Animation& animation) {
  animation.frameTime = RandomFloat(0.75f * animation.frameTime, animation.frameTime);
}

// The clock moved on by 0 to 4 s, the frame worked out.
void StartLate(Animation& animation) {
  animation.elapsedTime += RandomFloat(0.0f, 4.0f);
  animation.ComputeFrame();
}

// One roll after an idle cycle: 1/2 idle again, 1/3 the first action, 1/6 the second.
const Handle<Animation>& RollAfterIdle(const Handle<Animation>& idle, const Handle<Animation>& first,
                                       const Handle<Animation>& second) {
  // Rolls 0 to 2 stay idle, 3 and 4 take the first action and 5 the second.
  const int32_t n = RandomInt(0, 5);
  return n == 5 ? second : n >= 3 ? first : idle;
}

// Each rule works on the frame time as it stands, so it may run only once on an animation: Half
// applied twice would leave a quarter. HalfOutOfStep turns 0.1 s into something from 0.0375 to
// 0.05 s.
void SetFrameTimes(Animation& animation, WalkerKind::FrameTimes rule) {
  switch (rule) {
    case WalkerKind::FrameTimes::AsLoaded: break;
    case WalkerKind::FrameTimes::OutOfStep: OutOfStep(animation); break;
    case WalkerKind::FrameTimes::Slower:
      animation.frameTime = RandomFloat(1.25f * animation.frameTime, animation.frameTime);
      break;
    case WalkerKind::FrameTimes::Half: animation.frameTime *= 0.5f; break;
    case WalkerKind::FrameTimes::HalfOutOfStep:
      OutOfStep(animation);
      animation.frameTime *= 0.5f;
      break;
  }
}

// Still gaits take their own folder and frame time rule, get no walk time and do not move the
// offset.
bool IsStill(Gait gait) { return gait == Gait::Idle || gait == Gait::Eat; }

// The placement record's point, and the template's touch rectangle there (walkers' areas).
void PlaceOverTouch(GameObject& object) {
  // With either missing, the object stays as it was. A record X of 400 and a TouchX of -30 give x
  // = 370. The size set here is also the area within which the walkers and the lizard turn back.
  if (!object.placement || !object.objectTemplate) return;
  const ObjectEditor& t = *object.objectTemplate;
  object.x = static_cast<float>(object.placement->X) + t.TouchX;
  object.y = static_cast<float>(object.placement->Y) + t.TouchY;
  object.width = t.TouchWidth;
  object.height = t.TouchHeight;
}

// The middle of the touch rectangle, in offset space.
Point TouchMiddle(const ObjectEditor* t) {
  return t ? Point{t->TouchX + t->TouchWidth / 2.0f, t->TouchY + t->TouchHeight / 2.0f} : Point{};
}

}  // namespace

// ---- The base.

DecorationAnimal::DecorationAnimal() { acceptsInput = highlightsOnHover = 0; }

Handle<Animation> DecorationAnimal::Load(const char* folder, const char* picture) {
  return Animation::MakeFromCString((std::string(folder) + "\\" + picture).c_str());
}

Handle<Animation> DecorationAnimal::LoadOutOfStep(const char* folder, const char* picture) {
  Handle<Animation> loaded = Load(folder, picture);
  OutOfStep(*loaded);
  return loaded;
}

const char* DecorationAnimal::FolderOf(std::span<const char* const> folders, const ObjectEditor* objectTemplate,
                                       const char* kind) {
  // A missing template counts as variant -1 and so throws as well. For the goose, with two
  // folders, 0 and 1 pass and 2 throws.
  const int32_t index = objectTemplate ? objectTemplate->variant : -1;
  if (index < 0 || index >= static_cast<int32_t>(folders.size())) {
    ThrowGameError("a %s of variant %d has no pictures (0 to %d)", kind, index, static_cast<int32_t>(folders.size()) - 1);
  }
  return folders[static_cast<std::size_t>(index)];
}

void DecorationAnimal::Draw(QuadBatcher& batcher) {
  if (currentAnimation) currentAnimation->Draw(batcher, PlacementPoint(*this), kWhite);
}

// ---- The elk and the goose.

DecorationStillAnimal::DecorationStillAnimal(const char* folder, const char* action1Picture,
                                             const char* action2Picture) {
  idle = LoadOutOfStep(folder, "idle");
  action1 = LoadOutOfStep(folder, action1Picture);
  action2 = LoadOutOfStep(folder, action2Picture);
  // Only the idle animation starts late, because it is the one shown first; the actions are
  // rewound before they play.
  StartLate(*idle);
  currentAnimation = idle;
}

void DecorationStillAnimal::Update(float dt) {
  currentAnimation->Update(dt);
  if (!currentAnimation->IsFinished()) return;
  // Only the end of an idle cycle rolls, and an action is followed by idle, so two actions never
  // run back to back. A roll of 4 plays action1 once and then returns to idle.
  currentAnimation = currentAnimation == idle ? RollAfterIdle(idle, action1, action2) : idle;
  // The chosen animation may have been left at its end when it last played, so it is rewound.
  currentAnimation->Reset();
}

void DecorationStillAnimal::ApplyPlacement() { PlaceOverPicture(*this, idle.Get()); }

namespace {
constexpr const char* kElkFolders[] = {KQ_DECORATIONS "Elk"};
constexpr const char* kGooseFolders[] = {KQ_DECORATIONS "Gooses\\Goose1", KQ_DECORATIONS "Gooses\\Goose2"};
}  // namespace

DecorationElk::DecorationElk(DecorationElkEditor* objectTemplate)
    : DecorationStillAnimal(FolderOf(kElkFolders, objectTemplate, "elk"), "shake", "look") {}

DecorationGoose::DecorationGoose(DecorationGooseEditor* objectTemplate)
    : DecorationStillAnimal(FolderOf(kGooseFolders, objectTemplate, "goose"), "small_flitter", "flitter") {}

// ---- The jumping stoat.

namespace {
constexpr const char* kJumpingStoatFolders[] = {KQ_DECORATIONS "Stoats\\Stoat2"};
}  // namespace

DecorationJumpingStoat::DecorationJumpingStoat(DecorationJumpingStoatEditor* objectTemplate) {
  const char* folder = FolderOf(kJumpingStoatFolders, objectTemplate, "jumping stoat");
  idle = LoadOutOfStep(folder, "idle");
  jump = LoadOutOfStep(folder, "jump");
  look = LoadOutOfStep(folder, "look");
  currentAnimation = idle;
  wait = RandomFloat(3.0f, 10.0f);
}

void DecorationJumpingStoat::Update(float dt) {
  currentAnimation->Update(dt);
  // The wait runs down during actions too, but it is drawn anew on each return to idle. An action
  // therefore comes only after 3 to 10 s or more of idling.
  wait -= dt;
  if (currentAnimation != idle && currentAnimation->IsFinished()) {
    currentAnimation = idle;
    wait = RandomFloat(3.0f, 10.0f);
    return;
  }
  if (currentAnimation != idle || wait > 0.0f) return;
  // The order of the arguments makes looking twice as likely as jumping.
  currentAnimation = RollAfterIdle(idle, look, jump);
  currentAnimation->Reset();
}

// Placed by the jump picture, where the elk, the goose and the nest use the idle one.
void DecorationJumpingStoat::ApplyPlacement() { PlaceOverPicture(*this, jump.Get()); }

// ---- The eagle's nest.

namespace {
constexpr const char* kEagleNestFolders[] = {"Data\\Images\\objects\\decorations\\eaglenest"};
constexpr const char* kEagleNestPictures = "data\\images\\objects\\decorations\\eaglenest";
}  // namespace

DecorationEagleNest::DecorationEagleNest(DecorationEagleNestEditor* objectTemplate) {
  const char* folder = FolderOf(kEagleNestFolders, objectTemplate, "eagle's nest");
  idle = Load(folder, "idle");
  happy = Load(folder, "happy");
  nest = Load(kEagleNestPictures, "nest");
  snow = Load(kEagleNestPictures, "snow");
  // Longer frames slow the pictures down, idle to two thirds of its speed and happy to four
  // fifths. This comes before ChooseNextAction, which already advances the animation it picks.
  idle->frameTime *= 1.5f;
  happy->frameTime *= 1.25f;
  ChooseNextAction();
}

void DecorationEagleNest::ChooseNextAction() {
  // Happy comes up once in 13 choices on average.
  currentAnimation = RandomInt(0, 12) == 12 ? happy : idle;
  // Starting 0 to 3 s into the animation varies the time until the next choice and keeps several
  // nests apart.
  currentAnimation->Update(RandomFloat(0.0f, 3.0f));
}

void DecorationEagleNest::Update(float dt) {
  currentAnimation->Update(dt);
  if (currentAnimation->IsFinished()) ChooseNextAction();
}

void DecorationEagleNest::ApplyPlacement() { PlaceOverPicture(*this, idle.Get()); }

void DecorationEagleNest::Draw(QuadBatcher& batcher) {
  const Point at = PlacementPoint(*this);
  // Drawn from back to front: the nest, the snow if the placement record asks for it, then the
  // current animation on top. Without a record there is no snow.
  nest->Draw(batcher, at, kWhite);
  if (placement && placement->snow) snow->Draw(batcher, at, kWhite);
  currentAnimation->Draw(batcher, at, kWhite);
}

// ---- The walkers and the butterfly.

DecorationWalker::DecorationWalker(const WalkerKind& kind, const ObjectEditor* objectTemplate) : kind_(kind) {
  // A kind of one folder for any variant (the frog) asks nothing of the index.
  const char* folder = kind.anyVariant ? kind.folders[0] : FolderOf(kind.folders, objectTemplate, kind.kind);
  // A slot without a picture leaves its gait null, so a kind's rolls may name only gaits that have
  // one. Move also turns NE and SE into each other, and N and S, so a kind needs both of such a
  // pair or neither.
  for (int32_t g = 0; g < kGaitCount; ++g) {
    if (!kind.pictures[g]) continue;
    const bool still = IsStill(static_cast<Gait>(g));
    gaits[g] = Load(still && kind.stillFolder ? kind.stillFolder : folder, kind.pictures[g]);
  }
  for (int32_t g = 0; g < kGaitCount; ++g) {
    if (gaits[g]) SetFrameTimes(*gaits[g], IsStill(static_cast<Gait>(g)) ? kind.stillFrames : kind.walkFrames);
  }
  // The idle handle is used unchecked here, so only a kind with an idle picture may start late.
  // The butterfly has none.
  if (kind.startsLate) StartLate(*Of(Gait::Idle));
  // Has to follow the loading, since it picks one of the loaded gaits and makes it current.
  ChooseNextAction();
  offset = TouchMiddle(objectTemplate);
  if (objectTemplate) {
    width = objectTemplate->TouchWidth;
    height = objectTemplate->TouchHeight;
  }
}

void DecorationWalker::ChooseNextAction() {
  // Every entry of the list is equally likely, so a kind weights an outcome by repeating it: three
  // idles among nine entries make 1/3.
  const auto& outcome = kind_.rolls[static_cast<std::size_t>(RandomInt(0, static_cast<int32_t>(kind_.rolls.size()) - 1))];
  Handle<Animation>& next = Of(outcome.gait);
  if (IsStill(outcome.gait)) {
    // A still animal keeps facing the way it faced before, whatever its outcome says. At the first
    // choice there is no earlier animation, and it stands unmirrored.
    next->flipX = currentAnimation ? currentAnimation->flipX : 0;
    walkTime = 0.0f;
  } else {
    next->flipX = outcome.mirrored;
    walkTime = RandomFloat(kind_.walkMin, kind_.walkMax);
  }
  currentAnimation = next;
  gait = outcome.gait;
}

void DecorationWalker::Update(float dt) {
  currentAnimation->Update(dt);
  walkTime -= dt;
  if (currentAnimation->IsFinished()) {
    // Asked only when a cycle ends, so a walk whose time runs out midway still finishes its cycle.
    // A still gait is over after one cycle. The flying kind has no still gaits, so its time alone
    // decides.
    const bool over = kind_.flies ? walkTime <= 0.0f : walkTime < 0.0f || IsStill(gait);
    if (over) {
      ChooseNextAction();
      currentAnimation->Reset();
      // The update that changes the action does not move the animal.
      return;
    }
  }
  Move(dt);
}

// `flipX` is both the mirrored look and the heading: unset moves right, set moves left. The offset
// is not clamped; it passes the edge by part of a step and comes back. With width 60, offset 59
// and step 2 it reaches 61, flips, and is at 59 after the next step.
void DecorationWalker::Sideways(float step) {
  Animation& picture = *currentAnimation;
  if (!picture.flipX) {
    offset.x += step;
    if (offset.x > width) picture.flipX = 1;
  } else {
    offset.x -= step;
    if (offset.x < 0.0f) picture.flipX = 0;
  }
}

// The walk time is left alone, so turning at an edge does not make the walk longer.
void DecorationWalker::Turn(Gait to) {
  gait = to;
  currentAnimation = Of(to);
}

// y grows downwards, so north subtracts. The stoat at 50 a second with dt 0.02 moves 1 along an
// axis, or about 0.71 on each axis of a diagonal. The top and bottom edges swap the gait, while
// Sideways handles the left and right ones.
void DecorationWalker::Move(float dt) {
  const float step = kind_.speed * dt;
  const float d = step / kDiagonal;
  switch (gait) {
    case Gait::Idle:
    case Gait::Eat: break;
    case Gait::E: Sideways(step); break;
    case Gait::NE:
      Sideways(d);
      offset.y -= d;
      if (offset.y < 0.0f) Turn(Gait::SE);
      break;
    case Gait::SE:
      Sideways(d);
      offset.y += d;
      if (offset.y > height) Turn(Gait::NE);
      break;
    case Gait::N:
      offset.y -= step;
      if (offset.y < 0.0f) Turn(Gait::S);
      break;
    case Gait::S:
      offset.y += step;
      if (offset.y > height) Turn(Gait::N);
      break;
  }
}

void DecorationWalker::ApplyPlacement() { PlaceOverTouch(*this); }

void DecorationWalker::Draw(QuadBatcher& batcher) {
  const Point at = PlacementPoint(*this);
  // Only the picture moves; x and y go on marking the corner of the area.
  currentAnimation->Draw(batcher, {at.x + offset.x, at.y + offset.y}, kWhite);
}

namespace {

using Outcome = WalkerKind::Outcome;
using Times = WalkerKind::FrameTimes;
constexpr Outcome kIdle{Gait::Idle, 0}, kEat{Gait::Eat, 0};
constexpr Outcome kNorthEast{Gait::NE, 0}, kEast{Gait::E, 0}, kSouthEast{Gait::SE, 0};
// The western outcomes are the eastern gaits mirrored, so a kind needs no pictures for them.
constexpr Outcome kNorthWest{Gait::NE, 1}, kWest{Gait::E, 1}, kSouthWest{Gait::SE, 1};
constexpr Outcome kNorth{Gait::N, 0}, kSouth{Gait::S, 0};

constexpr const char* kHedgehogFolders[] = {KQ_DECORATIONS "Hedgehogs\\Hedgehog1"};
// Idle has 3 of 9 entries and each of the six headings has one.
constexpr Outcome kHedgehogRolls[] = {kIdle, kIdle, kIdle, kNorthEast, kEast, kSouthEast, kNorthWest, kWest, kSouthWest};
// The picture slots are indexed by Gait. Eat, north and south are empty here, and the rolls name
// none of them.
constexpr WalkerKind kHedgehog{"hedgehog", kHedgehogFolders, nullptr,
                               {"idle", nullptr, nullptr, "move_ne", "move_e", "move_se", nullptr},
                               Times::OutOfStep, Times::AsLoaded, true, false, 10.0f, kHedgehogRolls, 1.5f, 4.0f};

constexpr const char* kStoatFolders[] = {KQ_DECORATIONS "Stoats\\Stoat1"};
// Idle has 5 of 11 entries, each heading one.
constexpr Outcome kStoatRolls[] = {kIdle,      kIdle, kIdle,      kIdle,      kIdle,     kNorthEast,
                                   kEast,      kSouthEast, kNorthWest, kWest, kSouthWest};
constexpr WalkerKind kStoat{"stoat", kStoatFolders, nullptr,
                            {"idle", nullptr, nullptr, "move_ne", "move_e", "move_se", nullptr},
                            Times::OutOfStep, Times::Half, true, false, 50.0f, kStoatRolls, 3.0f, 7.0f};

constexpr const char* kRabbitFolders[] = {KQ_DECORATIONS "Rabbits\\Rabbit1", KQ_DECORATIONS "Rabbits\\Rabbit2"};
// Of 15 entries 8 idle, 1 eats and 6 walk, so the rabbit moves after 2 choices in 5.
constexpr Outcome kRabbitRolls[] = {kIdle, kIdle,      kIdle, kIdle,      kIdle,      kIdle, kIdle,     kIdle,
                                    kEat,  kNorthEast, kEast, kSouthEast, kNorthWest, kWest, kSouthWest};
constexpr WalkerKind kRabbit{"rabbit", kRabbitFolders, nullptr,
                             {"idle", "eat", nullptr, "move_ne", "move_e", "move_se", nullptr},
                             Times::OutOfStep, Times::AsLoaded, false, false, 40.0f, kRabbitRolls, 3.5f, 8.0f};

constexpr const char* kFrogFolders[] = {"data\\images\\objects\\decorations\\frog"};
// Of 16 entries 7 idle and 1 eats; the other half covers the eight headings once each.
constexpr Outcome kFrogRolls[] = {kIdle,  kIdle,     kIdle,      kIdle, kIdle,  kIdle,      kIdle, kEat,
                                  kNorth, kNorthEast, kEast, kSouthEast, kSouth, kSouthWest, kWest, kNorthWest};
// The one kind here with north and south pictures, so its walks can go straight up and down. Its
// idle and eat pictures are loaded through the still folder, and the last value makes it accept
// any variant.
constexpr WalkerKind kFrog{"frog", kFrogFolders, "Data\\Images\\objects\\decorations\\frog",
                           {"idle", "eat", "move_n", "move_ne", "move_e", "move_se", "move_s"},
                           Times::Slower, Times::AsLoaded, false, false, 40.0f, kFrogRolls, 2.0f, 5.0f, true};

constexpr const char* kButterflyFolders[] = {KQ_DECORATIONS "Butterflies\\Butterfly1",
                                             KQ_DECORATIONS "Butterflies\\Butterfly2",
                                             KQ_DECORATIONS "Butterflies\\Butterfly3"};
// No still outcome, so the butterfly is never at rest; each diagonal has a chance of 1/4.
constexpr Outcome kButterflyRolls[] = {kNorthEast, kSouthEast, kNorthWest, kSouthWest};
constexpr WalkerKind kButterfly{"butterfly", kButterflyFolders, nullptr,
                                {nullptr, nullptr, nullptr, "ne", nullptr, "se", nullptr},
                                Times::AsLoaded, Times::HalfOutOfStep, false, true, 20.0f, kButterflyRolls, 3.0f, 6.0f};

}  // namespace

DecorationHedgehog::DecorationHedgehog(DecorationHedgehogEditor* t) : DecorationWalker(kHedgehog, t) {}
DecorationStoat::DecorationStoat(DecorationStoatEditor* t) : DecorationWalker(kStoat, t) {}
DecorationRabbit::DecorationRabbit(DecorationRabbitEditor* t) : DecorationWalker(kRabbit, t) {}
DecorationFrog::DecorationFrog(DecorationFrogEditor* t) : DecorationWalker(kFrog, t) {}
DecorationButterfly::DecorationButterfly(DecorationButterflyEditor* t) : DecorationWalker(kButterfly, t) {}

// ---- The lizard.

namespace {

// n, s, sw, w and nw drawn; ne, e and se are nw, w and sw mirrored.
constexpr DirectionViews kLizardViews = DirectionViews::Mirrored(
    {{Direction::N, "n"}, {Direction::SW, "sw"}, {Direction::W, "w"}, {Direction::NW, "nw"}, {Direction::S, "s"}});

Handle<OrientedAnimation> LizardSet(const char* folder) {
  Handle<OrientedAnimation> set = OrientedAnimation::CreateFromViews(String(folder), kLizardViews);
  // One random factor is applied to the first view's frame time: 0.1 s becomes something from
  // 0.075 to 0.125 s. The walk and colour sets each draw their own.
  set->SetFrameTime(RandomFloat(0.75f, 1.25f) * set->entries[0]->frameTime);
  set->clock = RandomFloat(0.0f, 1.0f);
  return set;
}

// (dx, dy) of each direction, clockwise from north; diagonals 1/1.4 on each axis.
constexpr float kD = 1.0f / kDiagonal;
// Indexed by the direction number, 0 north, 2 east, 4 south and 6 west, with y growing downwards.
// Opposite headings lie 4 apart, and Step relies on that when it turns about.
constexpr Point kHeading[kDirectionCount] = {{0, -1}, {kD, -kD}, {1, 0}, {kD, kD}, {0, 1}, {-kD, kD}, {-1, 0}, {-kD, -kD}};

}  // namespace

DecorationLizzard::DecorationLizzard(DecorationLizzardEditor* objectTemplate) {
  walk = LizardSet("Data\\Images\\objects\\decorations\\lizzard\\walk");
  colour = LizardSet("Data\\Images\\objects\\decorations\\lizzard\\color");
  // Must be set before ChooseNextAction, which picks a direction in the current set.
  currentSet = walk;
  ChooseNextAction();
  // Replaces the 2 s that ChooseNextAction has just set, so it has to come after that call.
  walkTime = 3.0f;
  const SpriteAnimation* sprite = walk->entries[0]->spriteAnimation.Get();
  const float w = sprite ? sprite->boxWidth : 0.0f;
  const float h = sprite ? sprite->boxHeight : 0.0f;
  const Point middle = TouchMiddle(objectTemplate);
  // Half the picture's box is taken off to centre the picture on the touch rectangle: a middle of
  // 50 and a box 20 wide give 40. Without a sprite the box counts as 0.
  offset = {middle.x - w / 2.0f, middle.y - h / 2.0f};
  if (objectTemplate) {
    width = objectTemplate->TouchWidth;
    height = objectTemplate->TouchHeight;
  }
}

void DecorationLizzard::ChooseNextAction() {
  walkTime = 2.0f;
  // Any of the eight directions, the present one included.
  currentSet->direction = RandomInt(0, 7);
  currentAnimation = currentSet->entries[currentSet->direction];
}

void DecorationLizzard::Update(float dt) {
  walkTime -= dt;
  currentSet->Advance(currentSet->direction, dt);
  if (currentSet->entries[currentSet->direction]->IsFinished()) {
    // The direction can change only at a cycle's end once the walk time is used up, and then with
    // a chance of 1 in 4. Otherwise the lizard begins another cycle the same way.
    if (walkTime < 0.0f && RandomInt(0, 3) == 0) ChooseNextAction();
    currentSet->Reset();
    // As with the walkers, the update that ends a cycle takes no step.
    return;
  }
  Step(dt);
}

void DecorationLizzard::Step(float dt) {
  const int32_t d = currentSet->direction;
  const Point move{kHeading[d].x * kSpeed * dt, kHeading[d].y * kSpeed * dt};
  // Inside while every axis it moves along still has room that way.
  const bool inside = (move.x <= 0.0f || offset.x < width) && (move.x >= 0.0f || offset.x > 0.0f) &&
                      (move.y <= 0.0f || offset.y < height) && (move.y >= 0.0f || offset.y > 0.0f);
  if (inside) {
    offset = {offset.x + move.x, offset.y + move.y};
    return;
  }
  // Without room ahead it steps back the way it came and turns about: direction 1, north-east,
  // becomes (1 + 4) % 8 = 5, south-west.
  offset = {offset.x - move.x, offset.y - move.y};
  currentSet->direction = (d + 4) % kDirectionCount;
  // Keeps `currentAnimation` on the entry for the new direction, as ChooseNextAction does.
  currentAnimation = currentSet->entries[currentSet->direction];
}

void DecorationLizzard::ApplyPlacement() { PlaceOverTouch(*this); }

void DecorationLizzard::Draw(QuadBatcher& batcher) {
  const Point at = PlacementPoint(*this);
  currentSet->Draw(batcher, {at.x + offset.x, at.y + offset.y}, this);
}

}  // namespace Game
