#pragma once
// Game::ObjectShopInfo: the record behind one card of the shop. It ties the card
// (Game::ShopButton) to its building's row of the objects sheet and holds what the card shows, as
// four rows of Game::TextInfo pieces that the card draws at its own origin:
//   row 0, the title: the info key's text in capitals (y 7);
//   row 1, the picture: "data\images\objects\buildings\<name>\shop" (y 30);
//   row 2, the cost (y 200): label, people icon and amount, food, wood, stone, silver (11 pieces);
//   row 3, the profit (y 230): label, food, wood, stone, silver (9 pieces).
// The amounts sit at the fixed indices 2, 4, 6, 8 (and 10 in the cost row), each right after its
// icon; the dialog addresses them by these indices, so the rows keep exactly this order.
//
// The card's pointer enter and leave reach the record's relays, which call the dialog's handlers
// with the record (never the card): the dialog always learns which record is hovered.

#include <cstdint>

#include "game/gui/control.h"
#include "game/gui/text_info.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "runtime/string.h"

namespace Game {

class ObjectInfo;
class ShopButton;

// The big resource pictures of the shop's cards and problem bars.
inline constexpr const char* kPeoplesBigIcon = "data\\images\\gui\\resource_icons\\peoples_big";
inline constexpr const char* kFoodBigIcon = "data\\images\\gui\\resource_icons\\food_big";
inline constexpr const char* kWoodBigIcon = "data\\images\\gui\\resource_icons\\wood_big";
inline constexpr const char* kStoneBigIcon = "data\\images\\gui\\resource_icons\\stone_big";
inline constexpr const char* kSilverBigIcon = "data\\images\\gui\\resource_icons\\silver_big";
inline constexpr const char* kShopFont = "Data\\Fonts\\condara18bold.font";
inline constexpr Color kShopGrey{93, 93, 92, 255};
inline constexpr Color kShopRed{255, 0, 0, 255};

// The shop's pieces: a big resource picture in white (the panels' small icons are
// TextInfo::MakeSilverIcon and MakePeoplesIcon), and an amount, "0" in the shop's font, grey.
Handle<TextInfo> MakeShopIcon(const char* picture, Point position);
Handle<TextInfo> MakeShopNumber(Point position);
// A text of the shop's font at a position, in a colour.
Handle<TextInfo> MakeShopText(std::u16string_view text, Point position, Color colour);

// Lays a row out on a card `cardWidth` wide: its shown pieces side by side in order, each taking
// its left margin, its width and its right margin, the whole centred on the card and every x
// rounded to whole pixels (halves down). Hidden pieces take no room. The x is set at once.
void LayOutShopRow(Array<Handle<TextInfo>>& row, float cardWidth);

class ObjectShopInfo final : public BaseClass {
 public:
  static constexpr int32_t kTitleRow = 0;
  static constexpr int32_t kPictureRow = 1;
  static constexpr int32_t kCostRow = 2;
  static constexpr int32_t kProfitRow = 3;
  static constexpr int32_t kCostPieces = 11;
  static constexpr int32_t kProfitPieces = 9;
  // The amounts' indices: people (cost row only), then food, wood, stone, silver.
  static constexpr int32_t kCostPeople = 2;
  static constexpr int32_t kCostFood = 4;
  static constexpr int32_t kCostWood = 6;
  static constexpr int32_t kCostStone = 8;
  static constexpr int32_t kCostSilver = 10;
  static constexpr int32_t kProfitFood = 2;
  static constexpr int32_t kProfitWood = 4;
  static constexpr int32_t kProfitStone = 6;
  static constexpr int32_t kProfitSilver = 8;

  // Four rows of 1, 1, 11 and 9 empty pieces; the relays bound to the record.
  ObjectShopInfo();
  ~ObjectShopInfo() override = default;

  static Handle<ObjectShopInfo> Create() { return ::Create<ObjectShopInfo>(); }

  // The relays of the card's enter and leave: the dialog's handler with this record.
  void OnButtonEnter(Handle<Control> button);
  void OnButtonLeave(Handle<Control> button);

  const ObjectInfo* objectInfo{};  // the building's row; not owned
  Array<Array<Handle<TextInfo>>> rows{};
  String picturePath{};
  String infoKey{};
  Handle<ShopButton> card{};
  MethodCallback enterHandler{};  // the dialog's OnItemEnter
  MethodCallback leaveHandler{};  // the dialog's OnItemLeave
  MethodCallback clickHandler{};  // the dialog's buy operation of this building
  MethodCallback enterRelay{};    // OnButtonEnter of this record
  MethodCallback leaveRelay{};    // OnButtonLeave of this record

 private:
  void Init();
};

}  // namespace Game
