/*
 * Builds the kLstDialog window. OnInitDialog sets the title and fills a gridded three-column list
 * headed type, name and comment, with headings loaded from resources. OnCommand handles the list's
 * end-of-scroll notification itself and passes every other command to the base dialog.
 */
#include "CSisCalLstDialog.h"

#include <utility>

#include "resource_ids.h"
#include "sis/platform/module.h"

namespace res = etavt6::res;

CSisCalLstDialog::CSisCalLstDialog(eta::Rows rows, std::wstring title, bool repaintAtEndScroll)
    : sis::Dialog(res::kLstDialog),
      rows_(std::move(rows)),
      title_(std::move(title)),
      repaintAtEndScroll_(repaintAtEndScroll) {}

bool CSisCalLstDialog::OnInitDialog() {
  SetTitle(title_);
  if (sis::Control* list = Item(res::kLstList)) {
    list->SetExtendedStyle(sis::kListGridLines | sis::kListFullRowSelect | sis::kListOneClickActivate);
    list->InsertColumn(0, sis::LoadString(res::kColumnType), 70);
    list->InsertColumn(1, sis::LoadString(res::kColumnName), 250);
    list->InsertColumn(2, sis::LoadString(res::kColumnComment), 2000);
    eta::FillList(*list, rows_);
  }
  return true;
}

void CSisCalLstDialog::OnCommand(int32_t id, sis::Notify code) {
  if (id == res::kLstList && code == sis::Notify::EndScroll) {
    // The list is invalidated and shown again at once; its rows do not change.
    if (repaintAtEndScroll_ && IsVisible()) {
      ++repaints_;
      ShowWindow(true);
    }
    return;
  }
  sis::Dialog::OnCommand(id, code);
}
