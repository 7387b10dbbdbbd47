"""Finding the reference text tables and the command line that the
extractors share. The tables are Markdown sections somewhere under the
shared folder beside the repository; each is found by its heading, whatever
file or subfolder holds it."""
import argparse
import pathlib
import sys


class ExtractError(Exception):
    pass


def search_root(repo):
    return (pathlib.Path(repo) / ".." / "shared").resolve()


def find_section(root, title):
    """The lines of the one section headed '# ...: <title>' in the Markdown
    files under root; none, or more than one, is an error."""
    if not root.is_dir():
        raise ExtractError(f"no folder {root} to search for the reference text tables")
    found = []
    for path in sorted(root.rglob("*.md")):
        lines = path.read_text(encoding="utf-8").splitlines()
        for start, line in enumerate(lines):
            if line.startswith("# ") and line.endswith(": " + title):
                end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("# ")), len(lines))
                found.append((path, lines[start + 1:end]))
    if not found:
        raise ExtractError(f"no reference text table '{title}' in the Markdown files under {root}")
    if len(found) > 1:
        places = ", ".join(str(path) for path, _ in found)
        raise ExtractError(f"reference text table '{title}' found more than once: {places}")
    return found[0][1]


def run(name, description, read_rows, write_rows):
    """Parses --repo and --out, reads the rows from the reference text tables
    and writes them; any failure is reported and gives exit code 1, and no
    data file is written."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--repo", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()
    try:
        rows = read_rows(search_root(args.repo))
    except (ExtractError, OSError, UnicodeDecodeError) as error:
        print(f"{name}: {error}", file=sys.stderr)
        return 1
    args.out.parent.mkdir(parents=True, exist_ok=True)
    write_rows(rows, args.out)
    print(f"{name}: {len(rows)} texts written to {args.out}")
    return 0
