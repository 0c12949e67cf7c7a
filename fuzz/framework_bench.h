// What the framework's fuzz targets run in: the in-process test host answering
// ACTIONDLL, a resource module for the framework's texts, a bound host link
// and the silent user interface. Built once per process.
#ifndef SIS_FUZZ_FRAMEWORK_BENCH_H
#define SIS_FUZZ_FRAMEWORK_BENCH_H

#include "silent_ui.h"
#include "sis/framework/host_link.h"
#include "sis/platform/module.h"
#include "test_host.h"

const SisResourceData* SisFuzzResources();

namespace sis::fuzz {

class FrameworkBench {
 public:
  FrameworkBench() : module_(SisFuzzResources(), reinterpret_cast<const void*>(&SisFuzzResources)), guard_(module_) {
    link.Bind();
  }

  sis::testing::TestHost host;
  HostLink link;

 private:
  SilentUi ui_;
  ResourceModule module_;
  ModuleStateGuard guard_;
};

}  // namespace sis::fuzz

#endif
