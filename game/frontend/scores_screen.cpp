/*
 * Reads two score tables from an XML document and shows one of them at a time on a full screen.
 * ReadInto runs a loader and then WalkDocument, which sorts the player elements into the normal
 * and relax tables; the result is both tables complete or both empty. The screen loads the tables
 * once in Init, and its Back and Forward handlers only choose which one ShowTable lays out.
 * ShowTable replaces every label and button, so button states have to be set after it returns.
 */
#include "game/frontend/scores_screen.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "data/xml_bin_reader.h"
#include "game/app/game.h"
#include "game/app/screen_registry.h"
#include "game/frontend/map.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/method_callback.h"

namespace Game {

KQ_SCREEN(ScreenId::ScoresScreen, ScoresScreen);

namespace {

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlack{0, 0, 0, 255};

// Other stands for every name the walk ignores, and for ids it has not been told about.
enum class Name : uint8_t { Other, Normal, Relax, Player, PlayerName, Score };

// The reader with the meaning of every name it learns, by name id.
class ScoresReader final : public XmlBinReader {
 public:
  // Names are compared as text once, when the reader learns them; the walk then only looks up ids.
  // Ids may arrive in any order: id 5 on an empty table makes six entries, the first five Other
  // until their own names come.
  void OnName(const String& name, int32_t id) override {
    if (id < 0) return;
    if (static_cast<size_t>(id) >= names_.size()) names_.resize(static_cast<size_t>(id) + 1, Name::Other);
    const std::string_view n = name.View();
    names_[static_cast<size_t>(id)] = n == "normal" ? Name::Normal
                                      : n == "relax"  ? Name::Relax
                                      : n == "player" ? Name::Player
                                      : n == "name"   ? Name::PlayerName
                                      : n == "score"  ? Name::Score
                                                      : Name::Other;
  }
  Name NameOf(int32_t id) const {
    return id >= 0 && static_cast<size_t>(id) < names_.size() ? names_[static_cast<size_t>(id)] : Name::Other;
  }

 private:
  std::vector<Name> names_;
};

// One entry from the attributes of the current "player" element; an attribute that cannot be taken
// is logged and skipped.
Handle<ScoresItem> ReadEntry(ScoresReader& reader) {
  const Handle<ScoresItem> entry = ScoresItem::Create();
  for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
    const XmlBinValue& value = *reader.GetAttribute(i);
    const Name name = reader.NameOf(value.nameId);
    // The try sits inside the loop, so a value that cannot be converted costs only that attribute:
    // the entry keeps what it had, such as score 0, and the later attributes are still read. A
    // player element therefore always yields an entry.
    try {
      if (name == Name::PlayerName) entry->name = value.AsString();
      if (name == Name::Score) entry->score = value.AsInt();
    } catch (const GameError& e) {
      kqLog("scores", "%s: <player %s>: skipped: %s", reader.Source().CStr(),
            name == Name::Score ? "score" : "name", e.what());
    }
  }
  return entry;
}

// The walk over a loaded document; false when it cannot be read whole.
bool WalkDocument(ScoresReader& reader, ScoresTables& out) {
  const String& source = reader.Source();
  // The parser may be null, and then there is no parse error to look at here; the same holds for
  // the check after the walk.
  if (const XMLParser* parser = reader.Parser(); parser && parser->HasError()) {  // could not be opened
    kqLog("scores", "no %s to read: both tables are empty", source.CStr());
    return false;
  }
  // The table pointer changes only at a normal or relax start, never at an element's end, so a
  // player that follows a closed relax element still joins relax.
  Array<Handle<ScoresItem>>* table = &out.normal;
  while (reader.NextNode()) {
    if (!reader.IsElementStart()) continue;
    switch (reader.NameOf(reader.ElementId())) {
      case Name::Normal: table = &out.normal; break;
      case Name::Relax: table = &out.relax; break;
      case Name::Player: table->Append(ReadEntry(reader)); break;
      default: break;
    }
  }
  // The loop also ends when parsing fails, so the error has to be checked afterwards to tell a
  // broken document from a finished one.
  if (const XMLParser* parser = reader.Parser(); parser && parser->HasError()) {
    kqLog("scores", "%s:%d: %s; both tables are empty", source.CStr(), parser->Line(), parser->ErrorMessage().CStr());
    return false;
  }
  // An unclosed element leaves the depth above 0 even when no error was reported.
  if (reader.Depth() != 0) {
    kqLog("scores", "%s: the document is cut short inside an element; both tables are empty", source.CStr());
    return false;
  }
  return true;
}

// Reads what the reader's load gives (a GameError from a broken binary form included) into `out`;
// `out` is empty when the document cannot be read whole.
template <class Load>
bool ReadInto(Load load, const String& source, ScoresTables& out) {
  // Cleared before loading so that entries from an earlier call cannot mix with the new ones.
  out = ScoresTables();
  bool read = false;
  try {
    ScoresReader reader;
    load(reader);
    read = WalkDocument(reader, out);
  } catch (const GameError& e) {
    kqLog("scores", "%s cannot be read (%s); both tables are empty", source.CStr(), e.what());
  }
  // Drops the entries gathered before a failure: if the tenth player is followed by a parse error,
  // none of the ten is kept. An exception skips the assignment to read, which is then still false
  // and leads here too.
  if (!read) out = ScoresTables();
  return read;
}

}  // namespace

bool ReadScoresDocument(const void* data, size_t size, const String& source, ScoresTables& out) {
  return ReadInto([&](ScoresReader& reader) { reader.LoadMemory(data, size, source); }, source, out);
}

// ---- The screen.

ScoresScreen::ScoresScreen() {
  normalScores.SetGrowStep(16);
  relaxScores.SetGrowStep(16);
  Init();
}

// The margins must be set before ShowTable, which positions by them, and the enabled states after
// it, because it is what creates the buttons.
void ScoresScreen::Init() {
  sideMargin = 50.0f;
  lineGap = 25.0f;
  LoadScores();
  ShowTable(normalScores, gGame->stringsInfo.GetText("mode normal"));
  backButton->Enabled = 0;
  forwardButton->Enabled = 1;
}

void ScoresScreen::LoadScores() {
  const String file(kScoresFileName);
  ScoresTables tables;
  // The result is not needed: on failure both tables are empty, and the screen then shows its
  // titles and buttons without rows.
  ReadInto([&](ScoresReader& reader) { reader.LoadFile(file, true); }, file, tables);
  normalScores = tables.normal;
  relaxScores = tables.relax;
}

// Positions build on one another from the top down. With a header 30 high the title stands at 30 +
// 25 = 55 and the first row at 55 + 50 = 105; if that row is 20 high, the next starts at 105 + 25
// + 20 = 150.
void ScoresScreen::ShowTable(const Array<Handle<ScoresItem>>& table, const WString& title) {
  objects.Clear();

  headerLabel = Label::Create(gGame->stringsInfo.GetText("scores header"), kRed);
  headerLabel->SetPosition({(kScreenWidth - headerLabel->width) / 2.0f, lineGap});
  AddObject(headerLabel);

  titleLabel = Label::Create(title, kRed);
  titleLabel->SetPosition({(kScreenWidth - titleLabel->width) / 2.0f, headerLabel->height + lineGap});
  AddObject(titleLabel);

  float offset = 2.0f * lineGap;
  for (const Handle<ScoresItem>& entry : table) {
    const Handle<Label> name = Label::Create(entry->name, kBlack);
    const Handle<Label> score = Label::Create(WString::FromInt(entry->score), kRed);
    const float top = titleLabel->y + offset;
    name->SetPosition({sideMargin, top});
    score->SetPosition({kScreenWidth - score->width - sideMargin, top});
    AddObject(name);
    AddObject(score);
    offset += lineGap + std::max(name->height, score->height);
  }

  backButton = AddButton(WString(u"Back"), &ScoresScreen::OnBackButton);
  backButton->x = sideMargin;
  okButton = AddButton(gGame->stringsInfo.GetText("button ok"), &ScoresScreen::OnOkButton);
  // The width is read only after AddButton has set the caption; the same goes for the Forward
  // button.
  okButton->x = (kScreenWidth - okButton->width) / 2.0f;
  forwardButton = AddButton(WString(u"Forward"), &ScoresScreen::OnForwardButton);
  forwardButton->x = kScreenWidth - forwardButton->width - sideMargin;
}

Handle<Button> ScoresScreen::AddButton(const WString& caption, void (ScoresScreen::*handler)(Handle<Button>)) {
  const Handle<Button> button = Button::Create();
  button->Caption = caption;
  button->OnClick = MethodCallback::Bind(selfIndex, handler);
  // Measured up from the foot by the button's own height: one 40 high stands at 768 - 25 - 40 =
  // 703.
  button->y = kScreenHeight - lineGap - button->height;
  AddObject(button);
  return button;
}

void ScoresScreen::OnBackButton(Handle<Button>) {
  ShowTable(normalScores, gGame->stringsInfo.GetText("mode normal"));
  // These handles now refer to the buttons ShowTable has just made; set before that call, the
  // states would go to the old ones and be lost.
  forwardButton->Enabled = 1;
  backButton->Enabled = 0;
}

void ScoresScreen::OnForwardButton(Handle<Button>) {
  ShowTable(relaxScores, gGame->stringsInfo.GetText("mode relax"));
  backButton->Enabled = 1;
  forwardButton->Enabled = 0;
}

// Hands the click on to the map's handler, so leaving this screen works as it does from the map.
void ScoresScreen::OnOkButton(Handle<Button> button) { Map::OnMainMenuButton(std::move(button)); }

}  // namespace Game
