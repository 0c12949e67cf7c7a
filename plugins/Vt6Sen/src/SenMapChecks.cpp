/*
 * Checks one measurement's conversion map or average structure, chosen by index into
 * config_.records, and publishes the result to the host. A check sets the status on the
 * measurement, sets or clears the item's error mark, and fills one report line and the map scale.
 * Each check returns with nothing changed when the item is absent or its attribute class is 0.
 */
#include "SenMapChecks.h"

#include <vector>

#include "resource_ids.h"
#include "sis/abi/host_codes.h"
#include "sis/framework/messages.h"

void SenMapChecks::SetMark(const char* name, bool mark) const {
  trimset_.WriteProperty(sis::code::kErrorMark, name, mark ? 1 : 0);
}

void SenMapChecks::CheckConversionMap(size_t i) {
  sen::Measurement& m = config_.records[i];
  if (!m.HasMap()) return;
  const char* map = m.name[sen::kMap].c_str();
  const int32_t cls = trimset_.AttributeClass(map, false);
  if (cls == 0) return;
  std::vector<int32_t> faults;
  // A class of -1 fails the format without reading the words; the error mark then stays as it was,
  // since only class 1 sets it.
  if (cls == -1) {
    faults.push_back(vt6sen::res::kConversionFormat);
    m.mapStatus = sen::kStatusUnknown;
  } else {
    const sen::CheckResult r = sen::CheckConversionMap(m.map);
    m.mapStatus = r.status;
    if (r.message) faults.push_back(r.message);
    if (r.status == sen::kStatusUsable) SetMark(map, false);
  }
  if (m.mapStatus != sen::kStatusUsable && cls == 1) SetMark(map, true);
  sen::SetReportLine(reports_, sen::kMapsReport, static_cast<int32_t>(i), sis::TextLines(faults));
  trimset_.WriteProperty(sis::code::kWriteLineScale, map, -1);
  trimset_.Operate(sis::code::kMotorOp1, m.name[sen::kKey].c_str());
  trimset_.Operate(sis::code::kMotorOp2, m.name[sen::kKey].c_str());
}

void SenMapChecks::CheckAverageStructure(size_t i) {
  sen::Measurement& m = config_.records[i];
  if (!m.HasStructure()) return;
  const char* structure = m.name[sen::kStructure].c_str();
  const int32_t cls = trimset_.AttributeClass(structure, false);
  if (cls == 0) return;
  const bool resolves = sen::StructureNamesScale(m.structure) &&
                        trimset_.ReadVariableName(sen::StructureScaleId(m.structure)).has_value();
  const sen::CheckResult r = sen::CheckAverageStructure(m.structure, resolves);
  m.structureStatus = r.status;
  std::vector<int32_t> faults;
  if (r.message) faults.push_back(r.message);
  if (r.status == sen::kStatusUsable) {
    SetMark(structure, false);
  } else if (cls == 1) {
    SetMark(structure, true);
  }
  sen::SetReportLine(reports_, sen::kAverageReport, static_cast<int32_t>(i), sis::TextLines(faults));
  // The scale identifier is written only for a usable structure; otherwise the line gets -1.
  if (!m.name[sen::kAverageMap].empty()) {
    trimset_.WriteProperty(sis::code::kWriteLineScale, m.name[sen::kAverageMap].c_str(),
                           r.status == sen::kStatusUsable ? sen::StructureScaleId(m.structure) : -1);
  }
}
