/*
 * Sets up the framework's map scale dialog for one measurement and adjusts its session before the
 * framework initialises. The constructor maps the plugin's control ids and the session copy onto
 * the framework's session, with cancel allowed and no horizontal text yet. OnInitDialog replaces a
 * structure whose last check is not usable and turns cancel off, then looks up the horizontal text
 * through the host before handing over to the base class.
 */
#include "CSisCalMapScaleDialog.h"

#include "SenModel.h"
#include "SenReading.h"
#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/platform/module.h"

namespace res = vt6sen::res;

CSisCalMapScaleDialog::CSisCalMapScaleDialog(const sis::TrimsetAccess& trimset, const SenMapScaleSession& session,
                                             std::wstring title)
    : MapScaleDialog(trimset,
                     sis::MapScaleControls{.templateId = res::kMapScaleDialog,
                                           .vertical = res::kVertical,
                                           .horizontal = res::kHorizontal,
                                           .advanced = res::kAdvanced,
                                           .cancel = res::kCancel,
                                           .noData = res::kNoData},
                     sis::MapScaleSession{.structure = session.structure,
                                          .selectMask = session.selectMask,
                                          .usualMask = session.usualMask,
                                          .advanced = session.advanced,
                                          .cancellable = true,
                                          .horizontal = std::nullopt},
                     std::move(title)),
      structureStatus_(session.structureStatus), averageMap_(session.averageMap) {}

bool CSisCalMapScaleDialog::OnInitDialog() {
  sis::MapScaleSession& s = Session();
  if (structureStatus_ != sen::kStatusUsable) {
    // A structure that has not passed its check must be rewritten.
    s.structure = {10, 1, 2, 0, 0xFFFF};
    // With cancel off, the replaced structure cannot be dismissed as it was when the dialog
    // opened.
    s.cancellable = false;
  }
  // The horizontal scale: the label of the average map's column scale variable.
  std::optional<std::wstring> horizontal;
  if (!averageMap_.empty()) {
    // Each lookup can fail (no column scale, no variable name, no label); any failure leaves the
    // value empty, so the no-data text is shown.
    if (const auto id = Host().ReadProperty(sis::code::kReadColumnScale, averageMap_.c_str())) {
      if (const auto name = Host().ReadVariableName(*id)) horizontal = SenLabel(Host(), name->c_str());
    }
  }
  s.horizontal = horizontal.value_or(sis::LoadString(res::kNoData));
  // Called last so the base class sees the replaced structure, the cancel setting and the
  // horizontal text set above.
  return MapScaleDialog::OnInitDialog();
}
