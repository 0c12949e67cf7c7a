// Heap kept by 1024 open instances of one plug-in on its example Trimset
// (goal: 10 MiB at most, so that 19 plug-ins stay within 200 MiB), for every
// plug-in library in the plugins folder: a new plug-in is measured as soon as
// it is built. The ratio printed is the figure over its goal.
//
// The host's own share is left out: the Trimsets are attached and the library
// loaded before the first count, the trace is emptied after each opening and
// no user interface records anything (the platform's headless backend).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "live_heap.h"
#include "sis/host/host.h"
#include "sis/host/trimset_json.h"

namespace {

namespace fs = std::filesystem;
using sis::host::Host;
using sis::host::HostOptions;
using sis::host::Trimset;

constexpr int32_t kInstances = 1024;
constexpr double kGoalMiB = 10;

// The plug-in libraries built: NAME.so, without the French satellites
// (NAMEFRA.so) and the shared libraries (libNAME.so).
std::vector<std::string> BuiltPlugins(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string file = e.path().filename().string();
    if (e.path().extension() != ".so" || file.rfind("lib", 0) == 0) continue;
    const std::string name = e.path().stem().string();
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "FRA") == 0 &&
        fs::exists(dir / (name.substr(0, name.size() - 3) + ".so")))
      continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The plug-in's example Trimset (examples/<name in lower case>/, the first
// that names it, fault variants left out), holding that plug-in alone.
bool ExampleTrimset(const std::string& plugin, Trimset& out, std::string& error) {
  std::string lower = plugin;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const fs::path dir = fs::path(SIS_SOURCE_DIR) / "examples" / lower;
  std::vector<fs::path> files;
  if (fs::is_directory(dir))
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string f = e.path().filename().string();
      if (f.size() > 13 && f.ends_with(".trimset.json") && f.find("fault") == std::string::npos) files.push_back(e.path());
    }
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    Trimset ts;
    if (!sis::host::LoadTrimsetFile(f.string(), ts, error)) return false;
    if (ts.Plugin(plugin) == nullptr) continue;
    std::erase_if(ts.plugins, [&](const sis::host::PluginEntry& p) { return p.name != plugin; });
    out = std::move(ts);
    return true;
  }
  error = "no example Trimset names " + plugin + " in " + dir.string();
  return false;
}

void BM_InstanceHeap(benchmark::State& state, const std::string& plugin) {
  Trimset example;
  std::string error;
  if (!ExampleTrimset(plugin, example, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    HostOptions options;
    options.recordCalls = false;
    Host host(options);
    for (int32_t i = 0; i < kInstances; ++i) {
      auto ts = std::make_unique<Trimset>(example);
      ts->instance = i;
      host.Attach(std::move(ts));
    }
    if (!host.LoadAll(SIS_DEFAULT_PLUGIN_DIR, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    host.GetTrace().Clear();
    const size_t before = sis::testing::LiveHeapBytes();
    for (int32_t i = 0; i < kInstances; ++i) {
      host.Open(i);
      host.GetTrace().Clear();
    }
    const size_t open = sis::testing::LiveHeapBytes();
    for (int32_t i = 0; i < kInstances; ++i) {
      host.Close(i);
      host.GetTrace().Clear();
    }
    const double mib = static_cast<double>(open > before ? open - before : 0) / (1 << 20);
    state.counters["MiB"] = mib;
    state.counters["ratio"] = mib / kGoalMiB;
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const std::string& plugin : BuiltPlugins(SIS_DEFAULT_PLUGIN_DIR))
    benchmark::RegisterBenchmark(("BM_InstanceHeap/" + plugin).c_str(), BM_InstanceHeap, plugin)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
