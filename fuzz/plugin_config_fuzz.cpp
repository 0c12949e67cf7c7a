// libFuzzer target: each plug-in's reading of its configuration. The input
// picks a plug-in of plugin_list.h and rewrites variables of its example
// Trimset: the tables, maps, texts and values it reads, with any bytes and,
// when asked, another kind (a table where a value was, a text without its
// NUL as a word table ...). The Trimset is then opened, saved and closed in
// the trial host, and one of the plug-in's actions may be begun (its dialogs
// cancelled). The plug-ins stay loaded from one input to the next.
//   byte 0: bits 0-5 the plug-in (modulo their number), bit 6 begin an action
//   byte 1: the action (modulo the plug-in's actions)
//   then records: variable (index in the Trimset, modulo their number),
//                 kind (modulo 5: 0 as it is, 1 words, 2 longs, 3 text,
//                 4 value), byte count (16 bits, little-endian), the bytes
// Words and longs are taken little-endian as they stand, length word
// included (so it may lie).
//
// SIS_FUZZ_WRITE_SEEDS=<folder> writes a seed per example Trimset of the
// list instead (its tables as records) and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "plugin_list.h"
#include "silent_ui.h"
#include "sis/host/host.h"
#include "sis/host/trimset.h"
#include "sis/host/trimset_json.h"

namespace {

using sis::host::Kind;
using sis::host::Trimset;
using sis::host::Variable;

struct Target {
  const sis::fuzz::FuzzedPlugin* plugin;
  Trimset base;
  std::vector<std::string> actions;  // the plug-in's own
  size_t runs = 0;
};

struct Bench {
  sis::fuzz::SilentUi ui;
  std::unique_ptr<sis::host::Host> host;
  std::vector<Target> targets;
};

Bench* gBench = nullptr;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "plugin_config_fuzz: %s\n", why.c_str());
  std::exit(1);
}

Trimset LoadExample(const char* file) {
  Trimset ts;
  std::string error;
  if (!sis::host::LoadTrimsetFile(std::string(SIS_FUZZ_EXAMPLES_DIR) + "/" + file, ts, error)) Fail(error);
  return ts;
}

template <class T>
void AppendLittleEndian(std::vector<uint8_t>& out, T value) {
  const auto v = static_cast<std::make_unsigned_t<T>>(value);
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The bytes a record gives for the variable as it stands.
std::vector<uint8_t> BytesOf(const Variable& v) {
  std::vector<uint8_t> out;
  switch (v.kind) {
    case Kind::Value: AppendLittleEndian(out, v.value); break;
    case Kind::Words:
    case Kind::Map:
      for (uint16_t w : v.words) AppendLittleEndian(out, w);
      break;
    case Kind::Longs:
      for (int32_t l : v.longs) AppendLittleEndian(out, l);
      break;
    case Kind::Text: out.assign(v.text.begin(), v.text.end()); break;
  }
  return out;
}

uint8_t KindByte(Kind kind, Kind baseKind) {
  if (kind == baseKind) return 0;
  switch (kind) {
    case Kind::Words:
    case Kind::Map: return 1;
    case Kind::Longs: return 2;
    case Kind::Text: return 3;
    case Kind::Value: return 4;
  }
  return 0;
}

// A seed: every variable of `example` that the base lacks as it stands.
std::vector<uint8_t> Seed(uint8_t index, const Trimset& base, const Trimset& example) {
  std::vector<uint8_t> seed = {index, 0};
  const auto& vars = base.Variables();
  for (size_t i = 0; i < vars.size() && i < 256; ++i) {
    const Variable* v = example.Find(vars[i].name);
    if (v == nullptr || (v->kind == Kind::Value && v->Value() == vars[i].Value() && &example != &base)) continue;
    const auto bytes = BytesOf(*v);
    if (bytes.size() > 0xFFFF) continue;
    seed.push_back(static_cast<uint8_t>(i));
    seed.push_back(KindByte(v->kind, vars[i].kind));
    AppendLittleEndian(seed, static_cast<uint16_t>(bytes.size()));
    seed.insert(seed.end(), bytes.begin(), bytes.end());
  }
  return seed;
}

void WriteSeeds(const std::string& folder) {
  uint8_t index = 0;
  for (const auto& plugin : sis::fuzz::kFuzzedPlugins) {
    const Trimset base = LoadExample(plugin.trimset);
    std::vector<std::vector<uint8_t>> seeds = {Seed(index, base, base)};
    if (plugin.moreSeeds) seeds.push_back(Seed(index, base, LoadExample(plugin.moreSeeds)));
    for (size_t s = 0; s < seeds.size(); ++s) {
      std::ofstream out(folder + "/" + plugin.name + "-" + std::to_string(s), std::ios::binary);
      out.write(reinterpret_cast<const char*>(seeds[s].data()), static_cast<std::streamsize>(seeds[s].size()));
      if (!out) Fail("cannot write the seeds to " + folder);
    }
    ++index;
  }
}

void PrintRuns() {
  if (gBench == nullptr) return;
  std::fprintf(stderr, "plugin_config_fuzz: runs per plug-in:");
  for (const auto& t : gBench->targets) std::fprintf(stderr, " %s %zu", t.plugin->name, t.runs);
  std::fprintf(stderr, "\n");
}

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t Left() const { return size_ - at_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  const uint8_t* Take(size_t n, size_t& got) {
    got = std::min(n, Left());
    const uint8_t* p = data_ + at_;
    at_ += got;
    return p;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

template <class T>
std::vector<T> LittleEndian(const uint8_t* p, size_t size) {
  std::vector<T> out(size / sizeof(T));
  for (size_t i = 0; i < out.size(); ++i) {
    std::make_unsigned_t<T> v = 0;
    for (size_t b = 0; b < sizeof(T); ++b) v |= static_cast<std::make_unsigned_t<T>>(p[i * sizeof(T) + b]) << (8 * b);
    out[i] = static_cast<T>(v);
  }
  return out;
}

void Rewrite(Variable& v, uint8_t kind, const uint8_t* p, size_t size) {
  static const Kind kKinds[] = {Kind::Words, Kind::Longs, Kind::Text, Kind::Value};
  if (kind % 5 != 0) {
    const Kind to = kKinds[kind % 5 - 1];
    if (!(to == Kind::Words && v.kind == Kind::Map)) v.kind = to;
    v.kindCode = -1;
  }
  switch (v.kind) {
    case Kind::Value: {
      uint8_t four[4] = {0, 0, 0, 0};
      std::memcpy(four, p, std::min<size_t>(size, 4));
      v.value = LittleEndian<int32_t>(four, 4)[0];
      break;
    }
    case Kind::Words:
    case Kind::Map: v.words = LittleEndian<uint16_t>(p, size); break;
    case Kind::Longs: v.longs = LittleEndian<int32_t>(p, size); break;
    case Kind::Text: v.text.assign(reinterpret_cast<const char*>(p), size); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("SIS_FUZZ_WRITE_SEEDS")) {
    WriteSeeds(folder);
    std::exit(0);
  }
  gBench = new Bench();
  sis::host::HostOptions options;
  options.recordCalls = false;
  gBench->host = std::make_unique<sis::host::Host>(options);
  for (const auto& plugin : sis::fuzz::kFuzzedPlugins) {
    Target t{&plugin, LoadExample(plugin.trimset), {}, 0};
    // Only this plug-in works on its Trimset here.
    std::erase_if(t.base.plugins, [&](const sis::host::PluginEntry& e) { return e.name != plugin.name; });
    if (t.base.plugins.empty()) Fail(std::string(plugin.trimset) + " has no plug-in " + plugin.name);
    std::string error;
    if (!gBench->host->Load(SIS_DEFAULT_PLUGIN_DIR, t.base.plugins[0], &error)) Fail(error);
    for (const auto& action : t.base.Actions()) {
      if (action.plugin == plugin.name) t.actions.push_back(action.name);
    }
    gBench->targets.push_back(std::move(t));
  }
  std::atexit(PrintRuns);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Reader in(data, size);
  const uint8_t choice = in.Byte();
  const uint8_t actionChoice = in.Byte();
  Target& target = gBench->targets[(choice & 0x3F) % gBench->targets.size()];
  ++target.runs;

  auto ts = std::make_unique<Trimset>(target.base);
  auto& vars = ts->Variables();
  while (in.Left() >= 4 && !vars.empty()) {
    Variable& v = vars[in.Byte() % vars.size()];
    const uint8_t kind = in.Byte();
    const size_t count = in.Byte() | (static_cast<size_t>(in.Byte()) << 8);
    size_t got = 0;
    const uint8_t* bytes = in.Take(count, got);
    Rewrite(v, kind, bytes, got);
  }

  sis::host::Host& host = *gBench->host;
  const int32_t instance = ts->instance;
  host.Attach(std::move(ts));
  host.Open(instance);
  if ((choice & 0x40) && !target.actions.empty()) {
    const std::string& action = target.actions[actionChoice % target.actions.size()];
    host.Begin(instance, action);
    host.DeliverReset(instance, target.plugin->name, action);
  }
  host.Save(instance);
  host.Close(instance);
  host.Pump();
  host.GetTrace().Clear();
  return 0;
}
