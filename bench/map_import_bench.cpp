// Vt7Cnv's import of the largest maps that fit a Trimset table, from reading
// the file to the converted table, as a ratio to a memcpy of the table's bytes
// (goal: 3 at most), and the conversion alone (the file's bytes in memory to
// the table) over the same memcpy. They are timed in turn, a batch each, in
// this thread's processor time; the median of the batches' ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "CnvFileReader.h"
#include "CnvMapConvert.h"
#include "CnvMapFile.h"

namespace {

// The CPU time of this thread: a colleague's process taking the processor
// meanwhile does not count.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

using vt7cnv::MapKind;

// A file of `kind` with x × y breakpoints (x alone for the one-axis kind),
// strictly increasing axes and varied values.
std::string WriteMapFile(MapKind kind, size_t x, size_t y) {
  std::vector<uint8_t> b = {0, 0, static_cast<uint8_t>(x)};
  auto word = [&b](size_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  if (kind == MapKind::InjectorsCorrection) {
    for (size_t i = 0; i < x; ++i) word(100 + 7 * i);
    for (size_t i = 0; i < x; ++i) word((i * 40503) & 0xFFFF);
  } else {
    b.push_back(static_cast<uint8_t>(y));
    for (size_t i = 0; i < x; ++i) word(100 + 7 * i);
    for (size_t i = 0; i < y; ++i) word(50 + 3 * i);
    for (size_t i = 0; i < x * y; ++i) {
      if (kind == MapKind::Ignition) b.push_back(static_cast<uint8_t>(i * 37));
      else word((i * 40503) & 0xFFFF);
    }
  }
  const std::string path = "/tmp/sis_bench_map_" + std::to_string(static_cast<int>(kind)) + "_" +
                           std::to_string(x) + "x" + std::to_string(y);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return path;
}

// One import as the plug-in runs it: the chosen file read, checked and
// converted into the table written to the host, the instance's buffers reused.
bool Import(MapKind kind, const std::string& path, std::vector<uint8_t>& bytes, sis::WordTable& table) {
  return vt7cnv::ReadWholeFile(path, vt7cnv::kMaxMapFileBytes, bytes) &&
         vt7cnv::ImportMap(kind, bytes.data(), bytes.size(), table);
}

void BM_MapImport(benchmark::State& state) {
  const auto kind = static_cast<MapKind>(state.range(0));
  const auto x = static_cast<size_t>(state.range(1));
  const auto y = static_cast<size_t>(state.range(2));
  const std::string path = WriteMapFile(kind, x, y);
  std::vector<uint8_t> bytes;
  sis::WordTable table;
  if (!Import(kind, path, bytes, table)) {
    state.SkipWithError("the map file was refused");
    return;
  }
  const size_t tableBytes = table.size() * 2;
  std::vector<uint8_t> from(tableBytes, 1), to(tableBytes);
  constexpr int kBatch = 16;
  std::vector<double> ratios, conversions;
  for (auto _ : state) {
    const auto t0 = ThreadSeconds();
    for (int i = 0; i < kBatch; ++i) {
      benchmark::DoNotOptimize(from.data());
      std::memcpy(to.data(), from.data(), tableBytes);
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    }
    const auto t1 = ThreadSeconds();
    for (int i = 0; i < kBatch; ++i) {
      Import(kind, path, bytes, table);
      benchmark::DoNotOptimize(table.data());
    }
    const auto t2 = ThreadSeconds();
    for (int i = 0; i < kBatch; ++i) {
      vt7cnv::ImportMap(kind, bytes.data(), bytes.size(), table);
      benchmark::DoNotOptimize(table.data());
    }
    const auto t3 = ThreadSeconds();
    ratios.push_back((t2 - t1) / (t1 - t0));
    conversions.push_back((t3 - t2) / (t1 - t0));
  }
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  std::nth_element(conversions.begin(), conversions.begin() + conversions.size() / 2, conversions.end());
  state.counters["ratio"] = ratios[ratios.size() / 2];
  // The same without reading the file: its bytes in memory to the table.
  state.counters["convert"] = conversions[conversions.size() / 2];
  state.counters["goal"] = 3;
  state.counters["words"] = static_cast<double>(table.size());
  std::remove(path.c_str());
}
// The largest maps that fit a table: 179 × 179 and 255 × 126 for each
// two-axis kind, 255 breakpoints for the one-axis kind.
BENCHMARK(BM_MapImport)
    ->ArgNames({"kind", "x", "y"})
    ->Args({static_cast<int>(MapKind::Injection), 179, 179})
    ->Args({static_cast<int>(MapKind::Injection), 255, 126})
    ->Args({static_cast<int>(MapKind::Ignition), 179, 179})
    ->Args({static_cast<int>(MapKind::Ignition), 255, 126})
    ->Args({static_cast<int>(MapKind::CoilLoad), 179, 179})
    ->Args({static_cast<int>(MapKind::CoilLoad), 255, 126})
    ->Args({static_cast<int>(MapKind::InjectionPhase), 179, 179})
    ->Args({static_cast<int>(MapKind::InjectorsCorrection), 255, 1})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
