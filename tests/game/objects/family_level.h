#pragma once
// A level that places one of every kind of the sample's waves, trees, ferries, totems, chests,
// waymarks, wisps, wheat fields, statue fragments, time artefacts, the yeti with its two waypoints and
// cave, wall holes and their lake, pillars, the snake's altar and teeth, stone falls, the ship, the
// snowman and the super spiders with their nest: level -3's layout with these placements after it,
// over the full sample, from the sample's own templates. A test tree only, not a level of the
// campaign.

#include <string>

#include "tests/game/objects/objects_level.h"

namespace objects_test {

inline constexpr int32_t kFamilyLevel = -3;

inline std::string FamilyPlacements() {
  const auto at = [](const char* name, int32_t x, int32_t y, const std::string& more = {}, const std::string& inner = {}) {
    std::string element = "<editor name=\"" + std::string(name) + "\" type=\"3\" x=\"" + std::to_string(x) +
                          "\" y=\"" + std::to_string(y) + "\"" + more;
    return inner.empty() ? element + "/>" : element + ">" + inner + "</editor>";
  };
  return at("Obejcts\\Wave", 600, 90, " rotation=\"-1,57\" delay=\"2\"") + at("Objects\\Trees\\Oak", 560, 300) +
         at("Objects\\ShuttleStation", 520, 560, " order=\"1\"") +
         at("Objects\\Totem\\water_totem", 900, 180, " order=\"1\" range=\"100\"") +
         at("Objects\\Chests\\TreasureChestNormal", 640, 420, {},
            "<TreasureList Treasure=\"0\"/><TreasureList Treasure=\"4\"/>") +
         at("Objects\\waymark_0", 330, 520) + at("Objects\\Particles\\Decoration\\Wisps", 700, 200) +
         at("Objects\\WheatField\\field_0", 760, 560) + at("Objects\\QuestItems\\StatueFragments\\Head", 170, 560) +
         at("Objects\\TimeArtefact\\Flowers_red", 300, 620) + at("Objects\\Yeti", 810, 475) +
         at("Objects\\YetiWaypoint", 830, 455, " order=\"1\"") +
         at("Objects\\YetiWaypoint", 860, 500, " order=\"2\"") + at("Objects\\YetiCave", 905, 385) +
         at("Objects\\WallHole_0", 420, 200) + at("Objects\\WallHoleLake_0", 420, 130, " order=\"1\"") +
         at("Objects\\StonePillar_0", 250, 660) + at("Objects\\SnakeAltar\\altar", 820, 290) +
         at("Objects\\SnakeAltar\\teeth", 760, 660) + at("Objects\\StoneFall_0", 560, 405) +
         at("Objects\\ship", 470, 700, " order=\"1\"") + at("Objects\\snowman", 900, 600) +
         at("Objects\\super_spider_ne", 450, 540, " order=\"1\"") +
         at("Objects\\super_spider_nest", 150, 460, " order=\"1\"");
}

// The family level's layout file, whole.
inline std::string FamilyLayout() { return LayoutWithPlacements(FamilyPlacements()); }

// The full sample with the family level in level -3's place.
inline game_test::SampleTree FamilySample() { return SampleWithPlacements(FamilyPlacements()); }

}  // namespace objects_test
