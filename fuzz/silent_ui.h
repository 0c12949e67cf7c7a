// The user interface of the fuzz targets: shows nothing, answers every box as
// a user who never chose would (OK, or No to a question) and cancels every
// modal dialog, so that a run neither waits nor fills a log.
#ifndef SIS_FUZZ_SILENT_UI_H
#define SIS_FUZZ_SILENT_UI_H

#include <string>

#include "sis/platform/backend.h"
#include "sis/platform/dialog.h"

namespace sis::fuzz {

class SilentUi : public sis::Backend {
 public:
  SilentUi() { sis::SetBackend(this); }
  ~SilentUi() override { sis::SetBackend(nullptr); }
  SilentUi(const SilentUi&) = delete;
  SilentUi& operator=(const SilentUi&) = delete;

  int MessageBox(sis::BoxKind kind, const std::wstring&) override {
    return kind == sis::BoxKind::Question ? sis::kIdNo : sis::kIdOk;
  }
  int RunModal(sis::Dialog& dialog) override {
    if (!dialog.IsEnded()) dialog.EndDialog(sis::kIdCancel);
    return sis::kIdCancel;
  }
  void WindowShown(sis::Dialog&) override {}
  void WindowHidden(sis::Dialog&) override {}
  bool FileOpen(const std::wstring&, const std::wstring&, std::string&) override { return false; }
};

}  // namespace sis::fuzz

#endif
