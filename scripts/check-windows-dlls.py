#!/usr/bin/env python3
"""Checks the Windows build's plug-in libraries: for every plug-in folder, a
32-bit DLL and its French satellite; the DLL exports exactly the entry points
its sources declare (undecorated names), the satellite only its resource
accessor; both import nothing but Windows system libraries and MSVCRT.DLL.

usage: check-windows-dlls.py <source root> <plug-in folder of the build> [--machine i386|x86-64]
"""
import re
import subprocess
import sys
from pathlib import Path

SYSTEM = {"kernel32.dll", "msvcrt.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "comdlg32.dll",
          "shell32.dll", "advapi32.dll", "version.dll"}
DECLARED = re.compile(r"SIS_EXPORT_(?:HANDSHAKE|VERB|TEXT|VALUE_TEXT|VALUE_TEXT_ARRAY)\(\s*\w+\s*,\s*([A-Z0-9_]+)"
                      r"|SIS_EXPORT\s+[\w:]+\s*\*?\s*([A-Z0-9_]+)\s*\(")


def describe(dll, objdump):
    text = subprocess.run([objdump, "-p", str(dll)], capture_output=True, text=True, check=True).stdout
    magic = re.search(r"^Magic\s+(\w+)", text, re.M)
    imports = {m.lower() for m in re.findall(r"DLL Name: (\S+)", text)}
    exports = set()
    table = text.split("[Ordinal/Name Pointer] Table", 1)
    if len(table) == 2:
        for line in table[1].splitlines()[1:]:
            m = re.match(r"\s+\[\s*\d+\]\s+(\S+)$", line)
            if not m:
                break
            exports.add(m.group(1))
    return (magic.group(1) if magic else "?"), imports, exports


def main():
    root, plugin_dir = Path(sys.argv[1]), Path(sys.argv[2])
    machine = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "--machine" else "i386"
    objdump = "i686-w64-mingw32-objdump" if machine == "i386" else "x86_64-w64-mingw32-objdump"
    want_magic = "010b" if machine == "i386" else "020b"
    faults = 0
    plugins = sorted(p.name for p in (root / "plugins").iterdir() if (p / "CMakeLists.txt").exists())
    for name in plugins:
        declared = set()
        for source in (root / "plugins" / name / "src").rglob("*.cpp"):
            for m in DECLARED.finditer(source.read_text(encoding="utf-8", errors="replace")):
                declared.add(m.group(1) or m.group(2))
        for dll, expected in ((plugin_dir / f"{name}.dll", declared), (plugin_dir / f"{name}FRA.dll", {"SisResources"})):
            if not dll.exists():
                print(f"FAIL {dll.name}: missing")
                faults += 1
                continue
            magic, imports, exports = describe(dll, objdump)
            problems = []
            if magic != want_magic:
                problems.append(f"not a {machine} library (magic {magic})")
            if exports != expected:
                extra, lacking = sorted(exports - expected), sorted(expected - exports)
                problems.append(f"exports differ: extra {extra}, lacking {lacking}")
            foreign = sorted(imports - SYSTEM)
            if foreign:
                problems.append(f"needs libraries beside it: {foreign}")
            if problems:
                faults += 1
                print(f"FAIL {dll.name}: " + "; ".join(problems))
            else:
                print(f"ok   {dll.name}: {len(exports)} exports, imports {', '.join(sorted(imports)) or 'nothing'}")
    print(f"{len(plugins)} plug-ins, {faults} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
