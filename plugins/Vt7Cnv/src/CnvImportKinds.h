// The five import actions: each kind's flag and the texts of its file dialog.
#ifndef VT7CNV_IMPORT_KINDS_H
#define VT7CNV_IMPORT_KINDS_H

#include <cstdint>

#include "CnvMapFile.h"
#include "resource_ids.h"
#include "sis/framework/instance.h"

namespace vt7cnv {

struct ImportKind {
  MapKind kind;
  uint32_t flag;     // the instance flag set while an import of this kind runs
  int32_t titleId;   // title of the file dialog
  int32_t filterId;  // filter of the file dialog
};

inline constexpr uint32_t kFirstKindFlag = sis::flag::kFirstPluginFlag;
inline constexpr ImportKind kImportKinds[] = {
    {MapKind::Injection, kFirstKindFlag << 0, res::kInjectionTitle, res::kInjectionFilter},
    {MapKind::Ignition, kFirstKindFlag << 1, res::kIgnitionTitle, res::kIgnitionFilter},
    {MapKind::InjectorsCorrection, kFirstKindFlag << 2, res::kInjectorsCorrectionTitle,
     res::kInjectorsCorrectionFilter},
    {MapKind::CoilLoad, kFirstKindFlag << 3, res::kCoilLoadTitle, res::kCoilLoadFilter},
    {MapKind::InjectionPhase, kFirstKindFlag << 4, res::kInjectionPhaseTitle, res::kInjectionPhaseFilter},
};
// Any import running.
inline constexpr uint32_t kAnyImport = (kFirstKindFlag << 5) - kFirstKindFlag;

// The table is indexed by the kind.
static_assert([] {
  int i = 0;
  for (const ImportKind& k : kImportKinds) {
    if (static_cast<int>(k.kind) != i++) return false;
  }
  return true;
}());

inline const ImportKind& KindInfo(MapKind kind) { return kImportKinds[static_cast<int>(kind)]; }

}  // namespace vt7cnv

#endif
