/*
 * Reads a painter's key=value settings and runs the painter that a name selects. Parse fills the
 * table of values; the typed getters look keys up, mark them as read and report bad text while
 * still returning something usable, so painting can go on. Mistake comes last and returns the
 * first problem, counting a key that nobody read as one. PaintInto ties this together: it searches
 * the painter families, shifts the canvas origin to the painter's rectangle, paints, restores the
 * origin and settles on one error text. The helpers between draw shapes for painters to share.
 */
#include "tools/paint/painters.h"

#include <cmath>
#include <numbers>

#include "tools/paint/painters_internal.h"
#include "tools/paint/words.h"

namespace paint {

// ---- Keys

bool Keys::Parse(const std::vector<std::string>& words, std::string* error) {
  // Only the first "=" splits, so "a=b=c" gives key "a" with value "b=c", and "a=" gives an empty
  // value. Words before a faulty one stay stored.
  for (const std::string& w : words) {
    const size_t eq = w.find('=');
    if (eq == std::string::npos || eq == 0) {
      *error = "\"" + w + "\" is no key=value";
      return false;
    }
    const std::string key = w.substr(0, eq);
    if (values_.count(key)) {
      *error = "key \"" + key + "\" is given twice";
      return false;
    }
    values_[key] = w.substr(eq + 1);
  }
  return true;
}

std::string Keys::Text(const std::string& key, const std::string& fallback) {
  // Marked even when the key is missing; Mistake relies on this to tell known keys from unknown
  // ones.
  read_.insert(key);
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

Colour Keys::ColourOf(const std::string& key, std::string_view fallback) {
  const std::string text = Text(key, std::string(fallback));
  Colour c;
  if (!ParseColour(text, &c)) {
    Fail(key + " \"" + text + "\" is not RRGGBB or RRGGBBAA");
    // ParseColour left c untouched on failure, so the fallback, which must itself be a valid
    // colour, is read into it.
    ParseColour(fallback, &c);
  }
  return c;
}

namespace {

std::string Range(double low, double high) {
  auto text = [](double v) {
    std::string s = std::to_string(v);
    // std::to_string writes six decimals, so the zeros cut here follow the point: 0.5 becomes
    // "0.5", while 10 becomes "10." and loses the point next.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  };
  return text(low) + " .. " + text(high);
}

}  // namespace

double Keys::Number(const std::string& key, double fallback, double low, double high) {
  if (!Has(key)) {
    // This path does not go through Text, so the key has to be marked here. The fallback is not
    // checked against the range.
    read_.insert(key);
    return fallback;
  }
  const std::string text = Text(key, "");
  double v = 0;
  if (!ParseNumber(text, low, high, &v)) {
    Fail(key + " \"" + text + "\" is no number in " + Range(low, high));
    return fallback;
  }
  return v;
}

int Keys::Integer(const std::string& key, int fallback, int low, int high) {
  const double v = Number(key, fallback, low, high);
  // The fallback is whole already, so only given text can fail here, and the int limits make the
  // cast below exact.
  if (v != std::floor(v)) {
    Fail(key + " \"" + Text(key, "") + "\" is no whole number");
    return fallback;
  }
  return static_cast<int>(v);
}

bool Keys::Flag(const std::string& key, bool fallback) {
  const std::string text = Text(key, fallback ? "1" : "0");
  // A faulty value is reported and then comes back as false, whatever the fallback.
  if (text != "0" && text != "1") Fail(key + " \"" + text + "\" is neither 0 nor 1");
  return text == "1";
}

// The first choice is the default and also the answer after a mistake, so `choices` must not be
// empty.
std::string Keys::Choice(const std::string& key, const std::vector<std::string>& choices) {
  const std::string text = Text(key, choices.front());
  for (const std::string& c : choices) {
    if (c == text) return text;
  }
  std::string list;
  for (const std::string& c : choices) list += (list.empty() ? "" : " ") + c;
  Fail(key + " \"" + text + "\" is none of " + list);
  return choices.front();
}

std::vector<double> Keys::Numbers(const std::string& key, size_t count, size_t least) {
  const std::string text = Text(key, "");
  std::vector<double> values;
  size_t start = 0;
  while (!text.empty()) {
    const size_t comma = text.find(',', start);
    double v = 0;
    if (!ParseNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), -1e6, 1e6,
                     &v)) {
      // Drops the numbers read so far, so the size test below refuses the text whenever at least
      // one number is required.
      values.clear();
      break;
    }
    values.push_back(v);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // A count of 0 means any amount from `least` up: "1,2,3" passes with count 3, or with count 0
  // and least 2.
  if (count ? values.size() != count : values.size() < least) {
    Fail(key + " \"" + text + "\" is not " + (count ? std::to_string(count) : "at least " + std::to_string(least)) +
         " numbers separated by commas");
    return {};
  }
  return values;
}

std::string Keys::Take(const std::string& key) {
  std::string value = Text(key, "");
  // Once removed, the key is gone from copies made later and from Mistake's search.
  values_.erase(key);
  return value;
}

std::string Keys::Mistake(std::string_view owner) const {
  if (!error_.empty()) return error_;
  for (const auto& [key, value] : values_) {
    if (!read_.count(key)) return std::string(owner) + " has no key \"" + key + "\"";
  }
  return "";
}

// ---- Shared shapes

std::vector<Point> StarPoints(Point centre, double outer, double inner, double turn) {
  std::vector<Point> points;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, outer and inner in turn. y grows downwards, so the quarter
    // turn taken off puts the first tip at the top when `turn` is 0.
    const double a = turn - std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const double r = i % 2 ? inner : outer;
    points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  return points;
}

void DrawWindow(Canvas& c, Box win, bool dark, double line) {
  // Painted first and larger by `line` on each side, so the ink left uncovered by the glass forms
  // the frame.
  c.Fill(Rect({win.x - line, win.y - line, win.w + 2 * line, win.h + 2 * line}, 1), kInk);
  const Colour glass = dark ? Colour{60, 44, 34, 1} : Colour{255, 224, 140, 1};
  c.Fill(Rect(win, 0), Vertical(win.y, win.y + win.h, Shade(glass, 1.1), Shade(glass, 0.8)));
  c.Fill(Capsule({win.x + win.w / 2, win.y}, {win.x + win.w / 2, win.y + win.h}, line * 0.4), kInk);
  c.Fill(Capsule({win.x, win.y + win.h / 2}, {win.x + win.w, win.y + win.h / 2}, line * 0.4), kInk);
}

void DrawFallenPlanks(Canvas& c, double width, double ground, double s, double line, double first, double length,
                      double tilt, double thickness) {
  for (int i = 0; i < 3; ++i) {
    // The planks lie at heights 1, 3 and 1 times s below the ground line, and the middle one tilts
    // the opposite way.
    const double x = width * (first + 0.3 * i), y = ground + s * (1 + i % 2 * 2);
    const Shape plank = Capsule({x, y}, {x + s * length, y - s * tilt * (i % 2 ? 1 : -1)}, s * thickness);
    // The grown copy has to go underneath: its rim stays visible as the outline.
    c.Fill(Grow(plank, line * 0.7), kInk);
    c.Fill(plank, kWood);
  }
}

// ---- The painters

bool PaintInto(Canvas& canvas, const std::string& painter, Box rect, Keys keys, double phase, std::string* error) {
  // The first painter with a matching name wins, so a name repeated in a later family is not
  // reached.
  for (const std::vector<Painter>* family :
       {&WorkerPainters(), &DruidPainters(), &HutPainters(), &BearPainters(), &FigurePainters(), &InterfacePainters(), &FramePainters(), &IconPainters(), &MapPainters(), &LandmarkPainters(),
        &BuildingPainters(), &TreePainters(), &HousePainters(), &FarmPainters(), &MillPainters(), &FoodPainters(), &LandPainters(),
        &MarkPainters(), &KeepsakePainters(), &WeatherPainters(), &CrossingPainters(), &TreasurePainters(),
        &WinterPainters(), &FirePainters(), &ObstaclePainters(), &GatePainters(), &SceneryPainters(), &CoastPainters(), &MagicPainters(), &QuestPainters(), &SheepPainters(),
         &DruidQuestPainters(), &LokiPainters(), &CritterPainters(), &CharacterPainters(), &SpiderPainters(),
         &NewYearPainters(), &WaysidePainters(), &StatuePiecePainters(), &RayPainters(), &NorthPainters(), &EastPainters()}) {
    for (const Painter& p : *family) {
      if (painter != p.name) continue;
      const Point saved = canvas.Origin();
      canvas.SetOrigin({saved.x + rect.x, saved.y + rect.y});
      std::string why;
      const bool painted = p.paint(canvas, {rect.w, rect.h}, keys, phase, &why);
      // Restored before the outcome is looked at, so a failed painter does not leave the origin
      // shifted.
      canvas.SetOrigin(saved);
      // The painter's own reason comes first, then a key mistake, then the general text. A bad or
      // unread key fails the call even after the painter has drawn, so pixels may have changed
      // when false is returned.
      if (why.empty()) why = keys.Mistake("painter " + painter);
      if (!painted && why.empty()) why = "painter " + painter + " cannot paint this";
      if (!why.empty()) {
        *error = why;
        return false;
      }
      return true;
    }
  }
  *error = "unknown painter \"" + painter + "\"";
  return false;
}

}  // namespace paint
