/*
 * Adds an outline and a sparkle to the base item's pick-up. Init takes both from the variant's
 * table row along with the picture, and the sparkle then follows the tool onto the screen, through
 * each step and off again. OnPicked ends the base's work first, then the sparkle, then counts the
 * goal.
 */
#include "game/objects/quest_tool.h"

#include <utility>

#include "game/app/game_screen.h"
#include "game/app/object_factory.h"
#include "game/objects/treasure_spark.h"
#include "game/objects/work_order.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(QuestToolEditor, QuestTool);

namespace {

// One row holds what differs between the tools; their goal is the same, so Init names it directly.
struct ToolLook {
  int32_t variant;
  const char* picture;
  const char* outline;
  const char* sparkleRecord;
  ObjectKind row;
  const char* info;
};
constexpr ToolLook kTools[] = {
    {0, "data\\images\\objects\\questitems\\tools\\pick", "data\\images\\objects\\questitems\\tools\\pick_empty",
     "Objects\\QuestItems\\Tools\\Pick\\Particles", ObjectKind::QuestPick, "quest pick info"},
    {1, "data\\images\\objects\\questitems\\tools\\spade", "data\\images\\objects\\questitems\\tools\\spade_empty",
     "Objects\\QuestItems\\Tools\\Spade\\Particles", ObjectKind::QuestSpade, "quest spade info"},
    {2, "data\\images\\objects\\questitems\\tools\\hammer", "data\\images\\objects\\questitems\\tools\\hammer_empty",
     "Objects\\QuestItems\\Tools\\Hammer\\Particles", ObjectKind::QuestHammer, "quest hammer info"},
};

}  // namespace

QuestTool::QuestTool(QuestToolEditor* toolTemplate) { Init(toolTemplate); }

void QuestTool::Init(QuestToolEditor* toolTemplate) {
  const ToolLook& look = VariantRow(kTools, toolTemplate ? toolTemplate->variant : 0, "QuestTool");
  picture = Animation::MakeFromCString(look.picture);
  emptyPicture = Animation::MakeFromCString(look.outline);
  sparkle = MakeTreasureSparkEffect(look.sparkleRecord);
  // Started first, so that the lead moves a running sparkle on.
  sparkle->Start(0.0f);
  // The lead is passed as a single step, so a draw of 2 puts the effect two seconds in.
  sparkle->Update(static_cast<float>(RandomInt(0, kSparkleLeadMax)));
  SetKind(look.row, look.info, GoalKind::FindTools);
}

void QuestTool::AttachToScreen(Handle<GameScreen> screen) {
  // Read before the handle is moved on, as the sparkle joins the same screen afterwards.
  GameScreen* on = screen.Get();
  QuestItem::AttachToScreen(std::move(screen));
  AttachCompanion(on, sparkle);
}

void QuestTool::DetachFromScreen(Handle<GameScreen> screen) {
  GameScreen* from = screen.Get();
  QuestItem::DetachFromScreen(std::move(screen));
  DetachCompanion(from, sparkle);
}

void QuestTool::Update(float dt) {
  QuestItem::Update(dt);
  KeepWithOwner(*sparkle, *this);
}

void QuestTool::Draw(QuadBatcher& batcher) {
  // The outline goes first and ignores the fade: half way through the pick-up the tool lies over
  // it at alpha 180, and at the end only the outline is left.
  DrawFaded(batcher, *this, emptyPicture.Get(), 255);
  QuestItem::Draw(batcher);
  sparkle->DrawItems(batcher);
}

void QuestTool::OnPicked(Handle<Task> step) {
  QuestItem::OnPicked(std::move(step));
  // Draw goes on drawing the effect after this, so particles already out can still be seen dying
  // away.
  sparkle->Stop();
  CountOnce();
}

}  // namespace Game
