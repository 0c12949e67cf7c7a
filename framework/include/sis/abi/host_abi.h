// Binary contract between the Dravix host and its plug-ins (Linux x86-64).
//
// Ownership: every `data` pointer that crosses this boundary comes from
// malloc and is released with free, of the C run-time both sides share (on
// Windows MSVCRT.DLL; the plug-ins allocate in sis/framework/host_memory.h).
//  - Data the plug-in sends with a code that hands it over is kept by the host
//    when ACTIONDLL returns 0, and freed by the plug-in on any other result.
//  - Whatever the host leaves in `data` after a call is the plug-in's to free,
//    also when the plug-in rejects the reply's shape.
//  - The handshake reply and the texts of text exports are allocated by the
//    plug-in and freed by the host (text exports of "array form" use new[] and
//    are released with delete[]).
// Calling context: every export and every ACTIONDLL call runs on the host's
// user-interface thread; modal loops may re-enter other exports.
#ifndef SIS_ABI_HOST_ABI_H
#define SIS_ABI_HOST_ABI_H

#include <stdint.h>

// On Windows every entry point on either side uses the standard Windows
// calling convention (the callee removes the arguments), and the host's
// ACTIONDLL is exported by the executable itself.
#if defined(_WIN32)
#define SIS_STDCALL __stdcall
#define SIS_HOST_ENTRY extern "C" __declspec(dllexport)
#else
#define SIS_STDCALL
#define SIS_HOST_ENTRY extern "C" __attribute__((visibility("default")))
#endif

extern "C" {

// Record exchanged with ACTIONDLL and the handshake export.
// Shapes: empty {0, null}; one integer {-1, int32*}; text/names {bytes incl. NUL, char*};
// word table {bytes, uint16*} with word 0 == bytes; long table {bytes, int32*} likewise.
struct HostBuffer {
  int32_t count;
  void* data;
};

// Host entry, exported by the host executable and looked up once by each plug-in
// with dlsym(RTLD_DEFAULT, "ACTIONDLL") at library start. Result 0 is success;
// 1 data, 2 target, 3 action, 4 access rights, 5 transfer error, -1 host internal error.
typedef int32_t(SIS_STDCALL* ActionDllFn)(int32_t instance, int32_t code, const char* name, HostBuffer* io);

// Handshake export: `<TAG>100`. The host may fill `record` with {-1, int32* id};
// the plug-in replies {8, malloc'd int32[2] = {product version, language}}.
typedef void(SIS_STDCALL* HandshakeFn)(HostBuffer* record);

// Verb export: every verb takes (instance, name), also where the name is unused.
typedef void(SIS_STDCALL* VerbFn)(int32_t instance, const char* name);

// Text export: four 32-bit integers, the first the instance number; returns a
// NUL-terminated Windows-1252 text owned by the host afterwards.
typedef char*(SIS_STDCALL* TextExportFn)(int32_t instance, int32_t a, int32_t b, int32_t c);

// Value text export: a value and a difference flag, no instance; returns a
// text owned by the host afterwards, as a text export's.
typedef char*(SIS_STDCALL* ValueTextFn)(int32_t value, int32_t flag);

}  // extern "C"

#endif
