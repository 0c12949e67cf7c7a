// The application object of a plug-in library and the frames of its exports.
//
// Each plug-in defines one global PluginApp<Inst> (constructed at library
// start: instance table of 1024 empty slots, ACTIONDLL bound; destroyed at
// library end: every instance freed with its report windows, then the
// satellite released) and declares its exports with the SIS_EXPORT_* lines at
// the end of this file. Every export goes through a frame that switches to the
// plug-in's module state for the whole call, finds (or creates) the instance,
// and lets no exception out.
//
// Frames and the instance hooks they call (instance.h):
//   Run      creates the instance; ReadConfiguration, then Opened; on failure
//            ClearConfiguration, the major error box, the action finished.
//   Close    FinalCheck, report windows destroyed, ClearConfiguration.
//   Save     FinalCheck and the report windows shown, or ShowMajorErrorReport;
//            a failure vetoes the save.
//   Change   Watches, the present test, TakeChange, then RefreshDisplays (or
//            kept for the transmission reset).
//   Call     any other verb on an existing instance (a member function).
//   Begin    a transmission-begin verb: as Call, and on an empty slot (a run
//            that could not create the instance) the action is finished.
//   Request  a verb that creates the instance at the first request (plug-ins
//            without a run verb).
//   Text     a text export (a member function returning the text).
//   ValueText  a text export of a value and a flag, without instance.
#ifndef SIS_FRAMEWORK_PLUGIN_APP_H
#define SIS_FRAMEWORK_PLUGIN_APP_H

#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sis/abi/host_abi.h"
#include "sis/framework/host_link.h"
#include "sis/framework/instance.h"
#include "sis/framework/messages.h"
#include "sis/framework/report.h"
#include "sis/platform/export.h"
#include "sis/platform/module.h"
#include "sis/platform/resource_data.h"

namespace sis {

// How a text export's reply is allocated; the host frees it the same way.
enum class TextAlloc { Malloc, ArrayNew };

inline constexpr int32_t kMinHostVersion = 0x50000;
inline constexpr int32_t kLanguageFrench = 1036;

// What an instance class must be for the frames: an Instance created from
// the application's context.
template <class Inst>
concept PluginInstance = std::derived_from<Inst, Instance> && std::constructible_from<Inst, const InstanceContext&>;

// Everything of the application object that does not depend on the instance class.
class AppBase {
 public:
  // `registrationName`: the handshake export's name without "100" ("VT6CMD").
  // `ownCodes`: the plug-in's own codes that send data (a static list), beside
  // the framework's.
  AppBase(const char* registrationName, const SisResourceData* resources, const void* anchor, FrameTexts texts,
          std::span<const code::SentData> ownCodes = {});
  virtual ~AppBase() = default;
  AppBase(const AppBase&) = delete;
  AppBase& operator=(const AppBase&) = delete;

  ResourceModule& Module() { return module_; }
  const HostLink& Host() const { return host_; }
  // The language reported by the last handshake.
  int32_t Language() const { return language_; }

  // The handshake export's body.
  void Handshake(HostBuffer* record);

  // The satellite path for a language: own path with the locale's
  // three-letter abbreviation before the file's last "."; empty when unknown.
  static std::string SatellitePath(const std::string& ownPath, int32_t locale);

 protected:
  // A request that cannot be served: the host stops waiting for the action.
  void Unserved(int32_t number, const char* name) const { TrimsetAccess(host_, number).ActionFinished(name); }

  HostLink host_;
  FrameTexts texts_;

 private:
  std::string registrationName_;
  ResourceModule module_;
  int32_t language_ = -1;
};

// Allocates a text export's reply.
char* AllocateText(const std::string& text, TextAlloc alloc);

template <PluginInstance Inst>
class PluginApp : public AppBase {
 public:
  template <class... Args>
  using Verb = void (Inst::*)(const char* name, Args...);
  using TextVerb = std::string (Inst::*)(int32_t a, int32_t b, int32_t c);

  // `texts`: the plug-in's own string numbers that the frames show.
  PluginApp(const char* registrationName, const SisResourceData* resources, const void* anchor, FrameTexts texts,
            std::span<const code::SentData> ownCodes = {})
      : AppBase(registrationName, resources, anchor, texts, ownCodes) {
    slots_.resize(kInstanceSlots);  // InitInstance: 1024 empty slots
    host_.Bind();
  }

  // ExitInstance: every instance freed in slot order, its report windows first.
  ~PluginApp() override {
    for (auto& slot : slots_) {
      if (!slot) continue;
      slot->DestroyReports();
      slot.reset();
    }
  }

  // The instance in slot `number`, or null (also for numbers above 1023).
  Inst* Find(int32_t number) const {
    const auto index = static_cast<uint32_t>(number);
    return index < static_cast<uint32_t>(kInstanceSlots) ? slots_[index].get() : nullptr;
  }

  // Creates the instance for the run verb (or a plug-in's first request).
  Inst* CreateInstance(int32_t number) {
    const auto index = static_cast<uint32_t>(number);
    if (index >= static_cast<uint32_t>(kInstanceSlots) || slots_[index]) return nullptr;
    slots_[index] = std::make_unique<Inst>(InstanceContext{host_, number, texts_});
    if (!slots_[index]->Initialise()) {
      slots_[index].reset();
      return nullptr;
    }
    return slots_[index].get();
  }

  // --- Export frames ---------------------------------------------------------

  void HandshakeExport(HostBuffer* record) noexcept {
    try {
      Handshake(record);
    } catch (...) {
    }
  }

  // A verb: nothing happens unless the slot is occupied.
  template <class... Args>
  void Call(int32_t number, const char* name, Verb<Args...> verb, Args... args) noexcept {
    ModuleStateGuard guard(Module());
    try {
      if (Inst* inst = Find(number)) (inst->*verb)(name ? name : "", args...);
    } catch (...) {
    }
  }

  // A transmission-begin verb. The host waits for the end of every action it
  // begins: on an empty slot, where no instance can take the action, it is
  // finished at once (numbers above 1023 included).
  template <class... Args>
  void Begin(int32_t number, const char* rawName, Verb<Args...> verb, Args... args) noexcept {
    ModuleStateGuard guard(Module());
    try {
      const char* name = rawName ? rawName : "";
      if (Inst* inst = Find(number)) {
        (inst->*verb)(name, args...);
      } else {
        Unserved(number, name);
      }
    } catch (...) {
    }
  }

  // A verb that creates the instance at the first request; when that fails
  // the action is finished at once.
  template <class... Args>
  void Request(int32_t number, const char* rawName, Verb<Args...> verb, Args... args) noexcept {
    ModuleStateGuard guard(Module());
    try {
      const char* name = rawName ? rawName : "";
      Inst* inst = FindOrCreate(number, name);
      if (inst) (inst->*verb)(name, args...);
    } catch (...) {
    }
  }

  // A text export: eight blanks unless the slot is occupied.
  char* Text(int32_t number, int32_t a, int32_t b, int32_t c, TextVerb verb,
             TextAlloc alloc = TextAlloc::Malloc) noexcept {
    ModuleStateGuard guard(Module());
    try {
      Inst* inst = Find(number);
      return AllocateText(inst ? (inst->*verb)(a, b, c) : std::string(8, ' '), alloc);
    } catch (...) {
      return nullptr;
    }
  }

  // A value text export (value, flag; no instance): the text of a plain
  // function, malloc'd for the host.
  char* ValueText(int32_t value, int32_t flag, std::string (*format)(int32_t value, int32_t flag),
                  TextAlloc alloc = TextAlloc::Malloc) noexcept {
    ModuleStateGuard guard(Module());
    try {
      return AllocateText(format(value, flag), alloc);
    } catch (...) {
      return nullptr;
    }
  }

  // Run: creates the instance, reads and checks the configuration, shows the
  // report; a failure marks the instance in error and finishes the action.
  void Run(int32_t number, const char* rawName) noexcept {
    ModuleStateGuard guard(Module());
    try {
      const char* name = rawName ? rawName : "";
      Inst* inst = FindOrCreate(number, name);
      if (!inst) return;
      const FrameFlags& f = inst->Frame();
      if (inst->Has(f.open | f.busy)) return;
      inst->flags = f.busy;
      inst->tableName = name;
      inst->DestroyReports();
      inst->checkLines = ReportLines{};
      if (inst->ReadConfiguration()) {
        inst->flags = f.open;
        inst->Opened();
        return;
      }
      inst->ClearConfiguration();
      inst->flags = f.configError | f.busy;
      ShowMessageIds(BoxKind::Error, inst->MachineName(), {texts_.majorError});
      inst->Trimset().ActionFinished(name);
      inst->Clear(f.busy);
      inst->RunRefused();
    } catch (...) {
    }
  }

  // Close: the final check (unless already in error), then everything emptied.
  void Close(int32_t number, const char* rawName) noexcept {
    ModuleStateGuard guard(Module());
    try {
      Inst* inst = Find(number);
      if (!inst || !rawName || inst->tableName != rawName || !inst->IsOpen()) return;
      const FrameFlags& f = inst->Frame();
      inst->Clear(f.open);
      inst->Set(f.busy);
      if (!inst->Has(f.configError) && !inst->FinalCheck()) inst->Set(f.configError);
      inst->DestroyReports();
      inst->ClearConfiguration();
      inst->Clear(f.busy);
    } catch (...) {
    }
  }

  // Save: the final check of an open instance, or the error of a failed one,
  // vetoes the save.
  void Save(int32_t number, const char* rawName) noexcept {
    ModuleStateGuard guard(Module());
    try {
      Inst* inst = Find(number);
      if (!inst || !rawName || inst->tableName != rawName) return;
      if (inst->IsOpen()) {
        const bool ok = inst->FinalCheck();
        inst->RefreshReports();
        if (!ok) inst->Trimset().VetoSave();
      } else if (inst->Has(inst->Frame().configError)) {
        inst->ShowMajorErrorReport();
        inst->Trimset().VetoSave();
      }
    } catch (...) {
    }
  }

  // Value, map or table change: taken only when open, watched and present.
  void Change(int32_t number, const char* rawName, ChangeKind kind) noexcept {
    ModuleStateGuard guard(Module());
    try {
      Inst* inst = Find(number);
      if (!inst || !rawName || !inst->IsOpen() || !inst->Watches(rawName, kind)) return;
      if (inst->Trimset().ValuePresent(rawName).value_or(0) == 0) return;
      inst->TakeChange(rawName, kind);
      if (inst->Has(flag::kTransmission)) {
        inst->Set(flag::kRefreshPending);
      } else {
        inst->RefreshDisplays();
      }
    } catch (...) {
    }
  }

 private:
  Inst* FindOrCreate(int32_t number, const char* name) {
    Inst* inst = Find(number);
    if (!inst) inst = CreateInstance(number);
    if (!inst) Unserved(number, name);
    return inst;
  }

  std::vector<std::unique_ptr<Inst>> slots_;
};

}  // namespace sis

// --- Export declarations -------------------------------------------------------
// One line per export, in the plug-in's application file:
//   SIS_EXPORT_HANDSHAKE(theApp, VT6CMD100)
//   SIS_EXPORT_VERB(theApp, RUNSETCMD, Run)
//   SIS_EXPORT_VERB(theApp, VALSETCMD, Change, sis::ChangeKind::Value)
//   SIS_EXPORT_VERB(theApp, CONSETCMD, Call, &CVt6CmdInstance::OnConnect)
//   SIS_EXPORT_TEXT(theApp, VALAUXCMD, &CVt6CmdInstance::AuxValueText)
// The host calls every export on its user-interface thread; each returns
// only when the frame has finished (modal dialogs may re-enter other exports).
#define SIS_EXPORT_HANDSHAKE(app, NAME) \
  SIS_EXPORT void NAME(HostBuffer* record) { app.HandshakeExport(record); }
#define SIS_EXPORT_VERB(app, NAME, frame, ...) \
  SIS_EXPORT void NAME(int32_t instance, const char* name) { app.frame(instance, name __VA_OPT__(, ) __VA_ARGS__); }
#define SIS_EXPORT_TEXT(app, NAME, member, ...)                                 \
  SIS_EXPORT char* NAME(int32_t instance, int32_t a, int32_t b, int32_t c) {    \
    return app.Text(instance, a, b, c, member __VA_OPT__(, ) __VA_ARGS__);      \
  }

#define SIS_EXPORT_VALUE_TEXT(app, NAME, function) \
  SIS_EXPORT char* NAME(int32_t value, int32_t flag) { return app.ValueText(value, flag, function); }
// The same for a host that frees the text with the array form of delete.
#define SIS_EXPORT_VALUE_TEXT_ARRAY(app, NAME, function) \
  SIS_EXPORT char* NAME(int32_t value, int32_t flag) { \
    return app.ValueText(value, flag, function, sis::TextAlloc::ArrayNew); \
  }

#endif
