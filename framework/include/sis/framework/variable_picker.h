// The Trimset variables a dialog offers to pick as a data source (a map
// scale's variable): the single values the user may list and pick, in the
// selectable categories, each with its label. The list shows every candidate
// (advanced) or those of the usual categories only, and always the current
// choice, after a first "none" row.
#ifndef SIS_FRAMEWORK_VARIABLE_PICKER_H
#define SIS_FRAMEWORK_VARIABLE_PICKER_H

#include <cstdint>
#include <string>
#include <vector>

#include "sis/framework/trimset_access.h"

namespace sis {

class Control;

class VariablePicker {
 public:
  struct Candidate {
    std::string name;
    std::wstring label;
    uint32_t category = 0;
  };

  // Reads the candidates from the variable list: per variable its kind,
  // listable and pickable properties and its category (a failed read shows
  // the host's box and drops the variable), then its label (`noLabel` when
  // it cannot be read).
  void Read(const TrimsetAccess& trimset, uint32_t selectMask, const std::wstring& noLabel);
  // Fills `combo` with `noneText` then the candidates listed, and selects the
  // one named `choice` (the first row when it is not listed or empty).
  void Fill(Control& combo, const std::wstring& noneText, bool advanced, uint32_t usualMask,
            const std::string& choice);
  // The variable at a row of the combo as filled last; null for the "none"
  // row and rows out of range.
  const std::string* NameAt(int32_t row) const;

  const std::vector<Candidate>& Candidates() const { return candidates_; }
  const std::vector<std::string>& Listed() const { return listed_; }

 private:
  std::vector<Candidate> candidates_;
  std::vector<std::string> listed_;  // names of the rows after the first, in order
};

}  // namespace sis

#endif
