#pragma once
// Game::MapPoint: one level's point on the world map (map.h), one per level slot, all 47 always
// there, locked ones too.
//
// Where it stands: the placement record "Map\Point" + the level number padded with zeros to two
// characters ("Map\Point-3", "Map\Point01" .. "Map\Point44") gives X and Y; its rectangle is the
// yellow picture's bounding box moved there. All points share the template "Map\Point" (type 23),
// whose touch rectangle, when it has one, is what the pointer must hit. A missing record or
// template is made empty by the registry, so such a point stands at (0, 0).
//
// What it shows, drawn at (X, Y) (pictures of "data\images\map\big_map_point\"; "_selected" is the
// form under the pointer):
// - locked: "red"; open: "yellow"; completed: "green"; a bonus level (41..44) that is not locked:
//   its golden "bonus" at (X - 7, Y - 10) instead;
// - "star" at (X, Y) over an ordinary level won with three stars (never over a bonus level);
// - the waving flag "data\images\Flag" over the selected point, at (X - 26, Y - 95), over a bonus
//   point at (X - 28, Y - 107); it fades in and out at 5 a second.
//
// Input. A press on an open point selects it (the map's SelectPoint, through the click callback),
// with "button_click" when it was not selected yet; a double click starts it as the start button
// does. A locked point takes no press.
//
// Pop-ups, while the pointer is over the point (they fade out once it leaves, and go when gone):
// - locked: one dark red line, "map level locked" (a bonus level of numeration 999: "map bonus
//   level locked 1" .. "4" by its slot 43 .. 46), 20 above the point;
// - open: "map level header" and the numeration shown to the player (a bonus level, numeration
//   999: "bonus level header"; a tutorial level, chapter 0, the header its briefing and its level
//   show: "tutorial" - "level index" and the numeration, so that it is not taken for chapter 1's
//   level of the same number), then the subtitle "briefing header subtitle level <n>"; a level
//   won also shows "map level points" with its best points, and its stars, a slot for each star
//   still to win. It stands 50 above the point and eases to new sizes as its rows change.
// A level that has no row in the levels sheet yet reads as an ordinary level whose numeration is
// its level number.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/gui/pop_up_window.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class MapPoint final : public GameObject {
 public:
  static constexpr int32_t kLayer = 3;
  static constexpr int32_t kBonusNumeration = 999;  // the levels sheet's mark of a bonus level

  // The point of a level (-3..-1, 1..44): its records, pictures and sound; open, not selected.
  // A missing picture throws GameError.
  explicit MapPoint(int32_t levelNumber);
  ~MapPoint() override = default;
  static Handle<MapPoint> Create(int32_t levelNumber) { return ::Create<MapPoint>(levelNumber); }

  // The placement record's name of a level: "Map\Point" + the level padded to two characters.
  static String RecordName(int32_t levelNumber);

  void OnPress(const Point& p, int32_t touchId) override;
  void OnDoubleClick(const Point& p) override;
  void OnMouseEnter() override { isHovered = 1; }
  void OnMouseLeave() override { isHovered = 0; }
  void Update(float dt) override;
  // Position: the record's X and Y plus the yellow picture's box corner; size: that box.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void ReleaseReferences() override;

  // The point's own picture now (by its state and the pointer), and where it is drawn.
  struct Face {
    Animation* picture;
    Point at;
  };
  Face CurrentFace() const;
  // The numeration the levels sheet shows for the level; the level number for a level without a
  // row.
  int32_t Numeration() const;

  // The pop-ups (see the header comment). A negative step makes the header pop-up and puts it in
  // place at once; a step eases it to its new rows.
  void ShowHeaderPopUp(float step);
  void FillHeaderPopUp();
  void RemoveHeaderPopUp();
  void ShowLockedPopUp();
  void RemoveLockedPopUp();

  Handle<Animation> yellow{};
  Handle<Animation> yellowHover{};
  Handle<Animation> green{};
  Handle<Animation> greenHover{};
  Handle<Animation> red{};
  Handle<Animation> redHover{};
  Handle<Animation> star{};
  Handle<Animation> flag{};
  Handle<PopUpWindow> headerPopUp{};
  int32_t stars{};        // 0..3, earned
  uint8_t available{};    // not locked
  uint8_t completed{};    // won at least once
  uint8_t selected{};     // the map's selected point
  int32_t level{};        // -3..-1, 1..44
  int32_t slot{};         // the level's slot (player.h)
  float flagAlpha{};      // 0..1
  MethodCallback clickCallback{};  // the map's SelectPoint, given this point
  ResourceRef<SoundEffect> clickSound{};  // "button_click"
  Handle<PopUpWindow> lockedPopUp{};
  uint8_t bonus{};  // a bonus level, 41..44
  Handle<Animation> bonusHover{};
  Handle<Animation> bonusPicture{};

 private:
  // The point's rating in the current player's current mode; -1 without a player.
  int32_t Rating() const;
};

}  // namespace Game
