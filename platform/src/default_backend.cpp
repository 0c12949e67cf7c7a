#include "default_backend.h"

#include "sis/platform/headless_backend.h"

namespace sis {

// Linux: the headless backend (SIS_UI_LOG, SIS_UI_ANSWERS).
Backend& DefaultBackend() { return DefaultHeadlessBackend(); }

}  // namespace sis
