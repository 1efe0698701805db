#pragma once
// Game::SharedPictures: pictures that every object of a kind draws alike and never steps (the
// selection ring's colours, a progress bar's pieces), made once and shared by every object that
// holds the set, so that a level of thousands of objects spends a handle on each picture once, not
// once per object. The set lives while an object holds it; the next one to ask after that makes it
// anew. An unknown name throws GameError, as Animation::Make does.
//
//   rings = SharedPictures::Get({"data\\images\\objects\\select\\blue", "...\\red"});
//   blue = rings->pictures[0];   // a counted copy: the same player for every ring
//
// Main thread only.

#include <initializer_list>
#include <string>

#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

class SharedPictures final : public BaseClass {
 public:
  SharedPictures() = default;
  ~SharedPictures() override;
  SharedPictures(const SharedPictures&) = delete;
  SharedPictures& operator=(const SharedPictures&) = delete;

  // The set of these pictures, in this order: the one held now, else a new one.
  static Handle<SharedPictures> Get(std::initializer_list<String> names);

  Array<Handle<Animation>> pictures{};

 private:
  std::string key_;  // the names, one a line; empty until the set is complete
};

}  // namespace Game
