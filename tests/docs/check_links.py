#!/usr/bin/env python3
"""check_links.py FILE...: every relative link of each Markdown file names a file of the tree,
and every anchor one of the target's headings or <a id>/<a name> marks, as a code host makes
them. Links in code (fenced blocks, `spans`) and to other sites are not followed."""
import pathlib
import re
import sys

LINK = re.compile(r"(?<!\!)\[(?:[^\]\[]|\[[^\]]*\])*\]\(([^()\s]+)(?:\s+\"[^\"]*\")?\)")
IMAGE = re.compile(r"!\[[^\]]*\]\(([^()\s]+)\)")
MARK = re.compile(r"<a\s+(?:id|name)=\"([^\"]+)\"")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")


def prose_lines(text):
    """(number, line, prose) of each line outside fenced blocks, prose with its code spans blanked."""
    fence = None
    for number, line in enumerate(text.splitlines(), 1):
        opening = re.match(r"^\s*(```+|~~~+)", line)
        if fence:
            if opening and opening.group(1)[0] == fence[0] and len(opening.group(1)) >= len(fence):
                fence = None
            continue
        if opening:
            fence = opening.group(1)
            continue
        yield number, line, re.sub(r"(`+)(?:(?!\1).)+\1", lambda m: "`" * len(m.group(0)), line)


def slug(heading):
    """A heading's anchor as GitHub makes it: lower case, punctuation dropped, spaces to '-'."""
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", heading).replace("`", "")
    text = re.sub(r"<[^>]+>", "", text).strip().lower()
    return re.sub(r"[^\w\- ]", "", text).replace(" ", "-")


def anchors(path, cache={}):
    if path not in cache:
        found, seen = set(), {}
        text = path.read_text(encoding="utf-8")
        for _, line, _ in prose_lines(text):
            heading = HEADING.match(line)
            if heading:
                base = slug(heading.group(2))
                count = seen.get(base, 0)
                seen[base] = count + 1
                found.add(base if count == 0 else f"{base}-{count}")
        found.update(MARK.findall(text))
        cache[path] = found
    return cache[path]


def check(path):
    broken = []
    for number, _, line in prose_lines(path.read_text(encoding="utf-8")):
        for target in LINK.findall(line) + IMAGE.findall(line):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                continue
            name, _, anchor = target.partition("#")
            dest = (path.parent / name).resolve() if name else path.resolve()
            if not dest.exists():
                broken.append(f"{path}:{number}: {target}: no such file")
            elif anchor and dest.suffix == ".md" and anchor not in anchors(dest):
                broken.append(f"{path}:{number}: {target}: no such anchor in {dest.name}")
    return broken


def main(files):
    broken = [problem for name in files for problem in check(pathlib.Path(name))]
    for problem in broken:
        print(problem)
    print(f"check_links: {len(broken)} broken links in {len(files)} files")
    return 1 if broken or not files else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
