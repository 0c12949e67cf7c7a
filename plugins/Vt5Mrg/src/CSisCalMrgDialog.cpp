/*
 * Builds the rev averaging map scale dialog. The framework's dialog gets this plug-in's template
 * and control identifiers. Its session holds a repaired copy of the structure, the two category
 * masks and the advanced flag, with Cancel allowed and no horizontal scale.
 */
#include "CSisCalMrgDialog.h"

#include "MrgConfig.h"
#include "resource_ids.h"

namespace {

namespace res = vt5mrg::res;

// The table is taken by value, so the caller's copy is untouched. A table shorter than five words
// is padded with zeros, so words 3 and 4 exist. Words 1 and 2 are forced to 1 and 2, the values
// CheckStructure requires. Word 0 and any words past the fifth are kept: {3, 2, 0, 0} becomes {3,
// 1, 2, 0, 0}.
sis::WordTable Repaired(sis::WordTable s) {
  if (s.size() < mrg::kStructureWords) s.resize(mrg::kStructureWords, 0);
  s[1] = 1;
  s[2] = 2;
  return s;
}

}  // namespace

// Cancel is always enabled and no horizontal scale is offered. The OK result is read back through
// the dialog's Structure().
CSisCalMrgDialog::CSisCalMrgDialog(const sis::TrimsetAccess& trimset, sis::WordTable structure, uint32_t selectMask,
                                   uint32_t usualMask, bool advanced, std::wstring title)
    : MapScaleDialog(trimset,
                     sis::MapScaleControls{.templateId = res::kMrgDialog,
                                           .vertical = res::kVertical,
                                           .horizontal = res::kHorizontal,
                                           .advanced = res::kAdvanced,
                                           .cancel = res::kCancel,
                                           .noData = res::kNoData},
                     sis::MapScaleSession{.structure = Repaired(std::move(structure)),
                                          .selectMask = selectMask,
                                          .usualMask = usualMask,
                                          .advanced = advanced,
                                          .cancellable = true,
                                          .horizontal = std::nullopt},
                     std::move(title)) {}
