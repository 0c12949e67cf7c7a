/*
 * Routes memory shared with the host through malloc and free, and text through nothrow new[] and
 * delete[]; each release must match its allocator.
 */
#include "sis/framework/host_memory.h"

#include <cstdlib>
#include <new>

namespace sis {

void* HostAllocate(size_t bytes) { return std::malloc(bytes); }

void HostRelease(void* data) { std::free(data); }

char* HostAllocateArray(size_t bytes) { return new (std::nothrow) char[bytes]; }

void HostReleaseArray(char* data) { delete[] data; }

}  // namespace sis
