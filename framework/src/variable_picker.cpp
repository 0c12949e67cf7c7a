/*
 * Finds the trimset's pickable variables and puts them in a combo box behind a first "none" row.
 * Read runs first: it lists every variable and keeps, with its label and category, each one that
 * is a value, listable, pickable and in a category of the mask. Fill then lists a subset into the
 * control and records the names of the listed rows in order in listed_. NameAt maps a row of that
 * control back to a name.
 */
#include "sis/framework/variable_picker.h"

#include "sis/abi/host_codes.h"
#include "sis/platform/control.h"
#include "sis/platform/text.h"

namespace sis {

// The candidates are rebuilt each time; if the variable list cannot be read they stay empty.
void VariablePicker::Read(const TrimsetAccess& trimset, uint32_t selectMask, const std::wstring& noLabel) {
  candidates_.clear();
  const auto names = trimset.ListVariables();
  if (!names) return;
  for (const std::string& name : *names) {
    const char* n = name.c_str();
    const auto kind = trimset.ReadProperty(code::kKind, n);
    // A property that cannot be read skips the variable just as a zero or wrong answer does.
    if (!kind || *kind != code::kKindValue) continue;
    const auto listable = trimset.ReadProperty(code::kListable, n);
    if (!listable || *listable == 0) continue;
    const auto pickable = trimset.ReadProperty(code::kPickable, n);
    if (!pickable || *pickable == 0) continue;
    const auto category = trimset.ReadProperty(code::kCategory, n);
    // A category of 0x4 passes a mask of 0x6 but not a mask of 0x3.
    if (!category || (static_cast<uint32_t>(*category) & selectMask) == 0) continue;
    const auto label = trimset.ReadLabel(n);
    candidates_.push_back({name, label ? AnsiToWide(*label) : noLabel, static_cast<uint32_t>(*category)});
  }
}

// Row 0 is noneText, and row i + 1 shows listed_[i]; the selection stays on row 0 when choice is
// empty or not among the candidates.
void VariablePicker::Fill(Control& combo, const std::wstring& noneText, bool advanced, uint32_t usualMask,
                          const std::string& choice) {
  combo.DeleteAllItems();
  listed_.clear();
  combo.AddItem(noneText);
  int32_t selection = 0;
  for (const Candidate& c : candidates_) {
    const bool isChoice = !choice.empty() && c.name == choice;
    // Outside advanced mode only usual categories are listed, but the current choice is listed
    // whatever its category so that it can be shown selected.
    if (!advanced && (c.category & usualMask) == 0 && !isChoice) continue;
    listed_.push_back(c.name);
    const int32_t row = combo.AddItem(c.label);
    if (isChoice) selection = row;
  }
  combo.SetSelection(selection);
}

const std::string* VariablePicker::NameAt(int32_t row) const {
  // Row 0, the none row, and any row past the listed names give null; row 1 gives listed_[0].
  if (row < 1 || static_cast<size_t>(row) > listed_.size()) return nullptr;
  return &listed_[static_cast<size_t>(row - 1)];
}

}  // namespace sis
