// Visibility of the platform library's interface.
#ifndef SIS_PLATFORM_EXPORT_H
#define SIS_PLATFORM_EXPORT_H

#if defined(_WIN32)
// Windows: the platform is linked into each plug-in library, which then needs
// nothing beside it but the system and the C run-time; only the host-facing
// entry points leave the library. They use the standard Windows calling
// convention and are linked with --kill-at, so that their names stay
// undecorated (RUNSETCMD, not _RUNSETCMD@8).
#define SIS_PLATFORM_API
#define SIS_EXPORT extern "C" __declspec(dllexport) __stdcall
#else
#define SIS_PLATFORM_API __attribute__((visibility("default")))
// Marks a plug-in's host-facing exports.
#define SIS_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#endif
