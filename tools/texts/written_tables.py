"""Finding the written text tables: the Markdown files of the shared folder
beside the repository, one section per table."""
import pathlib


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
