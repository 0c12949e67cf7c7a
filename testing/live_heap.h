// Bytes of the process heap in use, to see that a stretch of work gives back
// everything it took: the sanitizer's count in the sanitizer build (its
// allocator replaces malloc's), malloc's own otherwise.
#ifndef SIS_TESTING_LIVE_HEAP_H
#define SIS_TESTING_LIVE_HEAP_H

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count (its header does not come with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace sis::testing {

inline size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

}  // namespace sis::testing

#endif
