/*
 * Runs a building lot: its ground picture, its sign and arrow, the presses on it and the building
 * that stands there. Init puts up the start building that the record names, PlaceBuilding one that
 * is still to be constructed; both go through PutBuilding, which ties lot, building and level
 * together. The free flag links the parts: once PutBuilding clears it, presses, the sign and
 * further placing are off until ReleaseBuilding sets it. SetHighlighted records what is wanted,
 * and Update moves the fades toward it.
 */
#include "game/buildings/build_place.h"

#include <algorithm>
#include <utility>

#include "data/metadata/metadata.h"
#include "game/actors/building_view.h"
#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/buildings/building_object.h"
#include "game/buildings/start_buildings.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/log.h"

namespace Game {

KQ_OBJECT_CLASS(BuildPlaceEditor, BuildPlace);

namespace {

constexpr const char* kGroundPicture = "data\\images\\objects\\buildings\\buildingplace\\ground";
constexpr const char* kStonePicture = "data\\images\\objects\\buildings\\buildingplace\\stone";
constexpr const char* kSnowPicture = "data\\images\\objects\\buildings\\buildingplace\\snow";
constexpr const char* kSignPicture = "data\\images\\objects\\buildings\\buildingplace\\table";
constexpr float kPressGlowDone = 10.0f;  // timeSincePress that ends the screen's press glow
constexpr uint8_t kWhite = 255;

// The value of a record that leaves a lot free without a word: none named (0), or the first past
// the buildings (27).
constexpr int32_t kNoBuilding = 0;
constexpr int32_t kPastBuildings = 27;

// The screen given, else the game's current one (null without either).
GameScreen* ScreenOr(const Handle<GameScreen>& screen) {
  if (screen) return screen.Get();
  return CurrentScreen();
}

}  // namespace

BuildPlace::BuildPlace(BuildPlaceEditor* lotTemplate, GameObjectEditor* placementRecord) {
  Init(lotTemplate, placementRecord);
}

void BuildPlace::Init(BuildPlaceEditor* lotTemplate, GameObjectEditor* placementRecord) {
  placement = placementRecord;
  objectTemplate = lotTemplate;
  if (placement) placement->objectTemplate = lotTemplate;
  demolishable = 0;
  groundPicture = Animation::MakeFromCString(kGroundPicture);
  snowPicture = Animation::MakeFromCString(kSnowPicture);
  stonePicture = Animation::MakeFromCString(kStonePicture);
  sign = Create<AnimationObject>(String(kSignPicture));
  // Made before the start building, so that a missing picture leaves no building behind.
  arrow = ArrowIcon::Create();
  settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.OtherSettings.BuildPlace);
  free = 1;
  buildingBroken = 0;
  // Needs the ground picture and the sign made above: it takes the lot's size from the one and
  // moves the other.
  ApplyPlacement();
  // The start building keeps a handle to the lot and reads the lot's record through it at once:
  // the lot answers through its slot before its construction ends.
  if (selfIndex) HandleTable::BindObject(selfIndex, this);
  PutStartBuilding();
  layer = kLotLayer;
  if (selectionMarker) selectionMarker->showOnHover = 1;
  fade = 1.0f;
  signAlpha = 1.0f;
  available = signWanted = 1;
  ResetDecorationFactor();
}

void BuildPlace::SetDecorationFactor(float factor) { decorationFactor = std::clamp(factor, 0.0f, 1.0f); }

void BuildPlace::ResetDecorationFactor() {
  decorationFactor = MetadataNative::gMetadata->Level.ChristmasDecorations ? 1.0f : 0.0f;
}

void BuildPlace::PutStartBuilding() {
  const int32_t value = placement ? placement->Building : kNoBuilding;
  // Values 1 to 26 go on. A lot without a record has the value 0, so placement is not null below
  // this line.
  if (value <= kNoBuilding || value >= kPastBuildings) return;
  const StartBuildingCreator creator = FindStartBuilding(value);
  if (!creator) {
    kqLog("buildings", "the lot at (%d, %d) names building %d, which no building class makes yet; it starts free",
          placement->X, placement->Y, value);
    return;
  }
  Handle<BuildingObject> building = creator(*this, value);
  if (!building) return;
  // Marked before PutBuilding, which copies the building's broken flag to the lot.
  if (IsBrokenStartValue(value)) building->MarkBroken();
  // Counts as finished from the start: no construction is ordered and builtHook is not bound here.
  building->buildProgress = 1.0f;
  PutBuilding(building);
  if (building->Class() == BuildingClass::House) building->generationTimer += placement->deltarefreshtime;
  building->snowFade = 1.0f;
}

// ---- The screen.

void BuildPlace::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  GameScreen* on = ScreenOr(screen);
  if (!on) return;
  // Arrow and sign are screen objects of their own, so the lot adds them here and takes them off
  // in DetachFromScreen.
  on->AddObject(arrow);
  on->AddObject(sign);
}

void BuildPlace::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(screen);
  GameScreen* on = ScreenOr(screen);
  if (!on) return;
  on->RemoveObject(arrow);
  on->RemoveObject(sign);
}

void BuildPlace::ReleaseReferences() {
  MapObject::ReleaseReferences();
  builtListener = MethodCallback();
}

void BuildPlace::ApplyPlacement() {
  if (placement) {
    SetPosition({static_cast<float>(placement->X), static_cast<float>(placement->Y)});
    if (sign) sign->SetPosition({x, y});
  }
  // The size comes from the ground picture even when Picture chooses snow or stone, so it does not
  // depend on the surface.
  const SpriteAnimation* picture = groundPicture ? groundPicture->spriteAnimation.Get() : nullptr;
  if (!picture) return;
  width = picture->boxWidth;
  height = picture->boxHeight;
}

Point BuildPlace::ArrowPoint() const {
  const IntPoint offset = settings ? settings->record->ArrowOffset : IntPoint{};
  const Point at = placement ? Point{static_cast<float>(placement->X), static_cast<float>(placement->Y)} : Point{x, y};
  return {at.x + static_cast<float>(offset.x), at.y + static_cast<float>(offset.y)};
}

// ---- Input.

bool BuildPlace::Reachable() const { return reachable != 0; }

void BuildPlace::OnPress(const Point& /*p*/, int32_t /*button*/) {
  if (!free) return;  // the building on it takes the presses
  HudServices* hud = nullptr;
  if (Level* level = Level::Played()) hud = level->Hud();
  // Without a HUD a reachable lot takes the other branch too and gets the refusal of SendWorkers.
  if (Reachable() && hud) {
    hud->OpenShop(Handle<GameObject>::FromIndexCounted(selfIndex));
  } else {
    SendWorkers();
  }
  // Hidden after either answer; SetHighlighted shows it again once the lot turns from unavailable
  // to available.
  arrow->Active = 0;
  arrow->Alpha = 0.0f;
}

// Answers a press with a refusal, an icon and a sound; an unreachable lot also gets the route and
// a voice line.
void BuildPlace::SendWorkers() {
  HideHintPanels();
  // A negative value and 1 both pass, as no job is running then; 0, which PlaceBuilding sets, and
  // 0.4 return here.
  if (workProgress >= 0.0f && workProgress != 1.0f) return;  // a job runs on the lot
  if (noIcon) noIcon->Show(0.0f);
  timeSincePress = kPressGlowDone;
  if (wrongClickSound) wrongClickSound->PlayAt(Point{x, y}, false);
  if (Reachable()) return;
  ShowRoute();
  PlayVoiceOnce(workerVoice, "worker_no_path");
}

// ---- Buildings.

bool BuildPlace::PlaceBuilding(Handle<BuildingObject> building) {
  // A lot takes one building: a second would leave the first standing on a lot that forgot it.
  if (!free || !building || !building->objectInfo) return false;
  // Cost and people are checked before anything is changed, so a refusal leaves lot and building
  // as they were.
  LevelServices* level = CurrentLevel().services;
  if (!level || !level->CanAfford(building->objectInfo, CostKind::Work) ||
      !level->HasEnoughPeople(*building->objectInfo, CostKind::Work)) {
    return false;
  }
  // The building is given its lot and its place in the level before construction is ordered, and
  // the hook is bound first so that a completion reported at once is heard.
  PutBuilding(building);
  building->builtHook = MethodCallback::Bind(selfIndex, &BuildPlace::OnBuildingBuilt);
  building->OrderConstruction();
  workProgress = 0.0f;
  return true;
}

void BuildPlace::PutBuilding(Handle<BuildingObject> building) {
  if (!building) return;
  building->buildPlace = Handle<MapObject>::FromIndexCounted(selfIndex);
  if (Level* level = Level::Played()) {
    level->AddObject(building);
    level->RegisterObject(building);
  }
  building->ApplyPlacement();
  free = 0;
  buildingBroken = building->broken;
  usable = 0;
  highlightsOnHover = 0;
  if (LevelMap* map = CurrentLevel().map) map->Refresh(1, 0);
}

void BuildPlace::OnBuildingBuilt(Handle<BuildingObject> building) {
  builtListener.Invoke(HandleView(building ? building->selfIndex : 0));
}

// Marks the lot taken without being handed a building; unlike PutBuilding it neither registers
// anything nor refreshes the map.
void BuildPlace::HoldStandingBuilding() {
  free = 0;
  buildingBroken = 0;
}

void BuildPlace::ReleaseBuilding() {
  // Update held the sign at alpha 0 while the lot was taken, so a wanted sign now fades in over
  // the next steps.
  free = 1;
  buildingBroken = 0;
}

// ---- Availability.

bool BuildPlace::SetHighlighted(bool isAvailable, bool hideSign) {
  // Compared before available is overwritten. The arrow depends on it, so repeated calls with true
  // do not bring back an arrow that a press hid.
  const bool changed = (available != 0) != isAvailable;
  available = isAvailable ? 1 : 0;
  if (!isAvailable) fade = kMinFade;
  if (changed && isAvailable && free && !arrow->Active) {
    arrow->ShowAt(ArrowPoint(), 0.0f);
    arrow->Alpha = 1.0f;
  }
  // On an available lot hideSign has no effect: the sign is wanted, and its alpha rises in Update.
  if (hideSign && !isAvailable) {
    signWanted = 0;
    signAlpha = 0.0f;
  } else {
    signWanted = 1;
  }
  return changed;
}

// ---- The step.

void BuildPlace::Update(float dt) {
  fade = std::clamp(fade + (available ? dt : -dt), kMinFade, 1.0f);
  if (free) {
    signAlpha = std::clamp(signAlpha + (signWanted ? kSignRate : -kSignRate) * dt, 0.0f, 1.0f);
  } else {
    signAlpha = 0.0f;
  }
  if (available) {
    if (selectionMarker) selectionMarker->state = Reachable() ? MarkerState::Available : MarkerState::Unavailable;
    arrow->SetPosition(ArrowPoint());
    MapObject::Update(dt);
    // Comes after the base step, so that a taken lot refuses input whatever that step set.
    if (!free) acceptsInput = highlightsOnHover = 0;  // the building takes the presses
  } else {
    acceptsInput = highlightsOnHover = 0;
  }
  if (placement) sign->SetPosition({static_cast<float>(placement->X), static_cast<float>(placement->Y)});
  // The cast cuts the fraction, so 0.5 gives 127; the clamp above keeps the product within 0 to
  // 255.
  sign->colour.a = static_cast<uint8_t>(signAlpha * 255.0f);
}

Animation& BuildPlace::Picture() const {
  // Snow wins when a record asks for both surfaces.
  if (placement && placement->snow) return *snowPicture;
  if (placement && placement->stone) return *stonePicture;
  return *groundPicture;
}

void BuildPlace::Draw(QuadBatcher& batcher) {
  if (!placement) return;
  const Color colour{kWhite, kWhite, kWhite, static_cast<uint8_t>(fade * 255.0f)};
  Picture().Draw(batcher, {static_cast<float>(placement->X), static_cast<float>(placement->Y)}, colour);
}

}  // namespace Game
