#!/usr/bin/env python3
"""Resource compiler: turns a plug-in's resource script into C++ data.

The base script (English) holds the string table, dialog templates, pictures
and the version record. A translation script (French) holds the translated
texts only; the layout is taken from the base. Every text of the base must be
translated: a missing or unknown entry fails the build.

Script syntax, one entry per line, '#' starts a comment line:
  VERSION 5.3.0.0 LANGUAGE 1033
  LANGUAGE 1036                                   (translation scripts)
  STRING 17000 [kName] "Action canceled\\nUnknown error"
  DIALOG 1010 [kName] 355 106 "Caption" [STYLE popup|caption] [FITS]    (base)
  DIALOG 1010 [kName] "Légende" [FITS]                                    (translation)
    CONTROL button 1 [kName] "Close" 27 85 50 14 [STYLE words] [FITS]    (base)
    TEXT 1 [kName] "Fermer" [FITS]                                        (translation)
  END
  IMAGE 1001 [kName] "pictures/engine.bmp"
  INCLUDE "../shared.en.rc"                       (entries of another script)
  INCLUDE "../shared.en.rc" OFFSET 13000          (its strings renumbered: 17000 -> 30000)
Texts are UTF-8 between double quotes, with the escapes \\n \\t \\\\ \\".

The texts are checked:
- a translated text keeps the placeholders (%1, %d, %s ...), line breaks and
  "|" separators of its English text, in the same number and order;
- every text of a template fits its control (or the title bar), by an
  estimate of its width in dialog units (CHAR_WIDTHS below); a static text
  wraps over the lines its height holds. A line ending with FITS accepts its
  text whatever the estimate says (a known case, checked on screen).
Every fault is one line naming the script, the entry and what differs, and
fails the build.

The optional kName after a number names the entry in C++, as in
  STRING 17014 kMajorError "TRIMSET MAJOR ERROR"
  CONTROL list 1001 kReportList "" 14 18 327 53
With --ids, the names of the base script's own entries (not those of an
INCLUDEd script, which has a header of its own) are written to a header as
"inline constexpr int32_t kName = number;" in the namespace --ids-namespace,
grouped by kind. A name is a C++ identifier starting with 'k' and stands for
one number of one kind; a control name may name the same control number in
several templates. Names in a translation script are optional and must be
those of the base.
"""
import argparse
import os
import re
import sys
import unicodedata

KINDS = {"static", "button", "check", "radio", "edit", "combo", "list", "tab",
         "slider", "spin", "progress", "group"}

# The kinds of entries that take a name, as messages call them; the header
# lists them in this order.
NAME_KINDS = {"string": "text", "dialog": "template", "control": "control", "image": "picture"}
NAME_RE = re.compile(r"k[A-Za-z0-9_]+\Z")
NAMESPACE_RE = re.compile(r"[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*\Z")


class ScriptError(Exception):
    pass


def tokenize(line, where):
    tokens, i = [], 0
    while i < len(line):
        c = line[i]
        if c.isspace():
            i += 1
        elif c == '"':
            i += 1
            text = []
            while True:
                if i >= len(line):
                    raise ScriptError(f"{where}: unterminated text")
                c = line[i]
                if c == '"':
                    i += 1
                    break
                if c == "\\" and i + 1 < len(line):
                    n = line[i + 1]
                    text.append({"n": "\n", "t": "\t", "\\": "\\", '"': '"'}.get(n, "\\" + n))
                    i += 2
                    continue
                text.append(c)
                i += 1
            tokens.append(("text", "".join(text)))
        else:
            j = i
            while j < len(line) and not line[j].isspace():
                j += 1
            tokens.append(("word", line[i:j]))
            i = j
    return tokens


def number(tok, where):
    if tok[0] != "word":
        raise ScriptError(f"{where}: number expected")
    try:
        return int(tok[1], 0)
    except ValueError:
        raise ScriptError(f"{where}: bad number {tok[1]!r}")


def text(tok, where):
    if tok[0] != "text":
        raise ScriptError(f"{where}: quoted text expected")
    return tok[1]


def take_fits(toks, where):
    """Removes a trailing FITS word: the entry's text is accepted as fitting
    its control (or the window's title bar) whatever the estimate says."""
    if toks and toks[-1] == ("word", "FITS"):
        toks.pop()
        return True
    return False


def take_style(toks, at, where):
    if at < len(toks):
        if toks[at] != ("word", "STYLE") or at + 1 >= len(toks):
            raise ScriptError(f"{where}: unexpected {toks[at][1]!r}")
        if at + 2 < len(toks):
            raise ScriptError(f"{where}: unexpected {toks[at + 2][1]!r}")
        return toks[at + 1][1]
    return ""


def is_number(word):
    try:
        int(word, 0)
        return True
    except ValueError:
        return False


def take_name(toks, at, where):
    """The optional name at toks[at]: (name or None, index of the next token).
    A number there is not a name (the size of a base DIALOG)."""
    if at < len(toks) and toks[at][0] == "word" and not is_number(toks[at][1]):
        name = toks[at][1]
        # Two underscores in a row are reserved to the C++ implementation.
        if not NAME_RE.match(name) or "__" in name:
            raise ScriptError(f"{where}: bad name {name!r}: a C++ identifier starting with k expected")
        return name, at + 1
    return None, at


class Names:
    """The names a script gives to its own entries: each name stands for one
    number of one kind, and a number of a kind has at most one name."""

    def __init__(self):
        self.by_name = {}    # name -> [kind, number, line, dialog numbers]
        self.by_number = {}  # (kind, number) -> (name, line)

    def add(self, kind, number, name, line, where, dialog=None):
        known = self.by_name.get(name)
        if known is not None:
            k, n, at, dialogs = known
            if k == kind == "control" and n == number:
                if dialog not in dialogs:
                    dialogs.append(dialog)
                return
            raise ScriptError(f"{where}: {name} already names {NAME_KINDS[k]} {n} (line {at})")
        other = self.by_number.get((kind, number))
        if other is not None:
            raise ScriptError(f"{where}: {NAME_KINDS[kind]} {number} already named {other[0]} (line {other[1]})")
        self.by_name[name] = [kind, number, line, [] if dialog is None else [dialog]]
        self.by_number[(kind, number)] = (name, line)


def parse(path, translation):
    """Reads a script. Besides the entries, "names" maps every named entry,
    INCLUDEd ones too, by (kind, number) or ("control", dialog, number); for
    a translation it lists (key, name, where) to be checked against the base.
    "own" holds the names of the script's own entries."""
    res = {"strings": {}, "dialogs": {}, "images": {}, "version": None, "language": None,
           "names": [] if translation else {}, "own": Names(), "where": {}, "fits": set()}

    def named(key, name, line, where):
        if name is None:
            return
        if translation:
            res["names"].append((key, name, where))
        else:
            res["own"].add(key[0], key[-1], name, line, where, key[1] if key[0] == "control" else None)
            res["names"][key] = name

    dialog = None
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            where = f"{path}:{n}"
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            toks = tokenize(line, where)
            key = toks[0][1]
            try:
                dialog = parse_entry(res, toks, key, dialog, translation, path, n, where, named)
            except IndexError:
                raise ScriptError(f"{where}: incomplete {key} entry")
    if dialog is not None:
        raise ScriptError(f"{path}: DIALOG without END")
    return res


def shift_strings(res, offset, translation):
    """Renumbers the strings of a parsed script by `offset` (a plug-in whose
    own texts take the included script's numbers)."""
    def moved(key):
        return ("string", key[1] + offset) if key[0] == "string" else key
    res["strings"] = {sid + offset: t for sid, t in res["strings"].items()}
    res["where"] = {moved(k): w for k, w in res["where"].items()}
    res["fits"] = {moved(k) for k in res["fits"]}
    if translation:
        res["names"] = [(moved(k), name, w) for k, name, w in res["names"]]
    else:
        res["names"] = {moved(k): name for k, name in res["names"].items()}


def parse_entry(res, toks, key, dialog, translation, path, n, where, named):
    """Takes one entry; returns the dialog being read after it, if any."""
    fits = take_fits(toks, where) if key in ("CONTROL", "TEXT", "DIALOG") else False

    def note(k):
        # Where the entry was read, for the messages about its text.
        res["where"][k] = where
        if fits:
            res["fits"].add(k)

    if dialog is not None:
        if key == "END":
            return None
        if key == "CONTROL" and not translation:
            if len(toks) < 8 or toks[1][1] not in KINDS:
                raise ScriptError(f"{where}: CONTROL kind id [name] \"text\" x y cx cy [STYLE s]")
            cid = number(toks[2], where)
            name, at = take_name(toks, 3, where)
            if len(toks) < at + 5:
                raise ScriptError(f"{where}: CONTROL kind id [name] \"text\" x y cx cy [STYLE s]")
            if any(c["id"] == cid for c in dialog["controls"]):
                raise ScriptError(f"{where}: control {cid} defined twice")
            dialog["controls"].append({
                "kind": toks[1][1], "id": cid, "text": text(toks[at], where),
                "rect": [number(t, where) for t in toks[at + 1:at + 5]],
                "style": take_style(toks, at + 5, where)})
            note(("control", dialog["id"], cid))
            named(("control", dialog["id"], cid), name, n, where)
        elif key == "TEXT" and translation:
            cid = number(toks[1], where)
            name, at = take_name(toks, 2, where)
            dialog["texts"][cid] = text(toks[at], where)
            if at + 1 < len(toks):
                raise ScriptError(f"{where}: unexpected {toks[at + 1][1]!r}")
            note(("control", dialog["id"], cid))
            named(("control", dialog["id"], cid), name, n, where)
        else:
            raise ScriptError(f"{where}: {key} not allowed inside DIALOG")
        return dialog
    if key == "STRING":
        sid = number(toks[1], where)
        name, at = take_name(toks, 2, where)
        if sid in res["strings"]:
            raise ScriptError(f"{where}: string {sid} defined twice")
        res["strings"][sid] = text(toks[at], where)
        note(("string", sid))
        named(("string", sid), name, n, where)
    elif key == "DIALOG":
        did = number(toks[1], where)
        name, at = take_name(toks, 2, where)
        if translation:
            dialog = {"id": did, "caption": text(toks[at], where), "texts": {}}
        else:
            dialog = {"id": did, "cx": number(toks[at], where), "cy": number(toks[at + 1], where),
                      "caption": text(toks[at + 2], where), "style": take_style(toks, at + 3, where),
                      "controls": []}
        res["dialogs"][did] = dialog
        note(("dialog", did))
        named(("dialog", did), name, n, where)
        return dialog
    elif key == "IMAGE" and not translation:
        iid = number(toks[1], where)
        name, at = take_name(toks, 2, where)
        img = os.path.join(os.path.dirname(path), text(toks[at], where))
        with open(img, "rb") as fi:
            res["images"][iid] = fi.read()
        named(("image", iid), name, n, where)
    elif key == "VERSION" and not translation:
        parts = [int(p) for p in toks[1][1].split(".")]
        res["version"] = parts + [0] * (4 - len(parts))
        if len(toks) >= 4 and toks[2][1] == "LANGUAGE":
            res["language"] = number(toks[3], where)
    elif key == "LANGUAGE":
        res["language"] = number(toks[1], where)
    elif key == "INCLUDE":
        inc = parse(os.path.join(os.path.dirname(path), text(toks[1], where)), translation)
        if len(toks) > 2:
            if len(toks) != 4 or toks[2][1] != "OFFSET":
                raise ScriptError(f"{where}: INCLUDE \"script\" [OFFSET n]")
            shift_strings(inc, number(toks[3], where), translation)
        for kind in ("strings", "dialogs", "images"):
            for k, v in inc[kind].items():
                if k in res[kind]:
                    raise ScriptError(f"{where}: {kind[:-1]} {k} defined twice")
                res[kind][k] = v
        res["where"].update(inc["where"])
        res["fits"] |= inc["fits"]
        # The included names stay out of "own": they belong to the included script's header.
        if translation:
            res["names"] += inc["names"]
        else:
            res["names"].update(inc["names"])
    else:
        raise ScriptError(f"{where}: unknown entry {key!r}")
    return None


def translate(base, tr, tr_path):
    """Applies a translation to a copy of the base, checking it is complete."""
    missing = [f"STRING {i}" for i in base["strings"] if i not in tr["strings"]]
    extra = [f"STRING {i}" for i in tr["strings"] if i not in base["strings"]]
    out = {"strings": dict(tr["strings"]), "dialogs": {}, "images": base["images"],
           "version": base["version"], "language": tr["language"], "where": tr["where"], "fits": tr["fits"]}
    for did, d in base["dialogs"].items():
        t = tr["dialogs"].get(did)
        if t is None:
            missing.append(f"DIALOG {did}")
            continue
        controls = []
        for c in d["controls"]:
            c = dict(c)
            if c["id"] in t["texts"]:
                c["text"] = t["texts"][c["id"]]
            elif c["text"]:
                missing.append(f"DIALOG {did} TEXT {c['id']}")
            controls.append(c)
        extra += [f"DIALOG {did} TEXT {i}" for i in t["texts"] if all(c["id"] != i for c in d["controls"])]
        out["dialogs"][did] = dict(d, caption=t["caption"], controls=controls)
    extra += [f"DIALOG {i}" for i in tr["dialogs"] if i not in base["dialogs"]]
    lines = [f"{tr_path}: untranslated: {m}" for m in missing] + [f"{tr_path}: not in the base: {e}" for e in extra]
    lines += check_marks(base, tr)
    for key, name, where in tr["names"]:
        given = base["names"].get(key)
        if given is None:
            lines.append(f"{where}: name {name} not in the base, which leaves this entry unnamed")
        elif given != name:
            lines.append(f"{where}: name {name} differs from the base's {given}")
    if lines:
        raise ScriptError("\n".join(lines))
    if out["language"] is None:
        raise ScriptError(f"{tr_path}: LANGUAGE missing")
    return out


# What a translation must keep of its English text, in the same order: the
# placeholders (%1, %2! (FormatMessage), %d, %s, %5.2f ... (printf); a "%"
# followed by a space is a plain percent sign), the line breaks and the "|"
# separators of file filters.
MARK_RE = re.compile(r"%(?:[-+#0]*[0-9]*(?:\.[0-9]+)?(?:hh|h|ll|l|z)?[diouxXcsSfFeEgGp]|[1-9][0-9]*(?:![^!]*!)?)"
                     r"|\n|\|")


def marks(s):
    return MARK_RE.findall(s)


def describe_marks(mine, english):
    """What differs between two mark lists, as a message's end."""
    def show(ms):
        return " ".join(ms) or "none"
    mine_p = [m for m in mine if m.startswith("%")]
    english_p = [m for m in english if m.startswith("%")]
    if mine_p != english_p:
        return f"placeholders {show(mine_p)}, English {show(english_p)}"
    for mark, what in (("\n", "line breaks"), ("|", "'|' separators")):
        n, e = mine.count(mark), english.count(mark)
        if n != e:
            return f"{n} {what}, English {e}"
    return "line breaks, '|' separators and placeholders in another order than in English"


def check_marks(base, tr):
    """One line per translated text whose marks differ from its English."""
    lines = []

    def compare(key, entry, mine, english):
        m, e = marks(mine), marks(english)
        if m != e:
            lines.append(f"{tr['where'][key]}: {entry}: {describe_marks(m, e)}")

    for sid, english in base["strings"].items():
        if sid in tr["strings"]:
            compare(("string", sid), f"STRING {sid}", tr["strings"][sid], english)
    for did, d in base["dialogs"].items():
        t = tr["dialogs"].get(did)
        if t is None:
            continue
        compare(("dialog", did), f"DIALOG {did} caption", t["caption"], d["caption"])
        for c in d["controls"]:
            if c["id"] in t["texts"]:
                compare(("control", did, c["id"]), f"DIALOG {did} TEXT {c['id']}", t["texts"][c["id"]], c["text"])
    return lines


# Estimated widths, in dialog units, of texts in the dialog font (8-point
# MS Sans Serif, whose average character is 4 units wide by the definition of
# the unit). Each character counts by class: narrow letters and punctuation 2,
# half-narrow ones 3, capitals 5, the widest letters and signs 6, the rest
# (lower case, digits) 4; an accented letter counts as its base letter, a tab 8.
# A rough model, made to err on the wide side for ordinary text; an entry whose
# text is known to fit despite the estimate is marked FITS in its script.
CHAR_WIDTHS = {}
for chars, units in ((" \u00a0ijlI'.,:;!|", 2), ('ftr()[]-/"*', 3), ("mwMW%@\u00ab\u00bb", 6)):
    CHAR_WIDTHS.update(dict.fromkeys(chars, units))
LINE_HEIGHT = 8

# Room left for the text in a control of each kind, from its width: a push
# button's margins, the box of a check box or radio button, the frame corners
# of a group box; a caption loses the title bar's close button. Other kinds show
# no text of the template (lists, combo boxes, edits ...).
TEXT_ROOM = {"static": 0, "button": 6, "check": 12, "radio": 12, "group": 10}
CAPTION_ROOM = 24


def char_width(c):
    if c in CHAR_WIDTHS:
        return CHAR_WIDTHS[c]
    if c == "\t":
        return 8
    base_char = unicodedata.normalize("NFD", c)[0]
    if base_char in CHAR_WIDTHS:
        return CHAR_WIDTHS[base_char]
    return 5 if base_char.isupper() else 4


def text_width(s):
    return sum(char_width(c) for c in s)


def wrapped_lines(s, width):
    """The number of lines a text takes, broken at spaces and line breaks,
    in a column of the given width (a word wider than it takes a line)."""
    count = 0
    for paragraph in s.split("\n"):
        count += 1
        line = 0
        for word in paragraph.split(" "):
            w = text_width(word)
            if line and line + char_width(" ") + w > width:
                count += 1
                line = w
            else:
                line += (char_width(" ") if line else 0) + w
    return count


def check_widths(res, translation):
    """One line per text the estimate finds too wide for its control: a
    static text wraps over the lines its height holds, the others keep one."""
    lines = []
    control = "TEXT" if translation else "CONTROL"

    def fault(key, entry, text, what):
        if key not in res["fits"]:
            lines.append(f"{res['where'].get(key, '?')}: {entry}: {what}: \"{text}\" (shorten it or mark the line FITS)")

    for did, d in sorted(res["dialogs"].items()):
        room = d["cx"] - CAPTION_ROOM
        if text_width(d["caption"]) > room:
            fault(("dialog", did), f"DIALOG {did} caption", d["caption"],
                  f"too wide for the title bar, about {text_width(d['caption'])} units for {room}")
        for c in d["controls"]:
            if c["kind"] not in TEXT_ROOM or not c["text"]:
                continue
            room = c["rect"][2] - TEXT_ROOM[c["kind"]]
            rows = max(1, c["rect"][3] // LINE_HEIGHT) if c["kind"] == "static" else 1
            needed = wrapped_lines(c["text"], room)
            if needed <= rows:
                continue
            if rows == 1 and "\n" not in c["text"]:
                what = f"too wide for its {c['kind']}, about {text_width(c['text'])} units for {room}"
            else:
                what = f"too long for its {c['kind']}, {needed} lines of {room} units for {rows}"
            fault(("control", did, c["id"]), f"DIALOG {did} {control} {c['id']}", c["text"], what)
    return lines


def c_str(s):
    out = ['"']
    for b in s.encode("utf-8"):
        ch = chr(b)
        if ch == '"' or ch == "\\":
            out.append("\\" + ch)
        elif 32 <= b < 127 and ch != "?":
            out.append(ch)
        else:
            out.append(f"\\{b:03o}")
    out.append('"')
    return "".join(out)


def emit(res, out_path, symbol, export):
    o = ['// Generated by rcgen.py from the resource scripts; do not edit.',
         '#include "sis/platform/resource_data.h"', "", "namespace {", ""]
    strings = sorted(res["strings"].items())
    o.append("const SisStringEntry kStrings[] = {")
    o += [f"    {{{i}, {c_str(t)}}}," for i, t in strings] or ["    {0, nullptr},"]
    o.append("};")
    for did, d in sorted(res["dialogs"].items()):
        o.append(f"const SisControlEntry kDialog{did}[] = {{")
        for c in d["controls"]:
            x, y, cx, cy = c["rect"]
            o.append(f"    {{{c['id']}, {c_str(c['kind'])}, {c_str(c['text'])}, {x}, {y}, {cx}, {cy}, {c_str(c['style'])}}},")
        if not d["controls"]:
            o.append('    {0, "static", "", 0, 0, 0, 0, ""},')
        o.append("};")
    o.append("const SisDialogEntry kDialogs[] = {")
    for did, d in sorted(res["dialogs"].items()):
        o.append(f"    {{{did}, {c_str(d['caption'])}, {d['cx']}, {d['cy']}, {c_str(d['style'])}, kDialog{did}, {len(d['controls'])}}},")
    if not res["dialogs"]:
        o.append('    {0, "", 0, 0, "", nullptr, 0},')
    o.append("};")
    for iid, data in sorted(res["images"].items()):
        o.append(f"const unsigned char kImage{iid}[] = {{")
        for k in range(0, len(data), 24):
            o.append("    " + ", ".join(str(b) for b in data[k:k + 24]) + ",")
        o.append("};")
    o.append("const SisPictureEntry kPictures[] = {")
    o += [f"    {{{iid}, kImage{iid}, {len(data)}}}," for iid, data in sorted(res["images"].items())]
    if not res["images"]:
        o.append("    {0, nullptr, 0},")
    o.append("};")
    v = res["version"]
    if v:
        o.append(f"const SisVersionRecord kVersion = {{0x{(v[0] << 16) | v[1]:08X}u, 0x{(v[2] << 16) | v[3]:08X}u, {res['language'] or -1}}};")
    o += ["const SisResourceData kData = {",
          f"    kSisResourceMagic, kStrings, {len(strings)}, kDialogs, {len(res['dialogs'])},",
          f"    kPictures, {len(res['images'])}, {'&kVersion' if v else 'nullptr'}}};", "", "}  // namespace", ""]
    if export:
        o.append(f"SIS_RESOURCES_EXPORT const SisResourceData* {symbol}() {{ return &kData; }}")
    else:
        o.append(f"const SisResourceData* {symbol}() {{ return &kData; }}")
    write_if_changed(out_path, "\n".join(o) + "\n")


def emit_ids(names, script, out_path, namespace):
    """The header of the script's own names, one group per kind, by number."""
    groups = {kind: [] for kind in NAME_KINDS}
    dialog_names = {num: name for name, (kind, num, _, _) in names.by_name.items() if kind == "dialog"}
    for name, (kind, num, _, dialogs) in names.by_name.items():
        groups[kind].append((num, name, dialogs))
    guard = re.sub(r"[^A-Z0-9]", "_", f"{namespace}_{os.path.basename(out_path)}".upper())
    guard = re.sub(r"_+", "_", guard)
    o = [f"// Generated by rcgen.py from {os.path.basename(script)}; do not edit.",
         "// Names of the script's own resources; an included script's are in its own header.",
         f"#ifndef {guard}", f"#define {guard}", "", "#include <cstdint>", "", f"namespace {namespace} {{"]
    titles = {"string": "Texts of the string table.", "dialog": "Windows and dialog templates.",
              "control": "Controls of the templates.", "image": "Pictures."}
    for kind in NAME_KINDS:
        if not groups[kind]:
            continue
        o += ["", f"// {titles[kind]}"]
        for num, name, dialogs in sorted(groups[kind]):
            line = f"inline constexpr int32_t {name} = {num};"
            if kind == "control":
                line += "  // in " + ", ".join(dialog_names.get(d, str(d)) for d in sorted(dialogs))
            o.append(line)
    o += ["", f"}}  // namespace {namespace}", "", f"#endif  // {guard}"]
    write_if_changed(out_path, "\n".join(o) + "\n")


def write_if_changed(path, text):
    """Leaves an unchanged file alone, so that what includes it is not rebuilt."""
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--base", required=True)
    ap.add_argument("--translation")
    ap.add_argument("--out", help="the C++ data file")
    ap.add_argument("--symbol", help="the accessor of the data (with --out)")
    ap.add_argument("--export", action="store_true", help="export the accessor (satellite libraries)")
    ap.add_argument("--ids", help="the header of the base script's names")
    ap.add_argument("--ids-namespace", help="the namespace of those names, e.g. vt6cmd::res")
    a = ap.parse_args()
    if not a.out and not a.ids:
        ap.error("--out or --ids is needed")
    if a.out and not a.symbol:
        ap.error("--out needs --symbol")
    if a.ids and not (a.ids_namespace and NAMESPACE_RE.match(a.ids_namespace)):
        ap.error("--ids needs --ids-namespace with a C++ namespace name")
    try:
        base = parse(a.base, False)
        res = translate(base, parse(a.translation, True), a.translation) if a.translation else base
        too_wide = check_widths(res, bool(a.translation))
        if too_wide:
            raise ScriptError("\n".join(too_wide))
        if a.out:
            emit(res, a.out, a.symbol, a.export)
        if a.ids:
            emit_ids(base["own"], a.base, a.ids, a.ids_namespace)
    except (ScriptError, OSError) as e:
        for line in str(e).splitlines():
            print(f"rcgen: {line}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
