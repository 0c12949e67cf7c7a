// One Vt7Cnv instance: the map imports of one Trimset or machine.
#ifndef VT7CNV_INSTANCE_H
#define VT7CNV_INSTANCE_H

#include <cstdint>
#include <string>
#include <vector>

#include "CnvImportKinds.h"
#include "sis/framework/instance.h"
#include "sis/framework/tables.h"

class CVt7CnvInstance : public sis::Instance {
 public:
  using sis::Instance::Instance;

  // This plug-in's creation rule: the machine name alone; the level is not read.
  bool Initialise() override { return Trimset().ReadMachineName(); }

  // DEBCNV...: imports a map of `kind` for the action `action`.
  void Import(const char* action, vt7cnv::MapKind kind);

  // Verbs.
  void OnPartFinished(const char* table);
  void OnTransmissionError(const char* table);
  void OnReset(const char* action);
  void OnNothing(const char* name);

 private:
  // Shows the file dialog until a non-empty file is read into `bytes`; false
  // when the user cancels or the import was replaced meanwhile.
  bool ChooseFile(const vt7cnv::ImportKind& info, uint32_t serial, std::vector<uint8_t>& bytes);
  // True when a modal wait let the host reset this import or start another.
  bool Superseded(uint32_t serial) const { return serial != serial_ || !Has(vt7cnv::kAnyImport); }

  uint32_t serial_ = 0;     // counts import requests, to notice re-entry
  std::string actionName_;  // the running import's action
  std::string targetTable_;
  // The last file imported and its converted table, their storage reused by the next import.
  std::vector<uint8_t> fileBytes_;
  sis::WordTable converted_;
};

#endif
