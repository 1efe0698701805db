/*
 * Runs a totem from its dark state through a druid's cast to the reveal around it. Init picks the
 * kind's row and switches the totem's links off; OrderWork queues kCast, whose callbacks start the
 * sparks, feed `activation` and finally make the reveal and switch the links on. Update, Draw and
 * DrawLight only read `activation`, where exactly 0 means untouched and exactly 1 means active.
 * The link methods all go through LinkNames, which needs a played level and a placement with a
 * tag. The wisps are a separate object that Update keeps aligned with the totem.
 */
#include "game/objects/totem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/metadata/metadata.h"
#include "engine/sound/sound_lib.h"
#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/effects/spline.h"
#include "game/effects/spline_effect.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/objects/cave_door.h"
#include "game/objects/hidden_object.h"
#include "game/objects/hidden_sword_key.h"
#include "game/objects/treasure_chest.h"
#include "game/objects/wisps.h"
#include "game/objects/work_order.h"
#include "game/templates/game_object_editor.h"
#include "presentation/game_sound.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/log.h"

namespace Game {

KQ_OBJECT_CLASS(TotemEditor, Totem);

namespace {

using SettingsRecord = MetadataNative::TotemSettings MetadataNative::OtherSettings::*;

struct TotemKind {
  const char* name;  // the pictures' stem
  const char* recordName;
  // A pointer to member, applied to gMetadata in Init, so the table can be constexpr although the
  // record is read at run time.
  SettingsRecord record;
  Color colour;
  const char* infoKey;
};
// A row's position is its variant number, so the order of the rows must not change.
constexpr TotemKind kKinds[] = {
    {"water", "Water_totem", &MetadataNative::OtherSettings::Water_totem, {0, 0, 255, 255}, "innactive water totem info"},
    {"fire", "Fire_totem", &MetadataNative::OtherSettings::Fire_totem, {255, 0, 0, 255}, "innactive fire totem info"},
    {"air", "Air_totem", &MetadataNative::OtherSettings::Air_totem, {255, 255, 0, 255}, "innactive air totem info"},
    {"nature", "Nature_totem", &MetadataNative::OtherSettings::Nature_totem, {0, 255, 0, 255},
     "innactive nature totem info"},
};
// Serves as the fallback row and as the upper bound of Init's range check, so it has to stay the
// index of the last row.
constexpr int32_t kNature = 3;

constexpr Color kWhite{255, 255, 255, 255};

constexpr WorkPlan<Totem> kCast{.queue = WorkQueue::Druids,
                                .action = "cast",
                                .duration = WorkDuration::Cast(),
                                .speedUp = 0,
                                .onStart = &Totem::OnCastStarted,
                                .onProgress = &Totem::OnCastProgress,
                                .onFinish = &Totem::OnActivated};

// The stem and the suffix make the file name: "water" with "_moss" gives
// data\images\objects\totems\water_moss.
Handle<Animation> Picture(const TotemKind& kind, const char* suffix) {
  return Animation::Make(String::Concat("data\\images\\objects\\totems\\", kind.name) + suffix);
}

// A kind's record is missing from the metadata when it lists no light; told once per kind.
void TellMissingRecord(int32_t kind, const TotemKind& row) {
  // Indexed without a check, so callers must pass an index into kKinds; Init passes the one it has
  // already brought into range.
  static bool told[std::size(kKinds)] = {};
  if (told[kind]) return;
  told[kind] = true;
  kqLogError("totem", "the metadata has no light sources for \"%s\": the %s totem shows without its lights",
             row.recordName, row.name);
}

// An object's hot spot as the reveal measures it: its placement point plus its template's hot spot
// of its size (the placement point alone without a template).
Point HotSpotOf(const GameObject& object) {
  const Point at = PlacementPoint(object);
  const Point offset = object.GetHotSpotOffset();
  return {at.x + offset.x, at.y + offset.y};
}

}  // namespace

float RevealFadeTime() {
  const SecondRef<SoundEffect> sound = GetSound(Totem::kRevealSound);
  // A missing sound object, a missing sample and a length that is not positive all end as a fade
  // time of 0.
  const double length = sound && sound->sound ? sndGetDuration(sound->sound) : 0.0;
  return length > 0.0 ? static_cast<float>(length) : 0.0f;
}

void Totem::Init(TotemEditor* kind, GameObjectEditor* record) {
  const int32_t variant = kind ? kind->variant : kNature;
  const bool known = variant >= 0 && variant <= kNature;
  // Variant 7 is not known, so it takes row 3 and an empty light colour. A null kind starts out as
  // variant 3, counts as known and keeps the green.
  const int32_t index = known ? variant : kNature;
  const TotemKind& row = kKinds[index];
  totemPicture = Picture(row, "_totem");
  shadowPicture = Picture(row, "_shadow");
  activePicture = Picture(row, "_totem_active");
  mossPicture = Picture(row, "_moss");
  snowPicture = Picture(row, "_snow");
  stonePicture = Picture(row, "_stone");
  lightColor = known ? row.colour : Color{};
  const MetadataNative::TotemSettings& kindRecord = MetadataNative::gMetadata->Objects.OtherSettings.*row.record;
  settings = Metadata::MakeView(kindRecord);
  if (kindRecord.LightSources.Count() == 0) TellMissingRecord(index, row);
  infoKey = String(row.infoKey);

  druidJob = 1;
  activation = glow = 0.0f;
  interactive = 1;
  if (kind) objectTemplate = kind;
  placement = record;
  if (record && kind) record->objectTemplate = kind;
  objectInfo = SheetRow(ObjectKind::Totem);

  // Must follow the assignment of `placement`: LinkNames takes the tag from there and would return
  // no names before it, leaving the splines as they were.
  EnableLinks(false);
  wisps = ::Create<Wisps>();
  if (Order() == 0) wisps->shown = 1;
  lightPicture = Animation::MakeFromCString(kLightPicture);
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::ActivateTotem);
  hasGoal = 1;
}

int32_t Totem::Order() const { return PlacementOrder(*this); }

Point Totem::PillarPoint() const {
  const Point at = PlacementPoint(*this);
  // Without settings the offset is zero and the pillar stands on the placement point itself.
  const MetadataNative::IntPoint offset = settings ? settings->record->LightPillarOffset : MetadataNative::IntPoint{};
  return {at.x + static_cast<float>(offset.x), at.y + static_cast<float>(offset.y)};
}

// Looks the names up afresh at each call. With splines "road", "road_0", "road_1" and "road_3" on
// the map, the tag "road" gives the first three, because the missing "road_2" ends the search. A
// missing "road" does not: the numbered series is still tried.
Array<String> Totem::LinkNames() const {
  Array<String> names;
  Level* level = Level::Played();
  LevelMap* map = level ? level->levelMap.Get() : nullptr;
  if (!map || !placement || placement->tag.IsEmpty()) return names;
  const String& tag = placement->tag;
  if (map->FindSpline(tag.View())) names.Append(tag);
  for (int32_t n = 0;; ++n) {
    String name = tag + "_" + String::FromInt(n).View();
    if (!map->FindSpline(name.View())) break;
    names.Append(std::move(name));
  }
  return names;
}

void Totem::EnableLinks(bool enabled) {
  Level* level = Level::Played();
  if (!level || !level->levelMap) return;
  for (const String& name : LinkNames()) level->levelMap->SetSplineEnabled(name, enabled);
}

// ---- The screen.

void Totem::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  AttachCompanion(screen.Get(), wisps);
}

void Totem::DetachFromScreen(Handle<GameScreen> screen) {
  // Taken before the handle is moved into the base call, since `screen` can't be relied on
  // afterwards and the wisps still need the screen.
  GameScreen* on = screen.Get();
  MapObject::DetachFromScreen(std::move(screen));
  DetachCompanion(on, wisps);
}

void Totem::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void Totem::ApplyPlacement() { PlaceOverPictures(*this, {totemPicture.Get(), shadowPicture.Get()}); }

// ---- The step and drawing.

void Totem::Update(float dt) {
  MapObject::Update(dt);
  // The comparison with 1 is exact, which OnActivated makes dependable by writing 1 itself. With
  // steps of 0.25 s the glow goes 0.25, 0.5, 0.75, 1 and is then held by the clamp.
  glow = std::clamp(activation == 1.0f ? glow + dt : glow - dt, 0.0f, 1.0f);
  if (settings && activation == 1.0f) UpdateLightSources(*settings, dt);
  if (!wisps) return;
  // The group takes the totem's size, and its placement point as its position.
  const Point at = PlacementPoint(*this);
  wisps->SetPosition(at);
  wisps->width = width;
  wisps->height = height;
  if (objectTemplate) {
    // The wisps get the totem's hot spot factors as well as its size, so a hot spot worked out
    // from both agrees with the totem's.
    wisps->ownTemplate.HotSpotX = objectTemplate->HotSpotX;
    wisps->ownTemplate.HotSpotY = objectTemplate->HotSpotY;
  }
  wisps->SetDepthRelativeTo(Handle<GameObject>::FromIndexCounted(selfIndex), 0.0f);
  wisps->mask = totemPicture;
  if (settings) {
    wisps->firstX = settings->record->FirstPoint;
    wisps->secondX = settings->record->SecondPoint;
  }
}

void Totem::Draw(QuadBatcher& batcher) {
  const Point at = PlacementPoint(*this);
  if (shadowPicture) shadowPicture->Draw(batcher, at, kWhite);
  if (totemPicture) totemPicture->Draw(batcher, at, kWhite);
  // Snow, moss and stones are left out when the caller has set a material; the shadow, the totem
  // and its lit picture are drawn either way.
  if (!batcher.material && placement) {
    if (placement->snow && snowPicture) snowPicture->Draw(batcher, at, kWhite);
    if (placement->moss && mossPicture) mossPicture->Draw(batcher, at, kWhite);
    if (placement->decor && stonePicture) stonePicture->Draw(batcher, at, kWhite);
  }
  if (activePicture) activePicture->Draw(batcher, at, Color{255, 255, 255, FractionAlpha(activation)});
  if (!lightPicture) return;
  // The caller's material is put back at the end; otherwise whatever is drawn next would be
  // additive too.
  const Material* kept = batcher.material;
  batcher.SetMaterial(&kAdditiveMaterial);
  Color pillar = lightColor;
  // The product comes before the division: in whole numbers, lightColor.a / 255 alone would be 0
  // for every alpha below 255. With an alpha of 255 the pillar keeps its full share of 0.3 x
  // `activation`.
  pillar.a = static_cast<uint8_t>(FractionAlpha(activation * kPillarShare) * lightColor.a / 255);
  lightPicture->Draw(batcher, PillarPoint(), pillar);
  batcher.SetMaterial(kept);
}

void Totem::DrawLight(QuadBatcher& batcher) {
  const Point at = PlacementPoint(*this);
  if (settings && activation == 1.0f) DrawLightSources(batcher, *settings, at, FractionAlpha(glow));
  if (!lightPicture) return;
  lightPicture->Draw(batcher, PillarPoint(), Color{0, 0, 0, FractionAlpha(activation)});
}

// ---- The cast.

void Totem::OrderWork() {
  if (activation != 0.0f) return;
  OrderStandardWork(*this, kCast);
}

void Totem::OnCastStarted(Handle<Task> /*step*/) {
  interactive = 0;
  StartPathSparks();
  if (gGame && gGame->currentScreen) {
    // Passes the wisps along the chain: the cast on order 0 brings out those of order 1, whose
    // cast brings out those of order 2. Several totems may share an order, and each of them is
    // shown.
    for (const Handle<Totem>& next : PartnersByOrder<Totem>(*gGame->currentScreen, Order() + 1, this)) {
      if (next->wisps) next->wisps->shown = 1;
    }
  }
  if (wisps) wisps->shown = 0;
}

void Totem::OnCastProgress(Handle<Task> step) { activation = ReportProgress(*this, *step); }

// Sets `activation` to exactly 1 before the rest, as Update and DrawLight test for that value.
void Totem::OnActivated(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  activation = 1.0f;
  RevealHiddenObjects();
  AddExperience(kExperience);
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
  // Each run cuts one word, so a second run would take "water" from "water totem info" as well.
  if (const int32_t blank = infoKey.IndexOfSpace(); blank >= 0) infoKey = infoKey.SubstringFrom(blank + 1);
  EnableLinks(true);
  PlaySoundAt(*this, kSound);
}

void Totem::StartPathSparks() {
  Level* level = Level::Played();
  if (!level || !level->levelMap) return;
  const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
  for (const String& name : LinkNames()) {
    if (Handle<Spline> link = level->levelMap->FindSpline(name.View())) SecretPathApearringEffect::Create(self, link);
  }
}

void Totem::RevealHiddenObjects() {
  if (!gGame || !gGame->currentScreen) return;
  // Without a placement the range is 0, as for a placement that gives 0.
  const float range = placement ? placement->range : 0.0f;
  const Point centre = HotSpotOf(*this);
  const float fade = RevealFadeTime();
  // The list may grow while it is walked (a chest's sparkle, a key's arrow): a copy is walked.
  const Array<Handle<GameObject>> objects = gGame->currentScreen->objects;
  for (const Handle<GameObject>& object : objects) {
    if (!object || object.Get() == this) continue;
    const Point at = HotSpotOf(*object);
    // Written as a negated <= so that a distance or range that is not a number skips the object.
    // From (100, 100) to (130, 140) the distance is 50: a range of 50 reveals the object, 49 does
    // not.
    if (!(std::hypot(at.x - centre.x, at.y - centre.y) <= range)) continue;
    if (auto* hidden = dynamic_cast<HiddenObject*>(object.Get())) {
      hidden->Appear(fade);
    } else if (auto* chest = dynamic_cast<TreasureChest*>(object.Get())) {
      chest->Reveal(fade);
    } else if (auto* key = dynamic_cast<HiddenSwordKey*>(object.Get())) {
      key->Reveal();
    } else if (auto* door = dynamic_cast<CaveDoor*>(object.Get())) {
      door->Open();
    }
  }
}

}  // namespace Game
