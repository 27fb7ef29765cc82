"""Runs the generator's modules: all of them, or those named with --only; --check compares."""
import argparse
import importlib
import os
import pkgutil
import sys
import tempfile

from . import alphabet, hub, lessons, menu, output, panels, reward, tracing, validate
from . import games, kits


def family(package):
    """The modules of a package that declare a NAME (one per kit or game), in name order, so a new
    kit or game is a new file and nothing else."""
    found = []
    for info in sorted(pkgutil.iter_modules(package.__path__), key=lambda i: i.name):
        module = importlib.import_module(f"{package.__name__}.{info.name}")
        if hasattr(module, "NAME"):
            found.append(module)
    return found


MODULES = [alphabet, hub, menu, lessons, tracing, reward, panels] + family(kits) + [games] + family(games)


def run(only=(), check=False, checked=None):
    """Writes content/ (the modules in `only`, or all), or with `check` returns the differences
    from what it would write; a check also appends to `checked` what it compared, one line."""
    names = [m.NAME for m in MODULES]
    unknown = [n for n in only if n not in names]
    if unknown:
        raise output.ContentError(f"no module {', '.join(unknown)} (modules: {', '.join(names)})")
    types = validate.load()
    if types is None:
        raise output.ContentError(f"{validate.TYPES} is missing: make it with --refresh-types")
    chosen = [m for m in MODULES if not only or m.NAME in only]
    if not check:
        out = output.Output(types)
        for m in chosen:
            m.build(out)
        out.finish(partial=bool(only))
        return []
    with tempfile.TemporaryDirectory() as tmp:
        out = output.Output(types, root=tmp, check=True)
        for m in MODULES:
            m.build(out)
        out.finish()
        problems = [f"content/{p}: its inputs changed; run tools/make_content.py" for p in out.stale]
        if checked is not None:
            files = sum(len(names) for _, _, names in os.walk(tmp))
            checked.append(f"content/ is what the generator makes: {files} files from {len(MODULES)} modules "
                           f"and {len(out.media)} pictures and sounds by their hashes in {output.MANIFEST}")
        return problems + output.compare(tmp, out.media)


def main(argv=None):
    ap = argparse.ArgumentParser(prog="make_content.py", description=__doc__)
    ap.add_argument("--only", action="append", default=[], metavar="NAME", help="run only this module (repeatable)")
    ap.add_argument("--check", action="store_true",
                    help="regenerate the JSON into a temporary directory and fail on any difference from content/")
    ap.add_argument("--types-from", metavar="EXE",
                    help="with --check, also fail when types.json differs from the executable's --dump-types")
    ap.add_argument("--refresh-types", metavar="EXE",
                    help="rewrite tools/content/data/types.json from the executable's --dump-types")
    a = ap.parse_args(argv)
    try:
        if a.refresh_types:
            print(f"{validate.refresh(a.refresh_types)} classes written to {validate.TYPES}")
            return 0
        checked = []
        problems = run(a.only, a.check, checked)
        if a.check and a.types_from:
            problems += validate.stale_types(a.types_from, checked)
    except output.ContentError as e:
        print(e, file=sys.stderr)
        return 1
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    # A check that passes says what it compared in one line, so a run that compared nothing shows.
    if checked:
        print("; ".join(checked))
    return 0
