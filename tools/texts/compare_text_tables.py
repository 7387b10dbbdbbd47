#!/usr/bin/env python3
"""Compares the data file of the reference text tables (extract_text_tables.py)
with the texts the program's table holds, as the dump program prints them.
Every difference is listed; any difference, a missing or an extra key fails.

Usage: compare_text_tables.py DATA.json DUMP-COMMAND...
"""
import json
import subprocess
import sys

LANGUAGES = {0: "English", 1: "Japanese"}


def expected_texts(data_path):
    with open(data_path, encoding="utf-8") as f:
        rows = json.load(f)
    if not rows:
        raise ValueError(f"{data_path} holds no texts")
    return {(lang, c, i): texts[lang] for c, i, *texts in rows for lang in LANGUAGES}


def program_texts(command):
    output = subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout.decode("utf-8")
    texts = {}
    for line in output.split("\n"):
        if not line:
            continue
        lang, category, ident, text = line.split("\t", 3)
        texts[(int(lang), int(category), int(ident))] = json.loads(text)
    return texts


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        expected = expected_texts(sys.argv[1])
        actual = program_texts(sys.argv[2:])
    except (OSError, ValueError, subprocess.CalledProcessError) as error:
        print(f"compare_text_tables: {error}")
        return 1
    problems = []
    for key in sorted(expected.keys() | actual.keys()):
        lang, category, ident = key
        where = f"({category}, {ident}) {LANGUAGES.get(lang, lang)}"
        if key not in actual:
            problems.append(f"{where}: missing from the program's table")
        elif key not in expected:
            problems.append(f"{where}: not in the reference text tables")
        elif actual[key] != expected[key]:
            problems.append(f"{where}: program has {actual[key]!r}, reference text is {expected[key]!r}")
    for problem in problems:
        print(problem)
    print(f"compare_text_tables: {len(expected)} reference texts, {len(actual)} in the program, "
          f"{len(problems)} differences")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
