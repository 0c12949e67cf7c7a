/*
 * Builds the kEtaDialog window: at initialisation it sets the title and fills the kEtaList list's
 * two untitled columns, 300 and 1000 pixels wide, from the stored rows.
 */
#include "CSisCalEtaDialog.h"

#include <utility>

#include "resource_ids.h"

CSisCalEtaDialog::CSisCalEtaDialog(eta::Rows rows, std::wstring title)
    : sis::Dialog(etavt6::res::kEtaDialog), rows_(std::move(rows)), title_(std::move(title)) {}

bool CSisCalEtaDialog::OnInitDialog() {
  SetTitle(title_);
  if (sis::Control* list = Item(etavt6::res::kEtaList)) {
    list->SetExtendedStyle(sis::kListFullRowSelect | sis::kListOneClickActivate);
    list->InsertColumn(0, L"", 300);
    list->InsertColumn(1, L"", 1000);
    eta::FillList(*list, rows_);
  }
  return true;
}
