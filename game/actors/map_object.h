#pragma once
// Game::MapObject: the base of every clickable object on a level (building places and buildings,
// trees and the other resource sources, road obstacles, bridges, quest items, scripted objects).
// It carries what they all share:
// - the row of costs and profits of the object's kind (objectInfo, set by the class) and the
//   flags that say whether its work can be ordered now (reachable, affordable, enoughPeople,
//   questPassed; recomputed by the per-step update);
// - the work state, workProgress: below 0 idle, 0 ordered (waiting for workers), between 0 and 1
//   running, 1 done; the classes move it, the base only back to idle through CancelWork;
// - its markers: the "yes" and "no" icons over it, the selection ring under it, a small progress
//   bar (hidden until the class shows it) and two point-out pulses; and its ten pop-ups, made on
//   first use;
// - the answer to a press (OnPress): nothing while the object is on its way out; idle and the
//   left button: OrderWork when the object is reachable, affordable, has enough people and its
//   quest passed, with the click sound when the work is ordered after it (an OrderWork may still
//   refuse, and explain), else SendWorkers (the refused click explains why; the
//   `usable` flag is the refused click's business, not the press's); ordered and the right
//   button: CancelWork, unless the withdrawal would give up a building the level keeps for an
//   open goal (RefuseWithdrawal); anything else nothing. A release while work is ordered, running
//   or done suppresses the ring's hover display.
//
//   class Bush final : public Game::MapObject {
//    public:
//     Bush() { objectInfo = &gGame->objectsInfo[ObjectKind::Bush]; infoKey = "bush info"; }
//     void OrderWork() override;   // ResetPanels, workProgress = 0, pay, queue the job
//   };
//
// Screen membership: joining a screen adds the two icons and the ring, in that order, to the
// game's current screen and makes one free place (0) per enter point of the template; leaving it
// closes the hints and takes the three off the current screen again.
//
// The per-step update (map_object_update.cpp), which every class's Update runs, as a rule first:
// - input: in the level's demolition mode the object takes the pointer (acceptsInput) and lights
//   up under it (highlightsOnHover) when it is demolishable, otherwise when it is interactive;
// - with an objectInfo, whether its work could be ordered now (affordable, enoughPeople, from the
//   level's stock and people): a building in demolition mode its demolition, a broken or
//   unfinished one its repair or construction (its own Work costs), the main building its
//   upgrade (nothing to check without one), a factory its collect, a house its collect while
//   produce waits in ownInfo, else its upgrade;
//   any other object its work (a druid job counts druids), in demolition mode its demolition;
// - the ring's colour: red unreachable or unusable, yellow quest not passed or unaffordable,
//   blue too few people, yellow a fully upgraded building with nothing to collect, else green;
//   red too for a building on a building place that is not highlighted; in demolition mode red,
//   yellow, blue or green by reach and use, cost and people only (red too for a building the
//   level keeps standing for an open goal); green whenever work is ordered,
//   running or done;
// - the pop-ups: hovering a reachable idle or done object opens the tooltip (the cost and profit
//   panel in demolition mode) unless a hint or a missing-resources panel of it is open; a
//   missing-resources panel closes once the stock pays; a closed pop-up is taken off the screen
//   once it has faded out, and "cant use that", "no path", "no workers" and "no quest passed" at
//   once when their reason has gone;
// - ringAlpha rises (work ordered, running or done) or falls at 3 per second; the "yes" icon goes
//   once the work has left the ordered state and its fade-in has ended, the "no" icon once no
//   panel explains it; both stand centred on the hot spot just in front of the object, the ring
//   just in front (SelectionOverlap) or behind;
// - the point-out pulses (PointOut): the white channel (highlight) and the red one (tint, drawn
//   red by the screen) each rise to 1 and fall to 0 twice, a third of a second each way, then
//   rest at -1; a channel runs only in steps in which the other is at 0 or below.
//
// Info panels (map_object_panels.cpp): framed pop-ups over the object, each made on first use,
// put on the game's current screen, and refreshed every step while open by the per-step update:
// - tooltip (hover, no time limit): the name (infoKey's text, green), a profit row and a cost row,
//   and the class's HintNote under them in black when it has one, with the object's progress bar
//   under them. A broken or unfinished building shows only its own
//   costs under "cost info"; one that can be collected (a house with produce waiting in ownInfo, a
//   factory whose CanCollect holds) what it yields (the produce, the factory's profits) over the
//   collect costs; another building its profits over its next upgrade's costs ("upgrade info"),
//   nothing at its last level, its bar at its generation progress; in demolition mode, and for any other
//   object, its profits and costs. Titles are chosen when it is built, amounts at every refresh;
//   a class whose FillResourcePanel leaves out rows or lines has those rows skipped.
// - costProfitPanel (demolition mode, no time limit): the name, the demolition profits and costs.
// - resourcesPanel, workResourcesPanel, upgradeCostsPanel (3 s): "no resources info" (dark red;
//   "no upgrade resources info" in red for the third) over what the stock still lacks of the
//   costs of the work asked for (the second: demolition, the third: the upgrade), only the
//   resources that are short, by how much.
// - noUpgradesPanel (3 s): the name and "no upgrades", as built.
// A row shows an amount only above 0, with its picture before it; the row closes up and stays
// centred. A new panel stands at its final place and size from its first step; later changes
// ease. No panel has a close button.
//
// Refused clicks (map_object_hints.cpp). SendWorkers closes the pop-ups, then says the first of:
// - not usable and no work under way: "cant use that" alone;
// - a druid job with work under way: nothing. Else the refusal (the "no" icon, "wrongclick" panned
//   at the object, the press glow ended) and: unreachable, the route from the nearest free
//   druid's hut (equal walks: the earlier hut; none free: from every hut with a druid) and
//   "druid_no_path"; unaffordable, the resources panel; too few druids, "no druids" (or "no druid
//   huts"), the people counter flashing alone and "no_worker";
// - a worker job: every route shown on the screen fades away; with work under way (or unusable)
//   nothing more. Else the "yes" icon goes, the refusal, and: in demolition mode a building the
//   level keeps standing for an open goal, "needed for goal"; unreachable, the route from the main
//   building and "worker_no_path"; a building on a building place that is not highlighted, "no
//   path"; quest not passed, "no quest passed"; unaffordable, the resources panel (in demolition
//   mode the work panel, over the demolition costs) while the short resources' counters flash,
//   their sources glow and the largest shortfall is spoken; too few people, "no workers" as above;
//   else, without an upgrade, "no upgrades".
// The costs named for a building are its repair's or construction's when broken or unfinished, its
// collect's when it has produce or a factory's output waiting, else its next upgrade's (none at its
// last level: the panel alone).
// A voice plays only when the last one of its slot has ended (PlayVoiceOnce). A hint already open
// is opened again, its 3 s not restarted.
//
// Making a map object loads "data\images\gui\icons\load", the icons "data\images\gui\yes" and
// "...\no", the small green bar's pictures and the eight selection rings; any missing one throws
// GameError. Sounds that cannot be loaded play nothing.

#include <array>
#include <cstdint>
#include <initializer_list>

#include "game/actors/object_selection.h"
#include "game/app/game_object.h"
#include "game/app/objects_info.h"
#include "game/app/shared_pictures.h"
#include "game/gui/info_icon.h"
#include "game/gui/pop_up_window.h"
#include "game/gui/progress_bar.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {

class GoalItem;
class LevelServices;

// A row of a panel: its lines, left to right.
using PanelRow = Array<Handle<TextInfo>>;

// The row operations the panels share with other pop-ups (the gate's and the waymark's tooltips,
// the tutorial's tips).
// Places the shown lines side by side from x = 0, each centred on the line y; hidden lines fade out
// where they are. A negative time, or a line that is invisible now, puts it in place at once (and a
// negative time shows it at once); else a shown line eases to its new place.
void LayOutPanelRow(PanelRow& row, float y, float time);
// Lays the first `count` rows out one under the other (LayOutPanelRow), at the panels' pitch: the
// first line's centre half the title's height down, each further row the title's height + 1 lower.
void StackPanelRows(PopUpWindow& popUp, int32_t count, float time);
// Shifts the shown lines, at once, so that they stand centred in the pop-up's inner width (its
// current width less twice its padding); on whole pixels once the width has settled.
void CenterControlsHorizontally(PanelRow& row, const PopUpWindow& popUp);
// Hides every line of the row.
void HideControls(PanelRow& row);
// Sizes and places the panel over the anchor, moved dy down (PopUpWindow::PlaceNear); a negative
// time settles a new panel at once (its frame jumps to its targets and one tiny step runs, while
// its pop-in and its lines' fade-in run as usual). Then centres the rows given that it has.
void PlacePanelNear(PopUpWindow& popUp, GameObject& anchor, float dy, float time, std::initializer_list<int32_t> rows);
// Above 0: the line at index shows the amount in decimal and it and the picture before it are
// shown; else it reads "0" and both are hidden. GameError for an index outside 1..count-1.
void SetPanelAmount(PanelRow& row, int32_t index, int32_t amount);

// Plays the named sound once, not positioned, unless the slot's last instance still plays; the new
// instance joins the ambient sound manager's tracked sounds and takes the slot. A sound that cannot
// be loaded plays nothing.
void PlayVoiceOnce(ResourceRef<SoundInstance>& slot, const char* name);

// Puts the "yes" or "no" icon so that the middle of its picture's box stands on the point (map
// objects put theirs on their hot spot; a tree on the middle of its rectangle).
void CentreIconOn(InfoIcon& icon, Point at);

// A point-out pulse kept as a value (-1 at rest), a rising flag and the count of pulses ended
// (PointOut's channels, the treasure key's glow). Start: from rest at 0, rising (a pulse that runs
// goes on); either way two pulses follow. Run: one step of `step` up to 1 and down to 0, two
// pulses, then back to rest at -1.
void StartPointOutPulse(float& value, uint8_t& rising, int32_t& count);
void RunPointOutPulse(float& value, uint8_t& rising, int32_t& count, float step);

class MapObject : public GameObject {
 public:
  MapObject() { Init(); }
  ~MapObject() override = default;

  // The defaults: input and hover highlight on, idle (workProgress -1), usable, interactive,
  // affordable and quest passed, not enough people yet; the icons, ring, bar, load picture and
  // sounds. The constructor calls it; classes set their own fields after it.
  void Init();

  // Adds yesIcon, noIcon and selectionMarker to the game's current screen, then one 0 in
  // enterPointTaken per enter point of the template (none without one).
  void AttachToScreen(Handle<GameScreen> screen) override;
  // Takes its pop-ups, the icons and the ring off the game's current screen (the pop-up members
  // empty).
  void DetachFromScreen(Handle<GameScreen> screen) override;
  // The touch id is the button: 0 left, -1 right (see the header comment).
  void OnPress(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;

  // The map object's own slots. OrderWork orders the object's work (an override calls ResetPanels,
  // sets workProgress to 0, pays and queues the job); the base orders nothing.
  virtual void OrderWork() {}
  // Withdraws ordered work: asks the druids' job queue when druids do the object's work, else the
  // workers', to withdraw the object's job (which gives the cost back); when there was one, the
  // object goes back to idle (ReturnToIdle). Otherwise nothing changes.
  virtual void CancelWork();
  // The refused click: shows why the work cannot be ordered; sends nobody (see "Refused clicks").
  virtual void SendWorkers();
  // A building whose ordered construction no worker has begun: withdrawing it gives the building up.
  bool WithdrawalGivesUp() const;
  // The refused right press on such a construction that the level keeps for an open goal: the "no"
  // icon, the wrong click and "needed for goal"; the order stays.
  void RefuseWithdrawal();
  // Shows the route the workers, or the nearest free druid, would take (see "Refused clicks").
  virtual void ShowRoute();
  // Two highlight pulses: white on channel 0, red on any other (the update runs them). A pulse of
  // the other channel running on any of the level map's blockers falls and stops; a pulse of this
  // channel already rising here goes on, with two more to follow.
  virtual void PointOut(int32_t channel);
  // Fills the tooltip's rows: the title row, a profit row under the profit title, a cost row under
  // the cost title (its people picture the druid's for a druid job) and an empty fourth row.
  virtual void FillResourcePanel(const WString& profitTitle, const WString& costTitle);
  // Builds (negative time) or refreshes the hover tooltip; see "Info panels" above.
  virtual void ShowHintPanel(float time);
  // What the object still needs before a press can order its work, told to the player in one line
  // (a stone asleep while its trees stand, a key that takes more chops); empty: nothing to tell.
  // The tooltip shows it under the costs, and ShowNoteHint for 3 s over the object.
  virtual WString HintNote() const { return WString(); }

  // Closes (clears Open of) every pop-up that exists.
  void HideHintPanels();
  // Before work is ordered: the hints close, the "no" icon goes at once and the "yes" icon shows.
  void ResetPanels();
  // Withdrawn work: the "yes" icon fades out, workProgress -1, every enter point free.
  void ReturnToIdle();

  // The per-step update (see the header comment).
  void Update(float dt) override;

  // The info panels (map_object_panels.cpp; see "Info panels" above). Each builds its pop-up when
  // time is -1, places and shows its lines at once for any negative time, and refreshes it with
  // easing for a step's time; without what it needs (objectInfo, upgradeInfo) it does nothing.
  void ShowCostProfitPanel(float time);
  void ShowResourcesPanel(float time);
  void ShowWorkResourcesPanel(float time);
  void ShowUpgradeCostsPanel(float time);
  void ShowNoUpgradesPanel(float time);
  // The close operations of the ten pop-ups (the panels' here, the hints' with the update): each
  // takes its pop-up off the game's current screen (when it is there) and empties the member.
  void CloseTooltip();
  void CloseCostProfitPanel();
  void CloseResourcesPanel();
  void CloseWorkResourcesPanel();
  void CloseUpgradeCostsPanel();
  void CloseNoUpgradesPanel();
  void CloseCantUseHint();
  void CloseNoPathHint();
  void CloseNoWorkersHint();
  void CloseNoQuestPassedHint();
  // Their common part, for any pop-up handle: off the game's current screen, then empty.
  static void RemovePopUp(Handle<PopUpWindow>& popUp);
  // True when any of the twelve pop-ups (the ten, the note hint and the kept-standing hint) exists
  // and is open.
  bool IsAnyHintShown() const;

  // The hints (map_object_hints.cpp): each builds its pop-up (3 s, one line in dark red: "cant use
  // that", "no path", "no workers" or for a druid job "no druids", or "no druid huts" on a level
  // without any, "no quest passed") over the object on the current screen, in place of one still
  // there; the caller opens it.
  void ShowCantUseHint();
  void ShowNoPathHint();
  void ShowNoWorkersHint();
  void ShowNoQuestPassedHint();
  // "needed for goal": in demolition mode, the level keeps this building standing for an open goal
  // (LevelServices::KeepsFromDemolition).
  void ShowKeptStandingHint();
  // Opens the object's HintNote as a hint of its own (3 s, dark red, over the object); nothing
  // when the note is empty. A note hint still open is opened again, its 3 s not restarted.
  void ShowNoteHint();
  // Opens "no path" and draws the route from the start object's first enter point (empty: the
  // main building's) to the first enter point of this object that a search over the level map's
  // preview flags reaches, where obstacles that workers can clear (blocksWay) do not block: the
  // route turns red at the first cell such an obstacle covers, and each obstacle on it glows red.
  // No route found: only the hint. A start object without an enter point draws nothing (logged).
  void ShowRouteFrom(Handle<GameObject> start);
  // A profit row: amounts at 2, 4, 6 and 8 (food, wood, stone, silver), its title shown; all of
  // them 0 or less hides the whole row and gives false.
  bool FillProfitRow(PanelRow& row, int32_t food, int32_t wood, int32_t stone, int32_t silver);
  // The pop-up's third row as a cost row: amounts at 2 (people) to 10 (silver), each red while
  // short (people when enoughPeople is 0, a resource above its stock), black again once it is
  // not; at once for a negative time, else eased over the amount's colour time. All five 0 or less
  // hides the row and gives false.
  bool FillCostRow(PopUpWindow& popUp, int32_t people, int32_t food, int32_t wood, int32_t stone, int32_t silver,
                   float time);

  Handle<SharedPictures> loadIconSet{};  // holds the default work icon, shared by every map object
  Handle<Animation> loadIcon{};  // "data\images\gui\icons\load": the default work icon
  Handle<Animation> extraImage1{}, extraImage2{}, extraImage3{};  // the classes' own pictures
  Handle<InfoIcon> noIcon{};     // over the object when a click is refused
  Handle<InfoIcon> yesIcon{};    // over the object while ordered work waits for its workers
  Handle<ObjectSelection> selectionMarker{};  // links back to this object without a count
  const ObjectInfo* objectInfo{};   // the kind's row; not owned; set by the class
  const ObjectInfo* upgradeInfo{};  // the next upgrade's row; null without one
  ObjectInfo ownInfo{};             // profits waiting to be collected (houses)
  Array<uint8_t> enterPointTaken{};  // one per enter point: 1 while a walker holds it
  Handle<ProgressBar> progressBar{};  // the small green bar, hidden until the class shows it
  float anchorX = 0.5f, anchorY = 0.5f;  // the classes' own fractions
  ResourceRef<SoundEffect> wrongClickSound{};  // "wrongclick": a refused click
  String infoKey{};                            // the text key of the object's title ("sheep info")
  float ringAlpha{};                           // 0..1, the work-progress display's fade
  int32_t subclassValue{};
  float workProgress = -1.0f;  // below 0 idle, 0 ordered, up to 1 running, 1 done
  float pulse1 = -1.0f, pulse2 = -1.0f;  // the point-out channels; -1 idle
  int32_t pulse1Count{}, pulse2Count{};  // pulses ended on each channel
  uint8_t usable = 1;         // 0: a refused click says "cant use that"
  uint8_t druidJob{};         // druids do the work
  uint8_t affordable = 1;     // the stock covers the cost (recomputed by the update)
  uint8_t upgradeAffordable = 1;
  uint8_t enoughPeople{};     // enough workers or druids are free (recomputed by the update)
  uint8_t isBuilding{};       // 1 for every building
  uint8_t demolishable{};     // takes clicks in demolition mode
  uint8_t interactive = 1;    // takes clicks outside demolition mode
  uint8_t pulse1Rising{}, pulse2Rising{};
  Handle<GoalItem> goalItem{};  // the level goal the object counts toward
  Handle<PopUpWindow> cantUseHint{}, tooltip{}, noPathHint{}, resourcesPanel{}, upgradeCostsPanel{},
      noWorkersHint{}, noUpgradesPanel{}, costProfitPanel{}, workResourcesPanel{};
  uint8_t hasGoal{};
  ResourceRef<SoundEffect> clickSound{};  // "waypoint_click": a click that orders work
  ResourceRef<SoundInstance> noFoodVoice{}, noWoodVoice{}, noStoneVoice{}, noSilverVoice{};
  ResourceRef<SoundInstance> workerVoice{};  // the last "worker_no_path"
  ResourceRef<SoundInstance> druidVoice{};   // the last "druid_no_path" or "no_worker"
  Handle<PopUpWindow> noQuestPassedHint{};
  uint8_t questPassed = 1;  // 0: a refused click says "no quest passed"
  Handle<PopUpWindow> noteHint{};  // the HintNote over the object (ShowNoteHint)
  Handle<PopUpWindow> keptStandingHint{};  // "needed for goal" (ShowKeptStandingHint)
  // Demolition mode, or a construction whose withdrawal gives it up: the level keeps it for an
  // open goal (recomputed by the update).
  uint8_t keptStanding{};
  WString tooltipNote{};           // the HintNote the tooltip shows

 private:
  // The refused click's "no" icon, wrong-click sound and press glow.
  void PlayRefusal();

  // The steps of the update.
  void UpdateRequirements(LevelServices* level, bool demolition);
  MarkerState ChooseMarkerState(bool demolition) const;
  void UpdateHoverPanel(float dt, bool demolition);
  void RefreshPanels(float dt, bool demolition);
  void RemoveFadedPopUps();
  // Whether any of ownInfo's four profits (a house's produce) waits to be collected.
  bool HasProduce() const;
  // Centres the icon's picture on the object's hot spot.
  void PlaceOnHotSpot(InfoIcon& icon) const;
  // The tooltip's fourth row: the note in black, or nothing for an empty one.
  void SetNoteLine(PopUpWindow& popUp, const WString& note);
  // The twelve pop-ups, null where one does not exist.
  std::array<PopUpWindow*, 12> PopUps() const;
};

}  // namespace Game
