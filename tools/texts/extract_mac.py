#!/usr/bin/env python3
"""Extracts the reference message tables of the two Mac programs (the installer's
and the updater's, every text in English and Japanese) into a data file with
one text per line:
    program <TAB> language <TAB> group <TAB> id <TAB> text
where program is "installer" or "updater", language "en" or "jp", and the text
has its backslashes, line feeds and tabs written as \\\\, \\n and \\t.

The tables are found by their headings in the Markdown files under the
shared folder beside the repository (reference_tables.py). Anything
unexpected stops the extraction with an error, so that a damaged or missing
source never yields a passing check.

Usage: extract_mac.py --repo REPO --out DATA.tsv
"""
import re
import sys

from reference_tables import ExtractError, find_section, run

QUOTED = r'"((?:[^"\\]|\\.)*)"'
PROGRAMS = {
    # program: (section title, row pattern, order of the two text columns)
    "installer": ("Installer message table",
                  re.compile(r"^\| (\d+) \| " + QUOTED + r" \| " + QUOTED + r" \| .* \|$"), ("en", "jp")),
    "updater": ("Updater message table",
                re.compile(r"^\| (\d+), (\d+) \| " + QUOTED + r" \| " + QUOTED + r" \| .* \|$"), ("jp", "en")),
}
GROUP_LINE = re.compile(r"^Group (\d+), `STR_GROUP_\w+`")
ROW_START = re.compile(r"^\| \d")
# The installer's product name is set at run time, not by loading the table.
RUNTIME_ROW = re.compile(r"^\| 0 \| \(the product name\) \| \(the product name\) \|")




def unquote(text, where):
    # A written \n is one line feed and \" one double quote; nothing else is escaped.
    out = []
    i = 0
    while i < len(text):
        if text[i] == "\\":
            pair = text[i:i + 2]
            if pair == "\\n":
                out.append("\n")
            elif pair == '\\"':
                out.append('"')
            else:
                raise ExtractError(f"{where}: unexpected backslash in {text!r}")
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def extract(program, lines):
    title, row, languages = PROGRAMS[program]
    texts = {}
    group = None
    for number, line in enumerate(lines, 1):
        where = f"{title}, line {number}"
        m = GROUP_LINE.match(line)
        if m:
            group = int(m.group(1))
            continue
        if not ROW_START.match(line) or RUNTIME_ROW.match(line):
            continue
        m = row.match(line)
        if not m:
            raise ExtractError(f"{where}: row not understood: {line!r}")
        if program == "installer":
            if group is None:
                raise ExtractError(f"{where}: row before any group")
            key = (group, int(m.group(1)))
            cells = m.group(2, 3)
        else:
            key = (int(m.group(1)), int(m.group(2)))
            cells = m.group(3, 4)
        if key in texts:
            raise ExtractError(f"{where}: key {key} appears twice")
        texts[key] = dict(zip(languages, (unquote(c, where) for c in cells)))
    if not texts:
        raise ExtractError(f"{title}: no texts found")
    return [(program, lang, g, i, texts[(g, i)][lang]) for lang in ("en", "jp") for g, i in sorted(texts)]


def escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def write(rows, out):
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for program, lang, group, ident, text in rows:
            f.write(f"{program}\t{lang}\t{group}\t{ident}\t{escape(text)}\n")


def read(root):
    return [r for program in PROGRAMS for r in extract(program, find_section(root, PROGRAMS[program][0]))]


if __name__ == "__main__":
    sys.exit(run("extract_mac", __doc__.splitlines()[0], read, write))
