#pragma once
// Game::ObjectEditor: the object template of one kind of object ("Objects\Trees\Oak"), shared by
// every object made from it on every level for the whole run.
//
// It holds the picture's path (set by the object catalogue), the hot spot and touch rectangle the
// object's hit tests and draw order read, the selection marker's place, the map cells the object
// blocks in each of its states and the points where workers stand to work on it. Its class says
// what kind of object it makes: the plain class (type id 2) makes a plain animation, the 136
// classes of editor_classes.h derive from it and differ only in their id, the number of
// blocked-point lists and the reachability flag.
//
// Loading ("editor" element of a template file):
//   attributes  "hotspotx" "hotspoty" "touchx" "touchy" "touchwidth" "touchheight" "depth"
//               "selectionsize" (floats), "selectionx" "selectiony" (integers), "selectionoverlap"
//               "lock" (truth values); other attributes are ignored, a repeated one overwrites
//   "used"      x, y (0 when absent) into blocked list "index"; an index outside the template's
//               lists drops the point; without "index" the previous "used" element's index, 0 for
//               the first
//   "workerpoint", "enterpoint"
//               x, y (0 when absent), "orientation" (4 when absent); "index" must be an integer
//               and is ignored
//   other elements are skipped unread.
// Saving writes every attribute above and one element per point (editors_xml_writer.h); name,
// resourceName, variant, checksReachability and mapPlaceable are not part of the record's element.

#include <cstdint>

#include "data/metadata/metadata_types.h"
#include "game/templates/editor.h"
#include "runtime/array.h"
#include "runtime/string.h"

namespace Game {

using IntPoint = ::MetadataNative::IntPoint;

// A worker or enter point, relative to the object's position, with the facing (0 to 7, as the
// walking directions) a worker takes there.
struct OrientedPoint {
  int32_t x = 0;
  int32_t y = 0;
  int32_t orientation = 4;
  friend bool operator==(const OrientedPoint&, const OrientedPoint&) = default;
};

class ObjectEditor : public Editor {
 public:
  int32_t GetTypeId() const override;  // 2
  void Load(EditorsXmlReader& reader) override;
  void Save(XmlBinWriter& writer) const override;

  // Gives blockedPoints n empty lists (the per-class constructors: 1, 2 or 4).
  void SetBlockedListCount(int32_t n);

  String name{};          // the key in the registry, copied in when the registry adds the template
  String resourceName{};  // picture, animation or particle effect; the object catalogue sets it
  float TouchX{};         // touch rectangle relative to the object's position; used for hit tests
  float TouchY{};         // only when width and height are both above 0
  float TouchWidth{};
  float TouchHeight{};
  int32_t variant{};                // the form number (picture, angle, colour, season); catalogue
  uint8_t checksReachability{};     // objects register for the level map's reachability pass
  uint8_t mapPlaceable{};           // the world map's layout takes its objects (attractions, placed effects)
  FixedArray<Array<IntPoint>> blockedPoints{};  // one list per object state; cells relative to its position
  Array<OrientedPoint> workerPoints{};
  Array<OrientedPoint> enterPoints{};  // where workers go to work on the object; a building's door first
  float Depth{};                       // draw-order offset of every object of the template
  float HotSpotX = 0.5f;               // fractions of the object's width and height
  float HotSpotY = 0.5f;
  int32_t SelectionX{};  // the selection marker's centre, from the object's centre
  int32_t SelectionY{};
  bool SelectionOverlap{};  // the marker is drawn in front of the object, else behind it
  bool Lock{};              // hit tests skip the objects: never hovered, never pressed
  float SelectionSize = 1.0f;
};

}  // namespace Game
