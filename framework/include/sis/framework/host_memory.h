// Every block of memory that crosses the boundary with the host is allocated
// and released here, and nowhere else: buffers sent with ACTIONDLL, replies
// the host leaves in a buffer, the handshake reply and the texts of text
// exports. Host and plug-ins must share one run-time heap, so matching the
// run-time of a given host is a change of this file's implementation alone.
//
// The run-time used:
//  - Linux: the C library's malloc and free.
//  - Windows (32-bit MinGW-w64 build): malloc and free of the system's C
//    run-time MSVCRT.DLL, which every 32-bit Windows has. libstdc++ is linked
//    into each library statically and its operator new[] / delete[] also take
//    their memory from MSVCRT.DLL's malloc / free, so a host that frees with
//    MSVCRT.DLL (free, or delete[] of a host linked against it) shares the
//    heap. A host linked against another C run-time would need these four
//    functions to call that run-time's allocator instead.
#ifndef SIS_FRAMEWORK_HOST_MEMORY_H
#define SIS_FRAMEWORK_HOST_MEMORY_H

#include <cstddef>

namespace sis {

// A block for the host (sent data, handshake reply, text export's text);
// null when the heap is exhausted.
void* HostAllocate(size_t bytes);
// Releases a block that came from the host or from HostAllocate (null is fine).
void HostRelease(void* data);
// A text for a host that releases it with the array form of delete.
char* HostAllocateArray(size_t bytes);
void HostReleaseArray(char* data);

}  // namespace sis

#endif
