#pragma once
// Game::Metadata views: how game code reads the metadata records (metadata_records.h).
//
// A view is an object of the handle table that points at one record; views never change records
// and never own them. Values are read straight from the record:
//   Handle<Game::Metadata::Level> level = Game::Metadata::MakeView(MetadataNative::gMetadata->Level);
//   if (level->record->ChristmasDecorations) ...
// Sub-records and list items whose kinds have views are served as views of their own, each built on
// first use and kept by the view:
//   level->GetWeather()->GetRain()->record->Power
//   for (int32_t i = 0; i < level->CountTutorial(); ++i) level->GetTutorial(i)->record->Text
// Item i of a list outside the list throws GameError. A list whose items have no views is read from
// the record (level->GetLevelMap()->record->Splines.At(i)); a value list is served by value
// (decorLight->GetLightList(i)).
//
// Every kind marked VIEW in metadata_records.def has its view, Game::Metadata::<Kind>. The views of
// the Level record's parts belong to the level's objects and must go with them: the next level's
// file replaces the items of the Level record's lists.

#include <cstdint>
#include <type_traits>

#include "data/metadata/metadata_records.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

namespace Game {
class Animation;
}

namespace Game::Metadata {

// The view of record kind R. Only the kinds marked VIEW are named below and made by MakeView.
template <class R>
class View;

#define KQ_KIND(kqKind, kqView) \
  template <>                   \
  class View<::MetadataNative::kqKind>;
#include "data/metadata/metadata_records.def"

// Whether game code reads kind R through a view (VIEW in the table).
template <class R>
inline constexpr bool kHasView = false;
#define KQ_HAS_VIEW_VIEW(kqKind) \
  template <>                    \
  inline constexpr bool kHasView<::MetadataNative::kqKind> = true;
#define KQ_HAS_VIEW_NO_VIEW(kqKind)
#define KQ_KIND(kqKind, kqView) KQ_HAS_VIEW_##kqView(kqKind)
#include "data/metadata/metadata_records.def"
#undef KQ_HAS_VIEW_VIEW
#undef KQ_HAS_VIEW_NO_VIEW

// What a view keeps for a sub-record or a list of kind R: a view handle or a list of them for kinds
// with views, nothing otherwise.
struct NoView {};
template <class R>
using SubView = std::conditional_t<kHasView<R>, Handle<View<R>>, NoView>;
template <class R>
using SubViews = std::conditional_t<kHasView<R>, SubViewList<View<R>>, NoView>;

// How a light view gets the Game::Animation it serves: the animation player (presentation layer)
// installs these. `create` makes the animation of an animation record; `follow` lets an existing
// animation catch up with its record (it compares the record's stamp). Without them a light serves
// an empty handle.
struct AnimationFollower {
  Handle<::Game::Animation> (*create)(const ::MetadataNative::Animation& record) = nullptr;
  void (*follow)(const Handle<::Game::Animation>& animation, const ::MetadataNative::Animation& record) = nullptr;
};
extern AnimationFollower gAnimationFollower;

// A light's animation: made on the first request, brought up to date with the record on later ones.
Handle<::Game::Animation> FollowAnimation(Handle<::Game::Animation>& slot, const ::MetadataNative::Animation& source);

template <class R>
class RecordView : public BaseClass {
 public:
  explicit RecordView(const R* source) : record(source) {}

  const R* record;

 protected:
  template <class S>
  static Handle<View<S>> Serve(Handle<View<S>>& slot, const S& source) {
    if (!slot) slot = Create<View<S>>(&source);
    return slot;
  }
  template <class S>
  static Handle<View<S>> ServeItem(SubViewList<View<S>>& views, const ::MetadataNative::List<S>& source, int32_t i) {
    // A list read again has a new stamp (and maybe a new count): its item views are built anew.
    if (views.views.Count() != source.Count()) views.valid = false;
    views.Sync(source.Count(), static_cast<int32_t>(source.node.stamp));
    Handle<View<S>>& slot = views.views.At(i);
    if (!slot) slot = Create<View<S>>(&source.At(i));
    return slot;
  }
};

#define KQ_KIND(kqKind, kqView)                                                                 \
  template <>                                                                                   \
  class View<::MetadataNative::kqKind> final : public RecordView<::MetadataNative::kqKind> {  \
   public:                                                                                      \
    using RecordView::RecordView;
#define KQ_RECORD(kqField, kqKind)                                         \
  template <class S = ::MetadataNative::kqKind>                            \
    requires kHasView<S>                                                   \
  Handle<View<S>> Get##kqField() {                                         \
    return Serve<S>(kqField##_, record->kqField);                          \
  }                                                                        \
                                                                           \
 private:                                                                  \
  SubView<::MetadataNative::kqKind> kqField##_{};                          \
                                                                           \
 public:
#define KQ_LIST(kqField, kqKind)                                           \
  int32_t Count##kqField() const { return record->kqField.Count(); }       \
  template <class S = ::MetadataNative::kqKind>                            \
    requires kHasView<S>                                                   \
  Handle<View<S>> Get##kqField(int32_t i) {                                \
    return ServeItem<S>(kqField##_, record->kqField, i);                   \
  }                                                                        \
                                                                           \
 private:                                                                  \
  SubViews<::MetadataNative::kqKind> kqField##_{};                         \
                                                                           \
 public:
#define KQ_VALUES(kqField, kqType)                                                       \
  int32_t Count##kqField() const { return record->kqField.Count(); }                     \
  ::MetadataNative::FieldType::kqType Get##kqField(int32_t i) const { return record->kqField.At(i); }
#define KQ_ANIMATED(kqField)                                                      \
  Handle<::Game::Animation> Get##kqField() { return FollowAnimation(kqField##_, record->kqField); } \
                                                                                  \
 private:                                                                         \
  Handle<::Game::Animation> kqField##_{};                                         \
                                                                                  \
 public:
#define KQ_END_KIND \
  }                 \
  ;
#include "data/metadata/metadata_records.def"

// The view classes by their kinds' names: Game::Metadata::Bridge, Game::Metadata::Level, ...
#define KQ_ALIAS_VIEW(kqKind) using kqKind = View<::MetadataNative::kqKind>;
#define KQ_ALIAS_NO_VIEW(kqKind)
#define KQ_KIND(kqKind, kqView) KQ_ALIAS_##kqView(kqKind)
#include "data/metadata/metadata_records.def"
#undef KQ_ALIAS_VIEW
#undef KQ_ALIAS_NO_VIEW

// A new view of a record.
template <class R>
  requires kHasView<R>
Handle<View<R>> MakeView(const R& record) {
  return Create<View<R>>(&record);
}

}  // namespace Game::Metadata
