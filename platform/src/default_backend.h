// The backend of a process whose host installs none (SetBackend): chosen by
// the system the library runs on.
#ifndef SIS_PLATFORM_DEFAULT_BACKEND_H
#define SIS_PLATFORM_DEFAULT_BACKEND_H

namespace sis {

class Backend;

Backend& DefaultBackend();

}  // namespace sis

#endif
