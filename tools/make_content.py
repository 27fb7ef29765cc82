#!/usr/bin/python3
"""Writes everything under content/ that the game loads (the tools/content package does the work).

    tools/make_content.py                  every module
    tools/make_content.py --only hub       one module (repeatable)
    tools/make_content.py --check          fail when content/ differs from what the generator makes
    tools/make_content.py --refresh-types build/app/alphabet_islands

Pictures and sounds need scripts/setup-content.sh's packages and Debian's /usr/bin/python3 (which
this file runs with when started directly); the JSON stage and --check need only the Python
standard library.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content.run import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
