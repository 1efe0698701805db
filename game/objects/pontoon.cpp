/*
 * Draws a three-cell pontoon bridge whose cells bob while it is built stage by stage. Init takes
 * the variant's row of kLooks, loads the finished and unbuilt cell pictures, binds the record with
 * the cell offsets and gives each cell its own bob before BeginStages. After that Update advances
 * one shared phase on top of the base class's step, and Draw picks a list by `stageCounter` and
 * places its entries with CellPosition. ApplyPlacement measures the object's rectangle from the
 * same offsets.
 */
#include "game/objects/pontoon.h"

#include <algorithm>
#include <cmath>

#include "data/metadata/metadata.h"
#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(PontoonEditor, Pontoon);

namespace {

using MetadataNative::OtherSettings;
using PontoonRecord = MetadataNative::PontoonSettings OtherSettings::*;

ObjectEditor* PontoonStage(const String& name) { return GetOrCreateEditor<PontoonEditor>(name); }
constexpr StagedCrossing::Kind kPontoon{"Objects\\Pontoon_", GoalKind::Pontoon, "work_finish", &PontoonStage};

struct PontoonLook {
  int32_t variant;
  const char* folder;  // under data\images\objects\bridges\pontoon\ .
  const char* angle;   // names the dust placements
  uint8_t mirrored;
  PontoonRecord record;
};
// The dust names of -1 and -2 ("30", "30_r") are the ones the template files give them.
constexpr PontoonLook kLooks[] = {
    {1, "pontoon_30", "30", 0, &OtherSettings::PontoonSettings_30},
    {2, "pontoon_45", "45", 0, &OtherSettings::PontoonSettings_45},
    {3, "pontoon_60", "60", 0, &OtherSettings::PontoonSettings_60},
    {4, "pontoon_30", "120", 1, &OtherSettings::PontoonSettings_120},
    {5, "pontoon_45", "135", 1, &OtherSettings::PontoonSettings_135},
    {6, "pontoon_60", "150", 1, &OtherSettings::PontoonSettings_150},
    {-1, "pontoon_30", "30", 0, &OtherSettings::PontoonSettings_30_r},
    {-2, "pontoon_45", "30_r", 0, &OtherSettings::PontoonSettings_45_r},
    {-3, "pontoon_60", "60_r", 0, &OtherSettings::PontoonSettings_60_r},
    {-4, "pontoon_30", "120_r", 1, &OtherSettings::PontoonSettings_120_r},
    {-5, "pontoon_45", "135_r", 1, &OtherSettings::PontoonSettings_135_r},
    {-6, "pontoon_60", "150_r", 1, &OtherSettings::PontoonSettings_150_r},
};

// One picture of the drawing: of cell 1..3, the finished one or the unbuilt one, faded or not, and
// whether the red pointed-out pass draws it.
struct CellDraw {
  int8_t cell;
  uint8_t finished;
  uint8_t faded;
  uint8_t redPass;
};
// Entries are painted in order, later ones over earlier ones. In kPlainDraws[1] cell 1 is
// finished, cell 2's finished picture is drawn at `fade` over its solid unbuilt one, and the
// unbuilt cell 3 is drawn at `fade` too. At a fade of 1 these show the same cells as
// kPlainDraws[2] at a fade of 0, so one list leads into the next.
struct DrawList {
  int32_t count;
  CellDraw draws[4];
};
// By cells finished, plain and reversed.
constexpr DrawList kPlainDraws[4] = {
    {3, {{2, 0, 1, 0}, {1, 0, 0, 1}, {1, 1, 1, 0}}},
    {4, {{3, 0, 1, 0}, {2, 0, 0, 1}, {2, 1, 1, 0}, {1, 1, 0, 0}}},
    {4, {{3, 0, 0, 1}, {3, 1, 1, 0}, {2, 1, 0, 0}, {1, 1, 0, 0}}},
    {3, {{3, 1, 0, 1}, {2, 1, 0, 1}, {1, 1, 0, 1}}},
};
// Finished cells run from 1 up to 3 here and from 3 down to 1 in the plain lists, so the opposite
// end lies on top where cells overlap. In both tables the red pass takes the unbuilt cell being
// replaced, or all three once finished.
constexpr DrawList kReversedDraws[4] = {
    {3, {{1, 0, 0, 1}, {2, 0, 1, 0}, {1, 1, 1, 0}}},
    {4, {{2, 0, 0, 1}, {3, 0, 1, 0}, {1, 1, 0, 0}, {2, 1, 1, 0}}},
    {4, {{3, 0, 0, 1}, {1, 1, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}}},
    {3, {{1, 1, 0, 1}, {2, 1, 0, 1}, {3, 1, 0, 1}}},
};

// The smallest rectangle that holds both.
Rect UnionOf(const Rect& a, const Rect& b) {
  const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  return {left, top, std::max(a.x + a.width, b.x + b.width) - left, std::max(a.y + a.height, b.y + b.height) - top};
}

}  // namespace

Pontoon::Pontoon(PontoonEditor* pontoonTemplate)
    : StagedCrossing(pontoonTemplate, kPontoon, ObjectKind::Pontoon, "pontoon info") {
  Init(pontoonTemplate);
}

void Pontoon::Init(PontoonEditor* pontoonTemplate) {
  const PontoonLook& look = VariantRow(kLooks, pontoonTemplate ? pontoonTemplate->variant : 0, "Pontoon");
  // Variant -4, for instance, loads "cell" and "cell_reversed" from pontoon_30, both mirrored, and
  // uses the record PontoonSettings_120_r.
  reversed = look.variant < 0 ? 1 : 0;
  const String folder = String("data\\images\\objects\\bridges\\pontoon\\") + look.folder;
  cellPicture = Animation::CreateWithFlip(folder + "\\cell", look.mirrored);
  unbuiltPicture = Animation::CreateWithFlip(folder + (reversed ? "\\cell_reversed" : "\\cell_broken"), look.mirrored);
  // CellOffset reads this without a null check, so it must be set before the pontoon is placed or
  // drawn.
  settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.OtherSettings.*look.record);

  phase = RandomFloat(0.0f, kPi);
  for (int32_t i = 0; i < 3; ++i) {
    float offset = RandomFloat(-kPi / 3.0f, kPi / 3.0f);
    // As the game's cells have always bobbed: cell 2 adds cell 1's amplitude, cell 3 cell 2's offset.
    if (i == 1) offset += cellBob[0].amplitude;
    // The sums carry on: drawn offsets of 0.2, 0.3 and -0.1 with a first amplitude of 1.2 end as
    // 0.2, 1.5 and 1.4, so the cells must be filled in this order.
    if (i == 2) offset += cellBob[1].phaseOffset;
    cellBob[i] = {offset, RandomFloat(1.0f, 1.5f)};
  }
  BeginStages(look.angle);
}

// ---- The step and drawing.

void Pontoon::Update(float dt) {
  StagedCrossing::Update(dt);
  phase += kPhaseRate * dt;
}

Point Pontoon::CellOffset(int32_t cell) const {
  const MetadataNative::PontoonSettings& r = *settings->record;
  const MetadataNative::IntPoint& p = cell == 1 ? r.FirstOffset : cell == 2 ? r.SecondOffset : r.ThirdOffset;
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

Point Pontoon::CellPosition(int32_t cell) const {
  // Only the bob is swapped, the offset stays with the cell itself: cell 1 then takes cellBob[2]
  // and cell 3 takes cellBob[0].
  const int32_t pair = IsComplete() && cell != 2 ? 4 - cell : cell;  // complete: 1 and 3 swap
  const Bob& bob = cellBob[pair - 1];
  const Point offset = CellOffset(cell);
  const Point base = DrawPosition(*this);
  return {base.x + offset.x, base.y + offset.y + bob.amplitude * std::sin(phase + bob.phaseOffset)};
}

void Pontoon::ApplyPlacement() {
  const SpriteAnimation* cell = cellPicture ? cellPicture->spriteAnimation.Get() : nullptr;
  if (!cell) return;
  Rect box{};
  for (int32_t i = 1; i <= 3; ++i) {
    const Point o = CellOffset(i);
    const Rect r{o.x + cell->boxLeft, o.y + cell->boxTop, cell->boxWidth, cell->boxHeight};
    // The first cell starts the box, since a union with the empty Rect would pull in the origin.
    // The bob is left out, so the rectangle keeps still while the cells move.
    box = i == 1 ? r : UnionOf(box, r);
  }
  if (placement) {
    x = static_cast<float>(placement->X) + box.x;
    y = static_cast<float>(placement->Y) + box.y;
  }
  width = box.width;
  height = box.height;
}

void Pontoon::Draw(QuadBatcher& batcher) {
  // A counter below 0 uses the first list and one above kStages uses the list of kStages, so the
  // index stays within that range.
  const DrawList& list = (reversed ? kReversedDraws : kPlainDraws)[stageCounter < 0         ? 0
                                                                   : stageCounter > kStages ? kStages
                                                                                            : stageCounter];
  const bool redPass = IsRedPass(batcher);
  const Color white{255, 255, 255, 255};
  const Color faded{255, 255, 255, FractionAlpha(fade)};
  for (int32_t i = 0; i < list.count; ++i) {
    const CellDraw& d = list.draws[i];
    if (redPass && !d.redPass) continue;
    Animation* picture = (d.finished ? cellPicture : unbuiltPicture).Get();
    if (picture) picture->Draw(batcher, CellPosition(d.cell), d.faded ? faded : white);
  }
}

}  // namespace Game
