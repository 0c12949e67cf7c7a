#!/usr/bin/env python3
"""Runs the resource compiler on a test script and checks what it does.

  rcgen_check.py error REGEX -- RCGEN ARGS...
      rcgen fails with exit status 1, writes no output file, and its first
      message line matches REGEX; every line is one "rcgen: " message.
  rcgen_check.py messages EXPECTED -- RCGEN ARGS...
      as "error", and the messages are as many as the lines of the file
      EXPECTED (UTF-8), each matching its line taken as a REGEX: one message
      per fault, in the order of the script.
  rcgen_check.py header EXPECTED -- RCGEN ARGS...   (ARGS hold --ids PATH)
      rcgen succeeds, the header at PATH is EXPECTED byte for byte, and a
      second run leaves it untouched.
"""
import os
import re
import subprocess
import sys

RCGEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "rcgen.py")


def option(args, name):
    return args[args.index(name) + 1] if name in args else None


def run(args):
    return subprocess.run([sys.executable, RCGEN] + args, capture_output=True, text=True)


def check_error(regex, args):
    outputs = [p for p in (option(args, "--out"), option(args, "--ids")) if p]
    for p in outputs:
        if os.path.exists(p):
            os.remove(p)
    r = run(args)
    lines = r.stderr.splitlines()
    problems = []
    if r.returncode != 1:
        problems.append(f"exit status {r.returncode}, 1 expected")
    if not lines or not re.search(regex, lines[0]):
        problems.append(f"first message does not match {regex!r}")
    if any(not line.startswith("rcgen: ") for line in lines):
        problems.append("a line that is not an rcgen message")
    problems += [f"{p} written" for p in outputs if os.path.exists(p)]
    return problems, r.stderr


def check_messages(expected, args):
    with open(expected, encoding="utf-8") as f:
        regexes = f.read().splitlines()
    problems, stderr = check_error(regexes[0], args)
    lines = stderr.splitlines()
    if len(lines) != len(regexes):
        problems.append(f"{len(lines)} messages, {len(regexes)} expected")
    problems += [f"message {i + 1} does not match {regex!r}"
                 for i, (line, regex) in enumerate(zip(lines, regexes)) if not re.search(regex, line)]
    return problems, stderr


def check_header(expected, args):
    path = option(args, "--ids")
    if os.path.exists(path):
        os.remove(path)
    r = run(args)
    if r.returncode != 0:
        return [f"exit status {r.returncode}"], r.stderr
    with open(path, encoding="utf-8") as f, open(expected, encoding="utf-8") as g:
        if f.read() != g.read():
            return [f"{path} differs from {expected}"], r.stderr
    past = os.stat(path).st_mtime_ns - 10 ** 10
    os.utime(path, ns=(past, past))
    r = run(args)
    if r.returncode != 0 or os.stat(path).st_mtime_ns != past:
        return ["an unchanged header was written again"], r.stderr
    return [], r.stderr


def main():
    mode, what, sep, *args = sys.argv[1:]
    checks = {"error": check_error, "messages": check_messages, "header": check_header}
    if sep != "--" or mode not in checks:
        print(__doc__, file=sys.stderr)
        return 2
    problems, stderr = checks[mode](what, args)
    for p in problems:
        print(f"FAIL: {p}")
    if problems:
        print("rcgen said:\n" + stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
