#!/usr/bin/env python3
"""Extracts the reference text tables (every key of the user-interface texts in
English and Japanese) into a JSON data file:
    [[category, id, english, japanese], ...] in key order.

The tables are found by their heading in the Markdown files under the
shared folder beside the repository (reference_tables.py). Anything
unexpected stops the extraction with an error, so that a damaged or missing
source never yields a passing check.

Usage: extract_text_tables.py --repo REPO --out DATA.json
"""
import json
import re
import sys

from reference_tables import ExtractError, find_section, run

SECTION_TITLE = "User-interface texts"
CATEGORY_LINE = re.compile(r"^Category (\d+): .*\((\d+) keys\):$")
ROW_LINE = re.compile(r"^\| (\d+) \| (.*) \|$")
BELOW_LINE = re.compile(r'^\((\d+), (\d+)\) in (English|Japanese): "(.*)"$')




def unquote(cell, where):
    if len(cell) < 2 or not (cell.startswith('"') and cell.endswith('"')):
        raise ExtractError(f"{where}: cell is not quoted: {cell!r}")
    text = cell[1:-1]
    # A written "\n" is one line feed; no other escape is used.
    if "\\" in text.replace("\\n", ""):
        raise ExtractError(f"{where}: unexpected backslash in {cell!r}")
    return text.replace("\\n", "\n")


def split_cells(rest, where):
    """English and Japanese cells of one row; texts hold no '" | "'."""
    if rest == "(below) | (below)":
        return None
    parts = rest.split('" | "')
    if len(parts) != 2:
        raise ExtractError(f"{where}: cannot split the row into two quoted cells: {rest!r}")
    return unquote(parts[0] + '"', where), unquote('"' + parts[1], where)


def extract(lines):
    texts = {}       # (category, id) -> [english, japanese]
    pending = set()  # keys whose texts stand below their table
    declared = {}    # category -> number of keys its heading declares
    category = None
    for number, line in enumerate(lines, 1):
        where = f"line {number} of the section"
        m = CATEGORY_LINE.match(line)
        if m:
            category = int(m.group(1))
            if category in declared:
                raise ExtractError(f"{where}: category {category} appears twice")
            declared[category] = int(m.group(2))
            continue
        m = ROW_LINE.match(line)
        if m and category is not None:
            key = (category, int(m.group(1)))
            if key in texts or key in pending:
                raise ExtractError(f"{where}: key {key} appears twice")
            cells = split_cells(m.group(2), where)
            if cells is None:
                pending.add(key)
            else:
                texts[key] = list(cells)
            continue
        m = BELOW_LINE.match(line)
        if m:
            key = (int(m.group(1)), int(m.group(2)))
            if key not in pending:
                raise ExtractError(f"{where}: text for {key} that its table does not announce")
            column = 0 if m.group(3) == "English" else 1
            texts.setdefault(key, [None, None])[column] = unquote('"' + m.group(4) + '"', where)
    for key in pending:
        if key not in texts or None in texts[key]:
            raise ExtractError(f"key {key}: a text announced below its table is missing")
    for cat, count in declared.items():
        found = sum(1 for c, _ in texts if c == cat)
        if found != count:
            raise ExtractError(f"category {cat}: heading declares {count} keys, table holds {found}")
    if not texts:
        raise ExtractError("no texts found")
    return [[c, i, en, ja] for (c, i), (en, ja) in sorted(texts.items())]


def write(rows, out):
    out.write_text(json.dumps(rows, ensure_ascii=False, indent=0) + "\n", encoding="utf-8")


if __name__ == "__main__":
    sys.exit(run("extract_text_tables", __doc__.splitlines()[0],
                 lambda root: extract(find_section(root, SECTION_TITLE)), write))
