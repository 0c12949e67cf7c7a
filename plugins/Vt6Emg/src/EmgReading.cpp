#include "EmgReading.h"

namespace emg {
namespace {

constexpr size_t kDescriptorWords = 12;
constexpr size_t kRulesWord = 1;
constexpr size_t kFirstCapabilityWord = 2;  // cylinders, phase, ignition, injection
constexpr size_t kFirstTableWord = 6;       // engine, flywheel, description tables 1 to 4

// The capability image of the table named by descriptor word `word`; empty
// when it cannot be read or is refused.
sis::WordTable ReadImage(const sis::TrimsetAccess& ts, int32_t id, sis::WordTable (*image)(const sis::LongTable&)) {
  const auto name = ts.ReadVariableName(id);
  if (!name) return {};
  const auto table = ts.ReadLongTable(name->c_str());
  return table ? image(*table) : sis::WordTable{};
}

}  // namespace

std::optional<Configuration> ReadConfiguration(const sis::TrimsetAccess& ts, const std::string& descriptor) {
  const auto d = ts.ReadLongTable(descriptor.c_str());
  if (!d || d->size() != kDescriptorWords || static_cast<uint32_t>((*d)[0]) / 4 != kDescriptorWords) {
    return std::nullopt;
  }
  Configuration c;
  sis::WordTable (*const images[])(const sis::LongTable&) = {CylinderImage, PhaseImage, IgnitionImage,
                                                             InjectionImage};
  sis::WordTable* const targets[] = {&c.caps.cylinders, &c.caps.phase, &c.caps.ignition, &c.caps.injection};
  for (size_t i = 0; i < std::size(images); ++i) {
    *targets[i] = ReadImage(ts, (*d)[kFirstCapabilityWord + i], images[i]);
    if (targets[i]->empty()) return std::nullopt;
  }
  for (size_t i = 0; i < kTableCount; ++i) {
    const auto name = ts.ReadVariableName((*d)[kFirstTableWord + i]);
    if (!name) return std::nullopt;
    auto table = ts.ReadWordTable(name->c_str());
    if (!table) return std::nullopt;
    c.names[i] = *name;
    c.tables[i] = std::move(*table);
  }
  // An identifier that names nothing: the function has no rules.
  if (const auto rulesName = ts.ReadVariableName((*d)[kRulesWord])) {
    auto rules = sis::ReadRules(ts, rulesName->c_str(), RuleKeywords());
    if (!rules) return std::nullopt;
    c.rules = std::move(*rules);
  }
  return c;
}

}  // namespace emg
