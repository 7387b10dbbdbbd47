#!/usr/bin/env python3
"""Shows that the text-table check fails when it should and finds the
reference text tables wherever they lie under the shared folder: a text
changed by one character, tables that are missing or found twice, and an
empty data file each fail with their reason named.

Usage: test_text_tables.py --data DATA.json -- DUMP-COMMAND...
"""
import argparse
import json
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent

SMALL_TABLE = """\
# Notes 9.9: User-interface texts

Category 1: Things (2 keys):

| Id | English | Japanese |
|---|---|---|
| 1 | "One" | "いち" |
| 2 | "Two\\nlines" | "に" |

# Notes 9.10: Something else
"""


def run(script, *args):
    return subprocess.run([sys.executable, str(HERE / script), *map(str, args)], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, encoding="utf-8")


class Checks:
    def __init__(self):
        self.failures = []

    def fails(self, what, result, reason):
        if result.returncode == 0 or reason not in result.stdout:
            self.failures.append(f"{what}: exit code {result.returncode}, expected a failure naming "
                                 f"{reason!r}; output:\n{result.stdout}")

    def passes(self, what, result):
        if result.returncode != 0:
            self.failures.append(f"{what}: exit code {result.returncode}; output:\n{result.stdout}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True, type=pathlib.Path)
    parser.add_argument("dump", nargs="+")
    args = parser.parse_args()
    checks = Checks()
    rows = json.loads(args.data.read_text(encoding="utf-8"))

    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        # One reference text changed by one character fails the comparison
        # with the program's table.
        category, ident, english, japanese = rows[0]
        changed = folder / "changed.json"
        changed.write_text(json.dumps([[category, ident, english + "!", japanese]] + rows[1:], ensure_ascii=False),
                           encoding="utf-8")
        checks.fails("a changed text", run("compare_text_tables.py", changed, *args.dump),
                     f"({category}, {ident}) English: program has")
        empty = folder / "empty.json"
        empty.write_text("[]\n", encoding="utf-8")
        checks.fails("an empty data file", run("compare_text_tables.py", empty, *args.dump), "holds no texts")

        # A clone whose shared folder is missing, holds no tables, holds them
        # in a subfolder, or holds them twice.
        repo = folder / "clone"
        repo.mkdir()
        out = folder / "out.json"
        extract = ("extract_text_tables.py", "--repo", repo, "--out", out)
        checks.fails("no shared folder", run(*extract), "no folder")
        shared = folder / "shared"
        (shared / "elsewhere").mkdir(parents=True)
        (shared / "readme.md").write_text("# Nothing here\n", encoding="utf-8")
        checks.fails("no tables", run(*extract), "no reference text table 'User-interface texts'")
        if out.exists():
            checks.failures.append("a failed extraction wrote a data file")
        (shared / "elsewhere" / "notes.md").write_text(SMALL_TABLE, encoding="utf-8")
        checks.passes("tables in a subfolder", run(*extract))
        if out.exists() and json.loads(out.read_text(encoding="utf-8")) != [[1, 1, "One", "いち"],
                                                                           [1, 2, "Two\nlines", "に"]]:
            checks.failures.append(f"tables in a subfolder: extracted {out.read_text(encoding='utf-8')}")
        (shared / "copy.md").write_text(SMALL_TABLE, encoding="utf-8")
        checks.fails("tables found twice", run(*extract), "found more than once")

    for failure in checks.failures:
        print(failure)
    print(f"test_text_tables: {len(checks.failures)} failures")
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
