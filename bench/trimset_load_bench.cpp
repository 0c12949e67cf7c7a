// Loading a large Trimset file: 50,000 variables of every kind must parse and
// index in well under a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sis/host/trimset_json.h"

namespace {

// The CPU time of this thread: a colleague's process taking the processor
// meanwhile does not count.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Writes a Trimset of `count` variables: scalars, word tables, maps and texts.
std::string MakeTrimsetFile(int count) {
  const std::string path = "/tmp/sis_bench_trimset_" + std::to_string(count) + ".json";
  std::ofstream out(path);
  out << "{\"instance\": 8, \"constants\": {\"VALUSER_LSTSEL\": \"0x10\"}, \"variables\": [\n";
  for (int i = 0; i < count; ++i) {
    if (i != 0) out << ",\n";
    out << "{\"name\": \"VAR_" << i << "_0\", \"id\": " << i + 1;
    switch (i % 4) {
      case 0: out << ", \"value\": " << i; break;
      case 1: out << ", \"kind\": \"words\", \"value\": [1, 2, 3, 4, 5, 6, 7, \"0xFFFF\"]"; break;
      case 2:
        out << ", \"kind\": \"map\", \"value\": {\"x\": [0, 1000, 2000], \"y\": [10, 20], "
               "\"values\": [[1, 2], [3, 4], [5, 6]]}";
        break;
      case 3: out << ", \"kind\": \"text\", \"value\": \"Label " << i << "\""; break;
    }
    out << ", \"attributes\": \"0x80000000\", \"label\": \"Variable " << i << "\"}";
  }
  out << "]}\n";
  return path;
}

// Loads the file once; false (the benchmark skipped) when it cannot.
bool LoadOnce(benchmark::State& state, const std::string& path, int count) {
  sis::host::Trimset ts;
  std::string error;
  if (!sis::host::LoadTrimsetFile(path, ts, error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  benchmark::DoNotOptimize(ts.FindId(count / 2));
  return true;
}

void BM_LoadTrimset(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = MakeTrimsetFile(count);
  for (auto _ : state) {
    if (!LoadOnce(state, path, count)) break;
  }
  state.SetItemsProcessed(state.iterations() * count);
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadTrimset)->Arg(50000)->Unit(benchmark::kMillisecond);

// The JSON reading alone, to tell it from the Trimset's own work.
void BM_ParseJsonOnly(benchmark::State& state) {
  const std::string path = MakeTrimsetFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str());
    benchmark::DoNotOptimize(j.size());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_ParseJsonOnly)->Arg(50000)->Unit(benchmark::kMillisecond);

// The figure kept under its goal: loading ÷ parsing the same file's JSON alone,
// the two timed in turn within each iteration so that a load on the machine
// weighs on both; the median of the iterations' ratios.
void BM_LoadOverParse(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = MakeTrimsetFile(count);
  std::vector<double> ratios;
  for (auto _ : state) {
    const auto t0 = ThreadSeconds();
    {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      nlohmann::json j = nlohmann::json::parse(text.str());
      benchmark::DoNotOptimize(j.size());
    }
    const auto t1 = ThreadSeconds();
    if (!LoadOnce(state, path, count)) break;
    const auto t2 = ThreadSeconds();
    ratios.push_back((t2 - t1) / (t1 - t0));
  }
  if (!ratios.empty()) {
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["goal"] = 1.5;
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadOverParse)->Arg(50000)->Iterations(21)->Unit(benchmark::kMillisecond);

// Name and identifier lookups in a loaded Trimset stay constant-time.
void BM_Lookup(benchmark::State& state) {
  sis::host::Trimset ts;
  for (int i = 0; i < 50000; ++i) {
    sis::host::Variable v;
    v.name = "VAR_" + std::to_string(i) + "_0";
    v.id = i + 1;
    ts.AddVariable(std::move(v));
  }
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ts.Find("VAR_" + std::to_string(i % 50000) + "_0"));
    benchmark::DoNotOptimize(ts.FindId(i % 50000 + 1));
    ++i;
  }
}
BENCHMARK(BM_Lookup);

}  // namespace

BENCHMARK_MAIN();
