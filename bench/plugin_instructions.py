#!/usr/bin/env python3
"""Instructions of each plug-in during `trialhost check` on its example Trimset
(framework, platform and the C libraries it calls included; the host's
ACTIONDLL and user-interface backend left out) as a ratio to the host's
instructions answering its ACTIONDLL calls (Host::Answer: lookups and
replies, not the trace), both counted by callgrind (goal: 1.0 at most). Then
the processor time of `trialhost check` from 10k to 200k variables and the
exponent of its growth (goal: linear).

Every plug-in library of the plugins folder is measured, or those named.
usage: plugin_instructions.py BUILD_DIR [PLUGIN...] [--no-scaling]
"""
import json
import math
import os
import resource
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GOAL = 1.0
# Host functions a plug-in's call goes into: collection stops inside them.
HOST_ENTRIES = ["ACTIONDLL", "sis::host::ScriptedUi::MessageBox*", "sis::host::ScriptedUi::RunModal*",
                "sis::host::ScriptedUi::WindowShown*", "sis::host::ScriptedUi::WindowHidden*",
                "sis::host::ScriptedUi::WindowDestroyed*", "sis::host::ScriptedUi::FileOpen*"]


def built_plugins(plugin_dir):
    names = []
    for f in sorted(os.listdir(plugin_dir)):
        if not f.endswith(".so") or f.startswith("lib"):
            continue
        name = f[:-3]
        if name.endswith("FRA") and os.path.exists(os.path.join(plugin_dir, name[:-3] + ".so")):
            continue
        names.append(name)
    return names


def example_trimset(plugin):
    """The plug-in's example Trimset, holding that plug-in alone (None: none)."""
    folder = os.path.join(ROOT, "examples", plugin.lower())
    if not os.path.isdir(folder):
        return None
    for f in sorted(os.listdir(folder)):
        if not f.endswith(".trimset.json") or "fault" in f:
            continue
        with open(os.path.join(folder, f), encoding="utf-8") as fh:
            ts = json.load(fh)
        if not any(p.get("name") == plugin for p in ts.get("plugins", [])):
            continue
        ts["plugins"] = [p for p in ts["plugins"] if p.get("name") == plugin]
        if "actions" in ts:
            ts["actions"] = [a for a in ts["actions"] if a.get("plugin", plugin) == plugin]
        return ts
    return None


def exports(library):
    out = subprocess.run(["nm", "-D", "--defined-only", library], capture_output=True, text=True, check=True).stdout
    return [line.split()[-1] for line in out.splitlines() if line.split()[1:2] == ["T"]]


def callgrind_total(args, toggles, workdir):
    out = os.path.join(workdir, "callgrind.out")
    cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, "--collect-atstart=no"]
    cmd += ["--toggle-collect=" + t for t in toggles]
    # Symbols bound when the library loads: the dynamic loader's first-call
    # lookups are not the plug-in's work (nor the host's).
    env = dict(os.environ, LD_BIND_NOW="1")
    subprocess.run(cmd + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False, env=env)
    with open(out) as fh:
        for line in fh:
            if line.startswith("totals:") or line.startswith("summary:"):
                return int(line.split()[1])
    return 0


def instructions(build, plugin):
    ts = example_trimset(plugin)
    if ts is None:
        return None
    plugin_dir = os.path.join(build, "plugins")
    trialhost = os.path.join(build, "host", "trialhost")
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, plugin + ".trimset.json")
        with open(path, "w", encoding="utf-8") as fh:
            json.dump(ts, fh)
        args = [trialhost, "check", path, "--plugins", plugin_dir]
        own = callgrind_total(args, exports(os.path.join(plugin_dir, plugin + ".so")) + HOST_ENTRIES, work)
        answer = callgrind_total(args, ["sis::host::Host::Answer(*"], work)
    return own, answer


def write_trimset(path, count):
    with open(path, "w") as out:
        out.write('{"instance": 8, "variables": [\n')
        for i in range(count):
            if i:
                out.write(",\n")
            out.write('{"name": "VAR_%d_0", "id": %d' % (i, i + 1))
            k = i % 4
            if k == 0:
                out.write(', "value": %d' % i)
            elif k == 1:
                out.write(', "kind": "words", "value": [1, 2, 3, 4, 5, 6, 7, "0xFFFF"]')
            elif k == 2:
                out.write(', "kind": "map", "value": {"x": [0, 1000, 2000], "y": [10, 20], '
                          '"values": [[1, 2], [3, 4], [5, 6]]}')
            else:
                out.write(', "kind": "text", "value": "Label %d"' % i)
            out.write(', "attributes": "0x80000000", "label": "Variable %d"}' % i)
        out.write("]}\n")


def scaling(build, sizes=(10000, 20000, 50000, 100000, 200000), rounds=5):
    """Median processor times of `trialhost check`, the sizes taken in turn each round."""
    trialhost = os.path.join(build, "host", "trialhost")
    times = {n: [] for n in sizes}
    with tempfile.TemporaryDirectory() as work:
        paths = {}
        for n in sizes:
            paths[n] = os.path.join(work, "%d.trimset.json" % n)
            write_trimset(paths[n], n)
        for _ in range(rounds):
            for n in sizes:
                # The child's processor time: other programs on the machine do not count.
                before = resource.getrusage(resource.RUSAGE_CHILDREN)
                subprocess.run([trialhost, "check", paths[n], "--plugins", os.path.join(build, "plugins")],
                               stdout=subprocess.DEVNULL, check=True)
                after = resource.getrusage(resource.RUSAGE_CHILDREN)
                times[n].append(after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime)
    med = {n: statistics.median(t) for n, t in times.items()}
    xs = [math.log(n) for n in sizes]
    ys = [math.log(med[n]) for n in sizes]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
    return med, slope


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if not args:
        print(__doc__)
        return 2
    build = os.path.abspath(args[0])
    names = args[1:] or built_plugins(os.path.join(build, "plugins"))
    print("%-10s %14s %14s %7s %5s" % ("plug-in", "own Ir", "Answer Ir", "ratio", "goal"))
    worst = 0.0
    for name in names:
        r = instructions(build, name)
        if r is None:
            print("%-10s no example Trimset" % name)
            continue
        own, answer = r
        ratio = own / answer if answer else float("inf")
        worst = max(worst, ratio)
        print("%-10s %14d %14d %7.2f %5.1f%s" % (name, own, answer, ratio, GOAL, "" if ratio <= GOAL else "  OVER"),
              flush=True)
    print("worst ratio %.2f (goal %.1f)" % (worst, GOAL))
    if "--no-scaling" not in sys.argv:
        med, slope = scaling(build)
        for n, t in med.items():
            print("check %7d variables: %8.1f ms" % (n, t * 1000))
        print("growth exponent %.2f (goal: linear, about 1)" % slope)
    return 0


if __name__ == "__main__":
    sys.exit(main())
