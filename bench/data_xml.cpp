// Reading data files, against pugixml in the same run.
//
// - Animation descriptions (the game's largest text data: animations of frames of sprite pieces,
//   nine numeric attributes a piece) of 2.4 MB and 10 MB: the game's reader walking every node and
//   reading every attribute (name id and text), against pugixml parsing the same bytes and walking
//   its tree the same way (name and value of every attribute). The tokenizer alone is shown too.
// - The same content in the binary form xml2bin writes, read and walked by the game's reader,
//   against pugixml's parse and walk of the text.
// - A level-like document with text values (names of objects), text and binary, the same way.
// - Parse time per byte from 10 KB to 10 MB for deep (nested), wide (many siblings) and
//   attribute-heavy (one element, all attributes) documents, through the reader.
//
// Each benchmark repeats (interleaved at random, unless options are given) and every read is
// timed; a comparison reads its two sides in turn. The summary at the end prints per comparison
// the fastest read of each side, their ratio, and the median over the pairs of reads of the ratio
// of the two reads of a pair, which holds on a loaded machine (both reads of a pair meet the same
// load); then each shape's time per byte and the ratio of the largest to the smallest. The C
// library's allocator is set to keep what is freed, so that no read pays for fresh pages because
// of what was read before it (the allocator's thresholds move as large blocks are freed, and a
// page fault costs most when the machine is busy). Options go to Google Benchmark as usual
// (--benchmark_min_time=0 is a smoke run).

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/xml_bin_reader.h"
#include "data/xml_bin_writer.h"
#include "data/xml_parser.h"
#include "runtime/log.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

using Bytes = std::vector<uint8_t>;

// --- Documents ----------------------------------------------------------------------------------

// A small deterministic generator, so that every run reads the same documents.
struct Lcg {
  uint32_t state = 12345;
  int32_t Next(int32_t lo, int32_t hi) {
    state = state * 1664525u + 1013904223u;
    return lo + static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(hi - lo + 1));
  }
};

void Add(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// What the animation writer produces, grown to `size` bytes.
Bytes AnimationText(size_t size) {
  Bytes out;
  out.reserve(size + 4096);
  Add(out, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<animations>\n");
  Lcg r;
  char line[256];
  for (int32_t n = 0; out.size() < size; ++n) {
    std::snprintf(line, sizeof line, "  <animation name=\"anim_%d\">\n", n);
    Add(out, line);
    for (int32_t f = r.Next(4, 12); f > 0; --f) {
      Add(out, "    <frame>\n");
      for (int32_t k = r.Next(1, 4); k > 0; --k) {
        const int32_t image = r.Next(0, 3), left = r.Next(0, 1023), top = r.Next(0, 1023), width = r.Next(1, 200);
        const int32_t height = r.Next(1, 200), x = r.Next(-100, 100), y = r.Next(-100, 100);
        const int32_t realWidth = r.Next(1, 200), realHeight = r.Next(1, 200);
        std::snprintf(line, sizeof line,
                      "      <sprite image=\"%d\" left=\"%d\" top=\"%d\" width=\"%d\" height=\"%d\" x=\"%d\" y=\"%d\" "
                      "realwidth=\"%d\" realheight=\"%d\"/>\n",
                      image, left, top, width, height, x, y, realWidth, realHeight);
        Add(out, line);
      }
      Add(out, "    </frame>\n");
    }
    Add(out, "  </animation>\n");
  }
  Add(out, "</animations>\n");
  return out;
}

// Objects of a level with their names, positions and flags, grown to `size` bytes.
Bytes LevelText(size_t size) {
  Bytes out;
  out.reserve(size + 4096);
  Add(out, "<Level>\n");
  char line[256];
  for (int32_t i = 0; out.size() < size; ++i) {
    std::snprintf(line, sizeof line,
                  "  <Object Name=\"Objects\\Trees\\Oak_%d\" X=\"%d\" Y=\"%d\" Scale=\"%g\" Flip=\"%s\">\n"
                  "    <Property Value=\"food\"/>\n  </Object>\n",
                  i, i % 1024, i % 768, 0.5 + (i % 7) * 0.25, i % 2 ? "true" : "false");
    Add(out, line);
  }
  Add(out, "</Level>\n");
  return out;
}

Bytes BinaryOf(const Bytes& text) {
  XmlBinWriter writer("bench.bin");
  xml2bin::Convert(text, "bench.xml", writer);
  return writer.ToBytes();
}

// The shapes whose cost per byte must not grow with the size.
Bytes Deep(size_t size) {  // <e a="1"><e a="1">...</e></e>
  const size_t depth = size / 13;
  Bytes out;
  for (size_t i = 0; i < depth; ++i) Add(out, "<e a=\"1\">");
  for (size_t i = 0; i < depth; ++i) Add(out, "</e>");
  return out;
}

Bytes Wide(size_t size) {  // <r><e a="1" b="2"/>...</r>
  Bytes out;
  Add(out, "<r>");
  while (out.size() + 4 < size) Add(out, "<e a=\"1\" b=\"2\"/>");
  Add(out, "</r>");
  return out;
}

Bytes ManyAttributes(size_t size) {  // <e a0="v" a1="v" ...></e>: every name new
  Bytes out;
  Add(out, "<e");
  char attribute[32];
  for (int32_t i = 0; out.size() + 6 < size; ++i) {
    std::snprintf(attribute, sizeof attribute, " a%d=\"v\"", i);
    Add(out, attribute);
  }
  Add(out, "></e>");
  return out;
}

// --- Reading ------------------------------------------------------------------------------------

// The game's reader over either form: every node, every attribute's name id and text.
int64_t ReadAll(const Bytes& doc) {
  XmlBinReader reader;
  reader.LoadMemory(doc.data(), doc.size(), "bench");
  int64_t sum = 0;
  while (reader.NextNode()) {
    if (!reader.IsElementStart()) continue;
    sum += reader.ElementId();
    for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
      const XmlBinValue* v = reader.GetAttribute(i);
      sum += v->nameId + v->text.Length();
    }
  }
  if (reader.Parser() && reader.Parser()->HasError()) return -1;
  return sum;
}

// The tokenizer alone.
int64_t Tokenize(const Bytes& doc) {
  XMLParser parser;
  parser.OpenMemory(doc.data(), doc.size());
  XmlNode node;
  int64_t sum = 0;
  while (parser.NextNode(node)) sum += node.AttributeCount();
  return parser.HasError() ? -1 : sum;
}

// Loading only: the reader's load (for a binary document: the copy and the check of every
// record), against pugixml's parse alone.
int64_t Load(const Bytes& doc) {
  XmlBinReader reader;
  reader.LoadMemory(doc.data(), doc.size(), "bench");
  return reader.IsBinary() ? 1 : -1;
}

int64_t PugiParse(const Bytes& doc) {
  pugi::xml_document d;
  return d.load_buffer(doc.data(), doc.size()) ? 1 : -1;
}

// pugixml: parse (from a copy of the bytes, as the game's reader copies them) and walk the tree in
// document order, every attribute's name and value.
int64_t PugiReadAll(const Bytes& doc) {
  pugi::xml_document d;
  if (!d.load_buffer(doc.data(), doc.size())) return -1;
  int64_t sum = 0;
  pugi::xml_node n = d.first_child();
  while (n) {
    sum += n.name()[0];
    for (const pugi::xml_attribute& a : n.attributes()) {
      sum += a.name()[0] + static_cast<int64_t>(std::strlen(a.value()));
    }
    if (n.first_child()) {
      n = n.first_child();
    } else {
      while (n && !n.next_sibling()) n = n.parent();
      if (n) n = n.next_sibling();
    }
  }
  return sum;
}

// --- Registration and the summary -------------------------------------------------------------
//
// Every read is timed on its own (the thread's CPU clock) and the summary keeps the fastest: other
// work on the machine only ever adds time. A comparison reads the project's form and pugixml's in
// turn within one benchmark, so both meet the same conditions.

using Reader = int64_t (*)(const Bytes&);

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::map<std::string, double> gBest;  // fastest read, seconds
std::map<std::string, std::vector<double>> gPairRatios;  // by comparison: project / reference, a pair of reads each
bool gFailed = false;                  // a document did not read: the run fails
void Note(const std::string& name, double seconds) {
  auto [at, fresh] = gBest.emplace(name, seconds);
  if (!fresh) at->second = std::min(at->second, seconds);
}

// Times one read: its seconds, or -1 when the document did not read.
double TimedRead(const std::string& name, Reader read, const Bytes& doc) {
  const double start = ThreadSeconds();
  const int64_t sum = read(doc);
  const double seconds = ThreadSeconds() - start;
  Note(name, seconds);
  benchmark::DoNotOptimize(sum);
  if (sum < 0) gFailed = true;
  return sum >= 0 ? seconds : -1.0;
}

struct Comparison {
  std::string label, project, reference;
};
struct Scaling {
  std::string shape;
  std::vector<std::pair<size_t, std::string>> runs;  // bytes, benchmark
};
std::vector<Comparison> gComparisons;
std::vector<Scaling> gScalings;
std::map<std::string, size_t> gBytes;

void Register(const std::string& name, const Bytes* doc, Reader read) {
  gBytes[name] = doc->size();
  benchmark::RegisterBenchmark(name.c_str(), [name, doc, read](benchmark::State& state) {
    for (auto _ : state) {
      if (TimedRead(name, read, *doc) < 0) state.SkipWithError("the document did not read");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(doc->size()));
  })->Unit(benchmark::kMillisecond);
}

// The project's reading of one document against pugixml's of another (the text of the same
// content), read in turn.
void RegisterComparison(const std::string& label, const Bytes* doc, Reader read, const Bytes* text,
                        Reader reference = PugiReadAll) {
  const std::string project = label + "/project", pugixml = label + "/pugixml";
  gComparisons.push_back({label, project, pugixml});
  benchmark::RegisterBenchmark(label.c_str(), [=](benchmark::State& state) {
    for (auto _ : state) {
      const double ours = TimedRead(project, read, *doc);
      const double theirs = ours < 0 ? -1.0 : TimedRead(pugixml, reference, *text);
      if (theirs <= 0) {
        state.SkipWithError("the document did not read");
        continue;
      }
      gPairRatios[label].push_back(ours / theirs);
    }
    state.counters["project_ms"] = gBest[project] * 1e3;
    state.counters["pugixml_ms"] = gBest[pugixml] * 1e3;
    state.counters["ratio"] = gBest[project] / gBest[pugixml];
  })->Unit(benchmark::kMillisecond);
}

std::string SizeText(size_t bytes) {
  char text[32];
  if (bytes >= 1000000) {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%zu KB", bytes / 1000);
  }
  return text;
}

// Documents live for the whole run.
const Bytes* Keep(Bytes doc) {
  static std::vector<std::unique_ptr<Bytes>> kept;
  kept.push_back(std::make_unique<Bytes>(std::move(doc)));
  return kept.back().get();
}

void RegisterAll() {
  const struct {
    const char* kind;
    Bytes (*make)(size_t);
    size_t size;
  } contents[] = {{"animations", AnimationText, 2'370'000}, {"animations", AnimationText, 10'000'000},
                  {"level", LevelText, 2'370'000}};
  for (const auto& c : contents) {
    const Bytes* text = Keep(c.make(c.size));
    const Bytes* binary = Keep(BinaryOf(*text));
    const std::string base = std::string(c.kind) + " " + SizeText(text->size());
    RegisterComparison(base + " text, reader", text, ReadAll, text);
    RegisterComparison(base + " text, tokenizer", text, Tokenize, text);
    RegisterComparison(base + " binary, reader", binary, ReadAll, text);
    RegisterComparison(base + " binary, load / parse", binary, Load, text, PugiParse);
  }
  const struct {
    const char* shape;
    Bytes (*make)(size_t);
  } shapes[] = {{"deep", Deep}, {"wide", Wide}, {"attributes", ManyAttributes}};
  for (const auto& s : shapes) {
    Scaling parse{std::string(s.shape) + ", tokenizer", {}}, read{std::string(s.shape) + ", reader", {}};
    for (const size_t size : {10'000u, 100'000u, 1'000'000u, 10'000'000u}) {
      const Bytes* doc = Keep(s.make(size));
      const std::string name = std::string("scaling ") + s.shape + "/" + SizeText(size);
      Register(name + "/tokenizer", doc, Tokenize);
      Register(name + "/reader", doc, ReadAll);
      parse.runs.emplace_back(size, name + "/tokenizer");
      read.runs.emplace_back(size, name + "/reader");
    }
    gScalings.push_back(std::move(parse));
    gScalings.push_back(std::move(read));
  }
}

double Best(const std::string& name) {
  const auto it = gBest.find(name);
  return it == gBest.end() ? -1.0 : it->second;
}

void PrintSummary() {
  std::printf("\nXML reading against pugixml's parse and walk of the text (CPU time; fastest reads, and the median\n"
              "ratio of the pairs of reads):\n");
  std::printf("  %-36s %12s %12s %8s %8s %6s\n", "document", "project ms", "pugixml ms", "ratio", "paired", "pairs");
  for (const Comparison& c : gComparisons) {
    const double project = Best(c.project), reference = Best(c.reference);
    if (project < 0 || reference <= 0) continue;
    std::vector<double>& pairs = gPairRatios[c.label];
    std::sort(pairs.begin(), pairs.end());
    const size_t n = pairs.size();
    const double median = n == 0 ? 0.0 : n % 2 ? pairs[n / 2] : (pairs[n / 2 - 1] + pairs[n / 2]) / 2;
    std::printf("  %-36s %12.3f %12.3f %8.2f %8.2f %6zu\n", c.label.c_str(), project * 1e3, reference * 1e3,
                project / reference, median, n);
  }
  std::printf("\nParse time per byte (fastest read, CPU time):\n");
  for (const Scaling& s : gScalings) {
    std::printf("  %-22s", s.shape.c_str());
    double lo = 0, hi = 0;
    for (const auto& [bytes, name] : s.runs) {
      const double t = Best(name);
      if (t < 0) continue;
      const double perByte = t * 1e9 / static_cast<double>(gBytes[name]);
      std::printf("  %s %.2f ns/B", SizeText(bytes).c_str(), perByte);
      lo = lo == 0 ? perByte : std::min(lo, perByte);
      hi = std::max(hi, perByte);
    }
    if (lo > 0) std::printf("  largest/smallest %.2f", hi / lo);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Without options: interleaved repetitions. With options, Google Benchmark's own defaults.
  std::vector<char*> args(argv, argv + argc);
  static char repetitions[] = "--benchmark_repetitions=3";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (argc == 1) args.insert(args.end(), {repetitions, interleave});
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);

  kqSetLogSink([](const char*, const char*) {});  // refusals would drown the table
  // The allocator keeps what is freed (see the top of the file).
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  RegisterAll();
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  if (gFailed) std::fprintf(stderr, "bench_data_xml: a document did not read\n");
  return gFailed ? 1 : 0;
}
