/*
 * Assembles a host Trimset for tests through chained calls. Variables, actions and plug-in entries
 * are collected in vectors, and the VariableRef, ActionRef and PluginRef handles edit those
 * entries in place. Build produces a fresh Trimset from the collected parts in a fixed order. Most
 * declaration problems, such as duplicates, are recorded with ADD_FAILURE instead of stopping the
 * test.
 */
#include "sis/testkit/trimset_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace sis::testkit {

using sis::host::Variable;

// Builds a single-row map with one x of 0 and one y per value, 100 apart: three values give y = 0,
// 100, 200.
MapParts LineMap(const std::vector<uint16_t>& values) {
  MapParts parts;
  parts.x = {0};
  for (size_t k = 0; k < values.size(); ++k) parts.y.push_back(static_cast<uint16_t>(k * 100));
  parts.values = {values};
  return parts;
}

// --- VariableRef ---------------------------------------------------------------

Variable& VariableRef::Get() const {
  // The variable is looked up by name on every use, so a VariableRef stays usable after variables_
  // grows and reallocates. Missing names throw.
  Variable* v = builder_->Find(name_);
  if (!v) throw std::logic_error("the Trimset being built has no variable " + name_);
  return *v;
}
VariableRef& VariableRef::Label(const std::string& label) { Get().label = label; return *this; }
VariableRef& VariableRef::Category(int32_t category) { Get().category = category; return *this; }
VariableRef& VariableRef::Attributes(uint32_t attributes) { Get().attributes = attributes; return *this; }
VariableRef& VariableRef::SwitchedOn(int32_t on) { Get().switchedOn = on; return *this; }
VariableRef& VariableRef::State1(int32_t state) { Get().state1 = state; return *this; }
VariableRef& VariableRef::State2(int32_t state) { Get().state2 = state; return *this; }
VariableRef& VariableRef::KindCode(int32_t code) { Get().kindCode = code; return *this; }
// Queues a stored datum for this variable; it is applied at the end of Build.
VariableRef& VariableRef::Put(int32_t code, Datum datum) {
  builder_->Put(code, name_, std::move(datum));
  return *this;
}

// --- ActionRef and PluginRef ------------------------------------------------------

sis::host::Action& ActionRef::Get() const { return builder_->actions_[index_]; }
// Action and plug-in refs hold an index rather than a pointer, so they also survive vector growth.
ActionRef& ActionRef::BeginVerb(const std::string& verb) { Get().begin = verb; return *this; }
ActionRef& ActionRef::Verbs(const std::string& begin, const std::string& finished, const std::string& error,
                            const std::string& reset) {
  auto& a = Get();
  a.begin = begin;
  a.finished = finished;
  a.error = error;
  a.reset = reset;
  return *this;
}
ActionRef& ActionRef::Available(int32_t available) { Get().available = available; return *this; }

sis::host::PluginEntry& PluginRef::Get() const { return builder_->plugins_[index_]; }
PluginRef& PluginRef::Suffix(const std::string& suffix) { Get().suffix = suffix; return *this; }
PluginRef& PluginRef::Handshake(const std::string& exportName) { Get().handshake = exportName; return *this; }
PluginRef& PluginRef::Opens(const std::string& table) { Get().open.push_back(table); return *this; }
PluginRef& PluginRef::Verb(const std::string& prefix, const std::string& verb) {
  // A later Verb call with the same prefix replaces the earlier verb.
  Get().verbs[prefix] = verb;
  return *this;
}
PluginRef& PluginRef::Watches(const std::string& verb, const std::vector<std::string>& variables) {
  // Adds one (verb, variable) watch pair per variable.
  for (const auto& v : variables) Get().watches.push_back({verb, v});
  return *this;
}

// --- TrimsetBuilder ----------------------------------------------------------------

TrimsetBuilder::TrimsetBuilder(int32_t instance) : instance_(instance) {}

TrimsetBuilder& TrimsetBuilder::Machine(const std::string& name) { facts_.machine = name; return *this; }
TrimsetBuilder& TrimsetBuilder::Query(int32_t number, int32_t answer) { facts_.queries[number] = answer; return *this; }

TrimsetBuilder& TrimsetBuilder::Constant(const std::string& name, int32_t value) {
  // Removing first means a repeated name replaces its value and moves the constant to the end.
  RemoveConstant(name);
  constants_.emplace_back(name, value);
  return *this;
}
TrimsetBuilder& TrimsetBuilder::RemoveConstant(const std::string& name) {
  std::erase_if(constants_, [&](const auto& c) { return c.first == name; });
  return *this;
}
TrimsetBuilder& TrimsetBuilder::Function(const std::string& name, int32_t available) {
  // Duplicates are not checked here; Build reports them when the Trimset rejects them.
  functions_.push_back({name, available});
  return *this;
}

VariableRef TrimsetBuilder::Add(Variable variable) {
  // A duplicate is reported and not stored. The returned ref still names the earlier variable, so
  // chained setters then edit that one.
  if (Find(variable.name)) ADD_FAILURE() << "variable " << variable.name << " is declared twice";
  else variables_.push_back(variable);
  return VariableRef(*this, variable.name);
}

namespace {
// Ids left negative are assigned by Build.
Variable Make(const std::string& name, int32_t id, Kind kind) {
  Variable v;
  v.name = name;
  v.id = id;
  v.kind = kind;
  return v;
}
}  // namespace

VariableRef TrimsetBuilder::Value(const std::string& name, int32_t value, int32_t id) {
  Variable v = Make(name, id, Kind::Value);
  v.value = value;
  return Add(std::move(v));
}
VariableRef TrimsetBuilder::Words(const std::string& name, const std::vector<uint16_t>& fields, int32_t id) {
  return RawWords(name, sis::host::WordTable(fields), id);
}
VariableRef TrimsetBuilder::RawWords(const std::string& name, const std::vector<uint16_t>& words, int32_t id) {
  Variable v = Make(name, id, Kind::Words);
  v.words = words;
  return Add(std::move(v));
}
VariableRef TrimsetBuilder::Longs(const std::string& name, const std::vector<int32_t>& fields, int32_t id) {
  return RawLongs(name, sis::host::LongTable(fields), id);
}
VariableRef TrimsetBuilder::RawLongs(const std::string& name, const std::vector<int32_t>& longs, int32_t id) {
  Variable v = Make(name, id, Kind::Longs);
  v.longs = longs;
  return Add(std::move(v));
}
VariableRef TrimsetBuilder::Map(const std::string& name, const MapParts& parts, int32_t id) {
  Variable v = Make(name, id, Kind::Map);
  v.words = sis::host::BuildMap(parts);
  return Add(std::move(v));
}
VariableRef TrimsetBuilder::Text(const std::string& name, const std::string& text, int32_t id) {
  Variable v = Make(name, id, Kind::Text);
  v.text = text;
  return Add(std::move(v));
}

Variable* TrimsetBuilder::Find(const std::string& name) {
  auto it = std::find_if(variables_.begin(), variables_.end(), [&](const Variable& v) { return v.name == name; });
  return it == variables_.end() ? nullptr : &*it;
}

// Duplicate action names are accepted here and reported by Build.
ActionRef TrimsetBuilder::Action(const std::string& name, const std::string& table, const std::string& plugin) {
  sis::host::Action a;
  a.name = name;
  a.table = table;
  a.plugin = plugin;
  actions_.push_back(a);
  return ActionRef(*this, actions_.size() - 1);
}

sis::host::Action* TrimsetBuilder::FindAction(const std::string& name) {
  for (auto& a : actions_) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

// Reuses an existing entry with the same name, so repeated Plugin(name) calls configure one entry.
PluginRef TrimsetBuilder::Plugin(const std::string& name) {
  for (size_t i = 0; i < plugins_.size(); ++i) {
    if (plugins_[i].name == name) return PluginRef(*this, i);
  }
  sis::host::PluginEntry p;
  p.name = name;
  plugins_.push_back(p);
  return PluginRef(*this, plugins_.size() - 1);
}

TrimsetBuilder& TrimsetBuilder::Put(int32_t code, const std::string& name, Datum datum) {
  stored_.push_back({code, name, std::move(datum)});
  return *this;
}

// Build is const and copies every part, so it can be called more than once. The order is
// constants, functions, variables, actions, plug-ins, then stored data, so Put entries arrive
// after the variables they name.
std::unique_ptr<sis::host::Trimset> TrimsetBuilder::Build() const {
  auto t = std::make_unique<sis::host::Trimset>();
  t->instance = instance_;
  t->facts = facts_;
  for (const auto& [name, value] : constants_) t->SetConstant(name, value);
  for (const auto& f : functions_) {
    if (!t->AddFunction(f)) ADD_FAILURE() << "function " << f.name << " is declared twice";
  }
  int32_t maxId = 0;
  // maxId starts at 0, so it is never negative.
  for (const auto& v : variables_) maxId = std::max(maxId, v.id);
  t->Reserve(variables_.size());
  for (Variable v : variables_) {
    // Negative ids are numbered after the largest explicit id, in declaration order: ids 5, -1, -1
    // become 5, 6, 7.
    if (v.id < 0) v.id = ++maxId;
    std::string why;
    if (!t->AddVariable(std::move(v), &why)) ADD_FAILURE() << why;
  }
  for (const auto& a : actions_) {
    if (!t->AddAction(a)) ADD_FAILURE() << "action " << a.name << " is declared twice";
  }
  for (sis::host::PluginEntry p : plugins_) {
    if (p.suffix.empty()) {  // as a Trimset file derives it: SET + the handshake's last three letters
      const std::string exportName = p.HandshakeExport();
      const std::string tag = exportName.substr(0, exportName.size() - 3);
      // For example, the handshake export "PLUGINABCXYZ" gives the tag "PLUGINABC" and the suffix
      // "SETABC". A tag of three letters or fewer is used whole.
      p.suffix = "SET" + tag.substr(tag.size() > 3 ? tag.size() - 3 : 0);
    }
    t->plugins.push_back(std::move(p));
  }
  for (const auto& s : stored_) t->Put(s.code, s.name, s.datum);
  return t;
}

}  // namespace sis::testkit
