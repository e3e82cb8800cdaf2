#!/usr/bin/env python3
# on_display.py COMMAND... -- runs COMMAND on a virtual display of its own (Xvfb -displayfd),
# in an empty scratch folder with its own settings folder and home; prints what it wrote
# (stdout and stderr together) and then "exit status N", for a test to match. The scratch
# folder and the display go when it ends.
import sys

from harness import run_on_display

if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: on_display.py COMMAND...")
    run_on_display(sys.argv[1:])
