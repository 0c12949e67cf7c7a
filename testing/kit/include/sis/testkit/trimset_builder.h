// Typed builders of the trial host's Trimset for plug-in tests: variables of
// each kind with their properties, constants, host functions and actions,
// host facts, stored property answers and the plug-in wiring.
//
//   TrimsetBuilder b(8);
//   b.Constant("VALUSER_LSTSEL", 1);
//   b.Words("TAB_CMD_0", {2, 5, 7, 0x2000}, 100).Label("Output 1");
//   b.Plugin("Vt6Cmd").Opens("TAB_CNFCMD").Watches("VALSETCMD", {"TAB_CMD_0"});
//   session.Open(b);
//
// Variables given no identifier get one above the highest given one when the
// Trimset is built, as a Trimset file's do.
#ifndef SIS_TESTKIT_TRIMSET_BUILDER_H
#define SIS_TESTKIT_TRIMSET_BUILDER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sis/host/datum.h"
#include "sis/host/trimset.h"

namespace sis::testkit {

using sis::host::Datum;
using sis::host::Kind;
using sis::host::MapParts;

class TrimsetBuilder;

// A one-line map of `values` on line 0 with columns 0, 100, 200 ...
MapParts LineMap(const std::vector<uint16_t>& values);

// One variable of a builder, to set its properties in a chain.
class VariableRef {
 public:
  VariableRef(TrimsetBuilder& builder, std::string name) : builder_(&builder), name_(std::move(name)) {}
  VariableRef& Label(const std::string& label);
  VariableRef& Category(int32_t category);
  VariableRef& Attributes(uint32_t attributes);
  VariableRef& SwitchedOn(int32_t on);
  VariableRef& State1(int32_t state);
  VariableRef& State2(int32_t state);
  VariableRef& KindCode(int32_t code);
  // An answer to property `code` on this variable.
  VariableRef& Put(int32_t code, Datum datum);
  sis::host::Variable& Get() const;
  sis::host::Variable* operator->() const { return &Get(); }

 private:
  TrimsetBuilder* builder_;
  std::string name_;
};

class ActionRef {
 public:
  ActionRef(TrimsetBuilder& builder, size_t index) : builder_(&builder), index_(index) {}
  // Verbs of their own in place of prefix + the plug-in's suffix.
  ActionRef& BeginVerb(const std::string& verb);
  ActionRef& Verbs(const std::string& begin, const std::string& finished, const std::string& error,
                   const std::string& reset);
  ActionRef& Available(int32_t available);

 private:
  sis::host::Action& Get() const;
  TrimsetBuilder* builder_;
  size_t index_;
};

class PluginRef {
 public:
  PluginRef(TrimsetBuilder& builder, size_t index) : builder_(&builder), index_(index) {}
  PluginRef& Suffix(const std::string& suffix);
  PluginRef& Handshake(const std::string& exportName);
  // Tables given to the run verb.
  PluginRef& Opens(const std::string& table);
  PluginRef& Watches(const std::string& verb, const std::vector<std::string>& variables);
  // A verb named outside prefix + suffix ("RUN", "RUNTIMBOB"); "" for none.
  PluginRef& Verb(const std::string& prefix, const std::string& verb);

 private:
  sis::host::PluginEntry& Get() const;
  TrimsetBuilder* builder_;
  size_t index_;
};

class TrimsetBuilder {
 public:
  // `instance`: 0..7 a file, 8 and up a machine.
  explicit TrimsetBuilder(int32_t instance = 1);

  int32_t Instance() const { return instance_; }
  TrimsetBuilder& Machine(const std::string& name);  // Windows-1252
  TrimsetBuilder& Query(int32_t number, int32_t answer);
  sis::host::HostFacts& Facts() { return facts_; }

  TrimsetBuilder& Constant(const std::string& name, int32_t value);
  TrimsetBuilder& RemoveConstant(const std::string& name);
  TrimsetBuilder& Function(const std::string& name, int32_t available = 1);

  // id -1: one is assigned when built.
  VariableRef Value(const std::string& name, int32_t value = 0, int32_t id = -1);
  // A word table from its fields (word 1 on; word 0 the byte length).
  VariableRef Words(const std::string& name, const std::vector<uint16_t>& fields = {}, int32_t id = -1);
  // Words as they stand, word 0 included (also inconsistent ones).
  VariableRef RawWords(const std::string& name, const std::vector<uint16_t>& words, int32_t id = -1);
  VariableRef Longs(const std::string& name, const std::vector<int32_t>& fields = {}, int32_t id = -1);
  VariableRef RawLongs(const std::string& name, const std::vector<int32_t>& longs, int32_t id = -1);
  VariableRef Map(const std::string& name, const MapParts& parts, int32_t id = -1);
  VariableRef Text(const std::string& name, const std::string& text = "", int32_t id = -1);
  VariableRef Var(const std::string& name) { return VariableRef(*this, name); }
  // Null when there is no such variable.
  sis::host::Variable* Find(const std::string& name);

  // An action on `table` driven by `plugin` ("" for a host action no plug-in drives).
  ActionRef Action(const std::string& name, const std::string& table = "", const std::string& plugin = "");
  sis::host::Action* FindAction(const std::string& name);

  PluginRef Plugin(const std::string& name);

  // An answer to property `code` on `name` (a variable or not).
  TrimsetBuilder& Put(int32_t code, const std::string& name, Datum datum);

  // The Trimset; the builder may build again.
  std::unique_ptr<sis::host::Trimset> Build() const;

 private:
  friend class VariableRef;
  friend class ActionRef;
  friend class PluginRef;
  VariableRef Add(sis::host::Variable variable);

  struct Stored {
    int32_t code;
    std::string name;
    Datum datum;
  };
  int32_t instance_;
  sis::host::HostFacts facts_;
  std::vector<std::pair<std::string, int32_t>> constants_;
  std::vector<sis::host::HostFunction> functions_;
  std::vector<sis::host::Variable> variables_;
  std::vector<sis::host::Action> actions_;
  std::vector<sis::host::PluginEntry> plugins_;
  std::vector<Stored> stored_;
};

}  // namespace sis::testkit

#endif
