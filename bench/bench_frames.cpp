// Frame, key and key-to-frame benchmarks, each set against the frame floor
// measured in the same run: one fill of the whole 360 by 396 surface plus one
// full copy, the least any full redraw followed by a full copy can cost.
// After the runs a short table gives every median as a multiple of the floor
// and checks it against its budget.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "game/game.h"
#include "platform/forms.h"
#include "platform/frontend.h"
#include "platform/graphics.h"
#include "platform/sdl/keymap.h"
#include "support/alloc_count.h"
#include "support/session_keys.h"
#include "view/renderer.h"
#include "view/texts.h"

namespace {

using namespace game;

constexpr const char* kFloorName = "Floor/fill+copy";
#ifdef TV_BUILD_TYPE
constexpr const char* kBuildType = TV_BUILD_TYPE;
#else
constexpr const char* kBuildType = "unknown";
#endif

// ---- Game states, reached by keys the way a player reaches them ----

// Each returns an empty string when the state is the one meant.
using Setup = std::string (*)();

void Press(const perf::Keys& keys, std::size_t count) {
  for (std::size_t i = 0; i < count && i < keys.size(); ++i) HandleKey(keys[i]);
}

int PlacedPieces() {
  bool seen[PieceCount + 1] = {};
  int placed = 0;
  for (int x = PlayLeft; x <= PlayRight; ++x) {
    for (int y = PlayTop; y <= PlayBottom; ++y) {
      const Int v = Board[x][y];
      if (v >= 1 && v <= PieceCount && !seen[v]) {
        seen[v] = true;
        ++placed;
      }
    }
  }
  return placed;
}

// Plays the solution until `pieces` are down and nothing is held.
std::string PlayUntilPlaced(int pieces) {
  ZeroGameState();
  for (const std::uint16_t key : perf::PlaythroughKeys()) {
    HandleKey(key);
    if (Holding == 0 && PlacedPieces() == pieces) return {};
  }
  return "the playthrough never had " + std::to_string(pieces) + " pieces down";
}

std::string TitleState() {
  ZeroGameState();
  return {};
}

std::string NewGameState() {
  ZeroGameState();
  HandleKey(KeyEnter);
  return Scene == ScenePlay && PlacedPieces() == 0 ? "" : "Enter did not start a game";
}

// Six pieces down and the seventh in the hand, floating over some of them.
std::string InProgressState() {
  std::string problem = PlayUntilPlaced(6);
  if (!problem.empty()) return problem;
  Press(perf::KeysFromLetters("ZEX"), 3);
  int over = 0;
  for (int x = PlayLeft; x <= PlayRight; ++x)
    for (int y = PlayTop; y <= PlayBottom; ++y) over += Hand[x][y] > 0 && Board[x][y] > 0;
  if (Holding != 1 || over == 0) return "no piece in the hand over placed pieces";
  return {};
}

std::string TakeOutState() {
  std::string problem = PlayUntilPlaced(4);
  if (!problem.empty()) return problem;
  Press(perf::KeysFromLetters("ZDX"), 3);
  return Mode == ModeTakeOut && Holding == 0 && Mirror == 1 ? "" : "not in take-out mode";
}

std::string ClearState() {
  ZeroGameState();
  Press(perf::PlaythroughKeys(), perf::PlaythroughKeys().size());
  return Scene == SceneClear ? "" : "the playthrough did not clear the board";
}

// The session must be a loop from the title through CLEAR back to the title.
std::string CheckSession() {
  ZeroGameState();
  bool cleared = false;
  for (const std::uint16_t key : perf::SessionKeys()) {
    HandleKey(key);
    cleared = cleared || Scene == SceneClear;
  }
  if (!cleared) return "the session never reaches CLEAR";
  if (Scene != SceneTitle) return "the session does not end on the title";
  return {};
}

void AddHeapCounters(benchmark::State& state, std::uint64_t allocationsBefore,
                     std::uint64_t glyphsBefore) {
  if (perf::HeapCounting()) {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(perf::HeapAllocations() - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
  }
  state.counters["glyphs"] =
      benchmark::Counter(static_cast<double>(platform::TextRenderings() - glyphsBefore),
                         benchmark::Counter::kAvgIterations);
}

// ---- The benchmarks ----

struct TSurfacePair {
  SDL_Surface* drawing = nullptr;
  SDL_Surface* shown = nullptr;
  TSurfacePair() {
    for (SDL_Surface** s : {&drawing, &shown}) {
      *s = SDL_CreateRGBSurfaceWithFormat(0, view::FrameWidth, view::FrameHeight, 32,
                                          SDL_PIXELFORMAT_XRGB8888);
      if (*s) SDL_SetSurfaceBlendMode(*s, SDL_BLENDMODE_NONE);
    }
  }
  ~TSurfacePair() {
    SDL_FreeSurface(shown);
    SDL_FreeSurface(drawing);
  }
  TSurfacePair(const TSurfacePair&) = delete;
  TSurfacePair& operator=(const TSurfacePair&) = delete;
};

// The floor: the drawing surface filled and copied as one block each with the
// fastest plain routines there are (the C library's wmemset, which fills
// 32-bit words with vector stores, and memcpy): the least a full redraw
// followed by a full copy can cost.
void Floor(benchmark::State& state) {
  TSurfacePair s;
  if (!s.drawing || !s.shown) {
    state.SkipWithError("cannot create the surfaces");
    return;
  }
  static_assert(sizeof(wchar_t) == sizeof(Uint32), "pixels are filled as wchar_t");
  const int rowBytes = view::FrameWidth * 4;
  if (s.drawing->pitch != rowBytes || s.shown->pitch != rowBytes) {
    state.SkipWithError("the surfaces have padded rows");
    return;
  }
  const Uint32 black = SDL_MapRGB(s.drawing->format, 0, 0, 0);
  const auto count = static_cast<std::size_t>(view::FrameWidth) * view::FrameHeight;
  for (auto _ : state) {
    std::wmemset(static_cast<wchar_t*>(s.drawing->pixels), static_cast<wchar_t>(black), count);
    std::memcpy(s.shown->pixels, s.drawing->pixels, count * 4);
    benchmark::ClobberMemory();
  }
}

// The same fill and copy through SDL (SDL_FillRect, SDL_BlitSurface), for
// comparison: SDL's SSE paths use non-temporal stores, which bypass the cache.
void FloorThroughSdl(benchmark::State& state) {
  TSurfacePair s;
  if (!s.drawing || !s.shown) {
    state.SkipWithError("cannot create the surfaces");
    return;
  }
  const Uint32 black = SDL_MapRGB(s.drawing->format, 0, 0, 0);
  for (auto _ : state) {
    SDL_FillRect(s.drawing, nullptr, black);
    SDL_BlitSurface(s.drawing, nullptr, s.shown, nullptr);
    benchmark::ClobberMemory();
  }
}

void DrawScreen(benchmark::State& state, Setup setup) {
  view::THeadlessFrame frame;
  const std::string problem = setup();
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  view::DrawScreen();  // the first frame of a state may fill caches
  const std::uint64_t allocations = perf::HeapAllocations();
  const std::uint64_t glyphs = platform::TextRenderings();
  for (auto _ : state) {
    view::DrawScreen();
    benchmark::ClobberMemory();
  }
  AddHeapCounters(state, allocations, glyphs);
}

void HandleKeys(benchmark::State& state) {
  const std::string problem = CheckSession();
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  const perf::Keys& keys = perf::SessionKeys();
  ZeroGameState();
  std::size_t i = 0;
  for (auto _ : state) {
    HandleKey(keys[i]);
    if (++i == keys.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

// The key-down events a keyboard sends for the session's keys.
SDL_Keysym KeysymFor(std::uint16_t key) {
  struct TSdlKey {
    std::uint16_t code;
    SDL_Scancode scancode;
    SDL_Keycode sym;
  };
  static constexpr TSdlKey kKeys[] = {
      {KeyEnter, SDL_SCANCODE_RETURN, SDLK_RETURN},
      {KeyLeft, SDL_SCANCODE_LEFT, SDLK_LEFT},
      {KeyUp, SDL_SCANCODE_UP, SDLK_UP},
      {KeyRight, SDL_SCANCODE_RIGHT, SDLK_RIGHT},
      {KeyDown, SDL_SCANCODE_DOWN, SDLK_DOWN},
      {KeyZ, SDL_SCANCODE_Z, SDLK_z},
      {KeyX, SDL_SCANCODE_X, SDLK_x},
      {Key0, SDL_SCANCODE_0, SDLK_0},
  };
  SDL_Keysym k{};
  for (const TSdlKey& entry : kKeys) {
    if (entry.code == key) {
      k.scancode = entry.scancode;
      k.sym = entry.sym;
    }
  }
  return k;
}

// The game's own window, made once, on the video driver SDL_VIDEODRIVER names
// (dummy unless the caller chose another).
TForm1* MainWindow(std::string& problem) {
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    try {
      platform::Application->Title = view::GameName;
      platform::Application->Initialize();
      platform::Application->CreateForm(Form1);
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  problem = failure;
  return failure.empty() ? Form1 : nullptr;
}

// Everything between a key-down event and the frame on the window surface:
// the key code, HandleKey and DrawScreen in the form's key handler, then the
// message loop's present (blit onto the window surface and its update).
void KeyToFrame(benchmark::State& state) {
  std::string problem = CheckSession();
  TForm1* form = problem.empty() ? MainWindow(problem) : nullptr;
  if (!form) {
    state.SkipWithError(problem.c_str());
    return;
  }
  std::vector<SDL_Keysym> events;
  for (const std::uint16_t key : perf::SessionKeys()) {
    events.push_back(KeysymFor(key));
    if (platform::VirtualKeyFromSdl(events.back()) != key) {
      state.SkipWithError(
          ("the key map turns a key event into something other than " + std::to_string(key))
              .c_str());
      return;
    }
  }
  ZeroGameState();
  form->FormCreate(form);  // points the renderer back at the window's images
  form->Present();
  const std::uint64_t allocations = perf::HeapAllocations();
  const std::uint64_t glyphs = platform::TextRenderings();
  std::size_t i = 0;
  for (auto _ : state) {
    form->DispatchKeyDown(platform::VirtualKeyFromSdl(events[i]), 0);
    if (form->Dirty()) form->Present();
    if (++i == events.size()) i = 0;
  }
  AddHeapCounters(state, allocations, glyphs);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?");
}

// A drag step and a whole take-out through the form's pointer handlers, each
// followed by the present, as KeyToFrame does for a key.
using Gesture = void (*)(TForm1& form, std::size_t i);

// A held I dragged by its cursor cell between two cells of the board: each
// move is one arrow and one frame.
void DragStep(TForm1& form, std::size_t i) {
  const int y = i % 2 ? 198 : 162;  // rows 5 and 4
  form.DispatchMouseMove(0, 180, y);
}

// A tap on the stock's T (to 出す, the choice, Enter), then a tap on the
// stock column that sends it back: two gestures, two frames.
void TakeOutAndReturn(TForm1& form, std::size_t) {
  form.DispatchMouseDown(platform::TMouseButton::mbLeft, 0, 36, 306);
  form.DispatchMouseUp(platform::TMouseButton::mbLeft, 0, 36, 306);
  if (form.Dirty()) form.Present();
  form.DispatchMouseDown(platform::TMouseButton::mbLeft, 0, 8, 20);
  form.DispatchMouseUp(platform::TMouseButton::mbLeft, 0, 8, 20);
}

void GestureToFrame(benchmark::State& state, Gesture gesture, bool dragging) {
  std::string problem;
  TForm1* form = MainWindow(problem);
  if (!form) {
    state.SkipWithError(problem.c_str());
    return;
  }
  // The drag of an earlier run of this benchmark ends first.
  form->DispatchMouseUp(platform::TMouseButton::mbLeft, 0, platform::LostPointer,
                        platform::LostPointer);
  ZeroGameState();
  form->FormCreate(form);
  form->Present();
  form->DispatchKeyDown(KeyEnter, 0);
  if (dragging) {
    // The I out with a tap, then pressed at its cursor cell and dragged.
    form->DispatchMouseDown(platform::TMouseButton::mbLeft, 0, 36, 54);
    form->DispatchMouseUp(platform::TMouseButton::mbLeft, 0, 36, 54);
    form->DispatchMouseDown(platform::TMouseButton::mbLeft, 0, 180, 162);
    form->DispatchMouseMove(0, 180, 198);
    if (Holding != 1 || CursorY != 5) {
      state.SkipWithError("the drag did not pick up the I");
      return;
    }
  }
  form->Present();
  const std::uint64_t allocations = perf::HeapAllocations();
  const std::uint64_t glyphs = platform::TextRenderings();
  std::size_t i = 0;
  for (auto _ : state) {
    gesture(*form, i++);
    if (form->Dirty()) form->Present();
  }
  if (!dragging && (Holding != 0 || StockOut[5] != 0))
    state.SkipWithError("the T was not returned");
  AddHeapCounters(state, allocations, glyphs);
  state.SetItemsProcessed(state.iterations());
}

// ---- The table ----

struct TBudget {
  const char* name;
  double floorRatio;   // the most allowed, as a multiple of the floor; 0: none
  double nanoseconds;  // the most allowed, absolute; 0: none
  const char* text;
};

constexpr TBudget kBudgets[] = {
    {kFloorName, 0, 0, "-"},
    {"Floor/sdl_fill+blit", 0, 0, "-"},
    {"DrawScreen/title", 1.5, 0, "<= 1.5x floor"},
    {"DrawScreen/new_game", 0, 0, "-"},
    {"DrawScreen/in_progress", 2.0, 0, "<= 2x floor"},
    {"DrawScreen/take_out", 0, 0, "-"},
    {"DrawScreen/clear", 1.5, 0, "<= 1.5x floor"},
    {"HandleKey/session", 0, 1000, "< 1 us a key"},
    {"KeyToFrame/session", 0, 1e6, "<= 1 ms a key"},
    {"GestureToFrame/drag_step", 0, 1e6, "<= 1 ms a key"},
    {"GestureToFrame/take_out", 0, 2e6, "<= 1 ms a frame"},
};

// Prints the usual console report (or nothing of it, with --summary-only),
// keeps every benchmark's median and finishes with the table.
class TFloorTable : public benchmark::ConsoleReporter {
 public:
  explicit TFloorTable(bool summaryOnly) : summaryOnly_(summaryOnly) {}

  bool ReportContext(const Context& context) override {
    cpus_ = context.cpu_info.num_cpus;
    return summaryOnly_ ? true : ConsoleReporter::ReportContext(context);
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    if (!summaryOnly_) ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      Result& r = results_[run.run_name.function_name];
      r.order = static_cast<int>(run.family_index);
      if (run.error_occurred) {
        r.error = run.error_message;
        continue;
      }
      const double ns =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      auto counter = [&](const char* name) {
        auto it = run.counters.find(name);
        return it == run.counters.end() ? -1.0 : static_cast<double>(it->second);
      };
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name != "median") continue;
        r.median = ns;
        r.allocs = counter("allocs");
        r.glyphs = counter("glyphs");
      } else {
        r.times.push_back(ns);
        r.allocs = std::max(r.allocs, counter("allocs"));
        r.glyphs = std::max(r.glyphs, counter("glyphs"));
      }
      r.label = run.report_label;
    }
  }

  void Finalize() override {
    if (!summaryOnly_) ConsoleReporter::Finalize();
    std::vector<std::pair<std::string, Result*>> rows;
    for (auto& [name, r] : results_) rows.emplace_back(name, &r);
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.second->order < b.second->order; });
    const auto floorRun = results_.find(kFloorName);
    const double floor = floorRun == results_.end() || !floorRun->second.error.empty()
                             ? 0
                             : Median(floorRun->second);
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&now));
    std::printf(
        "\nframes and keys (%d CPUs, %s, %s build; medians; floor = one fill + one copy"
        " of %dx%d)\n",
        cpus_, date, kBuildType, view::FrameWidth, view::FrameHeight);
    std::printf("%-28s %10s %8s %7s %7s  %-14s %s\n", "benchmark", "time", "x floor", "allocs",
                "glyphs", "budget", "verdict");
    for (const auto& [name, r] : rows) {
      const TBudget* budget = nullptr;
      for (const TBudget& b : kBudgets)
        if (name == b.name) budget = &b;
      if (!r->error.empty()) {
        std::printf("%-28s error: %s\n", name.c_str(), r->error.c_str());
        failed_ = true;
        continue;
      }
      const double ns = Median(*r);
      const double ratio = floor > 0 ? ns / floor : 0;
      const bool perFrame = name.rfind("HandleKey", 0) != 0;
      std::string verdict = "-";
      if (budget && budget->floorRatio > 0 && floor > 0)
        verdict = ratio <= budget->floorRatio ? "met" : "MISSED";
      if (budget && budget->nanoseconds > 0) verdict = ns <= budget->nanoseconds ? "met" : "MISSED";
      if (verdict == "MISSED") missed_ = true;
      std::string label = name + (r->label.empty() ? "" : " (" + r->label + ")");
      std::printf("%-28s %10s %8s %7s %7s  %-14s %s\n", label.c_str(), Time(ns).c_str(),
                  !perFrame   ? "-"
                  : floor > 0 ? Fixed(ratio, 2).c_str()
                              : "?",
                  Count(r->allocs).c_str(), Count(r->glyphs).c_str(), budget ? budget->text : "-",
                  verdict.c_str());
    }
    // No frame after the first may allocate or rasterise.
    double allocs = -1, glyphs = -1;
    for (const auto& [name, r] : rows) {
      if (name.rfind("DrawScreen/", 0) != 0 && name.rfind("KeyToFrame/", 0) != 0 &&
          name.rfind("GestureToFrame/", 0) != 0)
        continue;
      allocs = std::max(allocs, r->allocs);
      glyphs = std::max(glyphs, r->glyphs);
    }
    if (allocs >= 0 || glyphs >= 0) {
      const bool dirty = allocs > 0 || glyphs > 0;
      if (dirty) missed_ = true;
      const char* verdict = dirty ? "MISSED" : allocs < 0 ? "allocations not counted" : "met";
      std::printf("%-28s %10s %8s %7s %7s  %-14s %s\n", "per frame after the first", "", "",
                  Count(allocs).c_str(), Count(glyphs).c_str(), "0 and 0", verdict);
    }
    if (floor <= 0) std::printf("(the floor was not measured in this run: no ratios)\n");
    std::fflush(stdout);
  }

  bool Failed() const { return failed_; }
  bool Missed() const { return missed_; }

 private:
  struct Result {
    int order = -1;
    double median = -1;
    std::vector<double> times;
    double allocs = -1, glyphs = -1;
    std::string label, error;
  };

  static double Median(const Result& r) {
    if (r.median >= 0) return r.median;
    if (r.times.empty()) return 0;
    std::vector<double> t = r.times;
    std::sort(t.begin(), t.end());
    const std::size_t n = t.size();
    return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
  }
  static std::string Fixed(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
  }
  static std::string Time(double ns) {
    if (ns < 1e3) return Fixed(ns, 1) + " ns";
    if (ns < 1e6) return Fixed(ns / 1e3, 1) + " us";
    return Fixed(ns / 1e6, 2) + " ms";
  }
  static std::string Count(double v) { return v < 0 ? "-" : Fixed(v, v == 0 ? 0 : 2); }

  bool summaryOnly_;
  int cpus_ = 0;
  bool failed_ = false, missed_ = false;
  std::map<std::string, Result> results_;
};

}  // namespace

int main(int argc, char** argv) {
  bool summaryOnly = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--summary-only") == 0) {
      summaryOnly = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;

  // No display is needed unless the caller asks for a real one.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  platform::UseFonts(view::GameFont, view::BuiltInTexts());

  benchmark::RegisterBenchmark(kFloorName, Floor)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Floor/sdl_fill+blit", FloorThroughSdl)
      ->Unit(benchmark::kMicrosecond);
  const std::pair<const char*, Setup> scenes[] = {{"DrawScreen/title", TitleState},
                                                  {"DrawScreen/new_game", NewGameState},
                                                  {"DrawScreen/in_progress", InProgressState},
                                                  {"DrawScreen/take_out", TakeOutState},
                                                  {"DrawScreen/clear", ClearState}};
  for (const auto& [name, setup] : scenes) {
    benchmark::RegisterBenchmark(name, [setup = setup](benchmark::State& s) {
      DrawScreen(s, setup);
    })->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("HandleKey/session", HandleKeys)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark("KeyToFrame/session", KeyToFrame)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("GestureToFrame/drag_step", [](benchmark::State& s) {
    GestureToFrame(s, DragStep, true);
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("GestureToFrame/take_out", [](benchmark::State& s) {
    GestureToFrame(s, TakeOutAndReturn, false);
  })->Unit(benchmark::kMicrosecond);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  TFloorTable table(summaryOnly);
  benchmark::RunSpecifiedBenchmarks(&table);
  benchmark::Shutdown();
  return table.Failed() ? 1 : 0;
}
