#pragma once
// What the level's cover passes (level_cover.cpp) ask of the objects they weigh beyond their kind
// (the template's type id) and their rectangle. Declared here, implemented by the lots and the
// level objects above the level, found by dynamic_cast; an object of a target kind without its
// interface is skipped, one of a covering kind without CoverSource covers whenever it overlaps.
//
// They carry no data. Main thread only.

namespace Game {

// A covering object whose cover can lapse while it stays on the screen: a tree covers only while
// it regrows, the swamps druid while it is not fading out, the super spider nest until it has been
// cleared.
class CoverSource {
 public:
  virtual bool CoversNow() const = 0;

 protected:
  ~CoverSource() = default;
};

// A building lot, as the lot pass sees it.
class CoveredLot {
 public:
  // Free, or holding a broken building: the pass weighs it.
  virtual bool IsOpenLot() const = 0;
  // The pass's verdict: available (nothing covers it) and whether its sign goes at once; whether
  // availability changed.
  virtual bool SetHighlighted(bool available, bool hideSign) = 0;

 protected:
  ~CoveredLot() = default;
};

// A road pit or puddle (a road obstacle) or a clump of quest flowers: free while nothing covers it.
class CoveredObstacle {
 public:
  virtual bool IsUncovered() const = 0;
  // Stores the verdict; a covered object dims to half at once.
  virtual void SetUncovered(bool uncovered) = 0;

 protected:
  ~CoveredObstacle() = default;
};

}  // namespace Game
