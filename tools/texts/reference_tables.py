"""Finding the written text tables (the Markdown files of the shared folder
beside the repository, one section per table) and the command line that the
extractors share."""
import argparse
import pathlib
import sys


class ExtractError(Exception):
    pass


def tables_folder(repo):
    return (pathlib.Path(repo) / ".." / "shared" / "spec").resolve()


def find_section(folder, title):
    """The lines of the one section headed with the title."""
    if not folder.is_dir():
        raise ExtractError(f"folder of the written text tables not found: {folder}")
    for path in sorted(folder.glob("*.md")):
        lines = path.read_text(encoding="utf-8").splitlines()
        for start, line in enumerate(lines):
            if line.startswith("# ") and line.endswith(": " + title):
                end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("# ")), len(lines))
                return lines[start + 1:end]
    raise ExtractError(f"no section '{title}' in {folder}")


def run(name, description, read_rows, write_rows):
    """Parses --repo and --out, reads the rows from the tables folder and
    writes them; any failure is reported and gives exit code 1."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--repo", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()
    try:
        rows = read_rows(tables_folder(args.repo))
    except (ExtractError, OSError, UnicodeDecodeError) as error:
        print(f"{name}: {error}", file=sys.stderr)
        return 1
    args.out.parent.mkdir(parents=True, exist_ok=True)
    write_rows(rows, args.out)
    print(f"{name}: {len(rows)} texts written to {args.out}")
    return 0
