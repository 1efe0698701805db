#pragma once
// The level's stock: Game::ValueObject, the counter that holds and shows one resource, and the
// names of the resources.
//
// The stock has no store of its own: the HUD's five counters are the stock (food, wood, stone,
// silver and people). A counter's amount is the target of its eased `change`, truncated toward
// zero, plus its `baseAmount`; every test and change of the stock uses that amount, never the
// number being shown. The HUD sets the duration of `change` to 0, so that the number jumps to a
// new amount at once. A counter with a total (the people: all workers) shows the free ones over
// the total, "3 / 5"; the total may ease.
//
//   Handle<Game::ValueObject> wood = Create<Game::ValueObject>(level, 0, DefaultFont(), "Level\\GUI\\WoodValue", 103);
//   wood->change.AnimateTo(wood->change.target + 4.0f);   // four more
//   wood->Update(dt);   // by its owner each step: the text follows when the shown number changes
//
// The counter draws nothing itself: its Game::TextObject, which it puts on the screen it was made
// for, shows the number in black where the font template places it. The counter is not on the
// screen; its owner steps it. Letting the counter go does not take the text off the screen.
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/gui/text_object.h"
#include "presentation/bitmap_font.h"
#include "runtime/curves.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {

class GameScreen;

// The level's resources, in the column order of the settings tables.
enum class ResourceKind : int32_t { Wood = 0, Stone = 1, Silver = 2, Food = 3, People = 4 };
inline constexpr int32_t kResourceKindCount = 5;

class ValueObject : public GameObject {
 public:
  // A counter without a total (Init) and one with a total (InitWithTotal).
  ValueObject(Handle<GameScreen> screen, int32_t amount, ResourceRef<BitmapFont> font, const String& templateName,
              int32_t textLayer);
  ValueObject(Handle<GameScreen> screen, int32_t amount, int32_t totalAmount, ResourceRef<BitmapFont> font,
              const String& templateName, int32_t textLayer);
  ~ValueObject() override = default;

  // The construction steps: both animations at rest (1 s, sine ease-out), the amount in
  // baseAmount, the text made, black, shown and put on the screen.
  void Init(Handle<GameScreen> screen, int32_t amount, ResourceRef<BitmapFont> font, const String& templateName,
            int32_t textLayer);
  void InitWithTotal(Handle<GameScreen> screen, int32_t amount, int32_t totalAmount, ResourceRef<BitmapFont> font,
                     const String& templateName, int32_t textLayer);

  // The amount (see the header comment).
  int32_t Amount() const;
  // The text: the amount in decimal ("-4"); the free ones over the total ("3 / 5").
  void ShowAmount(int32_t amount);
  void ShowFreeOfTotal(int32_t amount, int32_t totalAmount);
  // Advances both animations; the text is rebuilt only when the shown number changed or the
  // total moves.
  void Update(float dt) override;

  // Fields, in order.
  Handle<TextObject> text{};
  int32_t shownAmount{};  // the amount last written into the text
  int32_t baseAmount{};   // the part of the amount outside `change`
  AnimatedValue total{};  // below 0: no total
  AnimatedValue change{};

 private:
  void MakeText(ResourceRef<BitmapFont> font, const String& templateName, int32_t textLayer);
};

}  // namespace Game
