#!/usr/bin/env python3
"""run_examples.py --cc CC --include DIR --library FILE --python PY --sample PAC --disc IMAGE FILE...

Every fenced block of the guides whose info string is "c example" or "python example" is a
whole program: a C one is compiled against libphotocd and run, a Python one run with the
build's photocd module (PYTHONPATH, set by the caller), each with the arguments PAC IMAGE
(an image pac and a disc image), and must exit with status 0. A file that marks no example is
no fault; a run that finds none at all is."""
import argparse
import pathlib
import re
import subprocess
import sys
import tempfile


def examples(path):
    """(language, first line, source) of each marked block."""
    found, block = [], None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if block is None:
            marked = re.match(r"^```(c|python) example\s*$", line)
            if marked:
                block = (marked.group(1), number + 1, [])
        elif line.startswith("```"):
            found.append((block[0], block[1], "\n".join(block[2]) + "\n"))
            block = None
        else:
            block[2].append(line)
    return found


def run(command, where):
    result = subprocess.run(command, cwd=where, capture_output=True, text=True, timeout=120)
    return result.returncode, result.stdout + result.stderr


def main():
    parser = argparse.ArgumentParser()
    for option in ("--cc", "--include", "--library", "--python", "--sample", "--disc"):
        parser.add_argument(option, required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    library = pathlib.Path(args.library).resolve()
    inputs = [str(pathlib.Path(args.sample).resolve()), str(pathlib.Path(args.disc).resolve())]
    failures = total = 0
    with tempfile.TemporaryDirectory() as work:
        for name in args.files:
            for index, (language, line, source) in enumerate(examples(pathlib.Path(name))):
                total += 1
                where = pathlib.Path(work) / f"{pathlib.Path(name).stem}-{index}"
                where.mkdir()
                if language == "c":
                    (where / "example.c").write_text(source)
                    status, output = run([args.cc, "-std=c99", "-Wall", "-Wextra", "-Werror", "-I", args.include,
                                          "example.c", "-o", "example", str(library),
                                          f"-Wl,-rpath,{library.parent}"], where)
                    if status == 0:
                        status, output = run(["./example"] + inputs, where)
                else:
                    (where / "example.py").write_text(source)
                    status, output = run([args.python, "example.py"] + inputs, where)
                if status != 0:
                    failures += 1
                    print(f"{name}:{line}: the {language} example failed (status {status}):\n{output}")
    print(f"run_examples: {total - failures} of {total} examples ran")
    return 1 if failures or total == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
