"""B9, Pillow's part: Image.open(PAC).load() against the same picture read through the
photocd module's Pac.read (the C API into a bytes object), round after round in one process;
the median of each and of the rounds' ratios. Usage: pillow_bench.py PAC (PYTHONPATH naming
the build's python folder)."""

import statistics
import sys
import time

from PIL import Image

import photocd

ROUNDS = 21


def timed(action):
    start = time.perf_counter()
    action()
    return (time.perf_counter() - start) * 1000


def quartiles(values):
    q = statistics.quantiles(values, n=4)
    return f"{statistics.median(values):8.2f} ms [{q[0]:.2f} .. {q[2]:.2f}]"


def main(path):
    pillow, api = [], []
    for _ in range(ROUNDS):
        pillow.append(timed(lambda: Image.open(path).load()))
        api.append(timed(lambda: photocd.Pac(path).read(0, 8)))
    ratios = [p / a for p, a in zip(pillow, api)]
    print(f"  {'Pillow: Image.open(...).load()':44} {quartiles(pillow)}")
    print(f"  {'photocd.Pac(...).read(RGB, 8): the C API':44} {quartiles(api)}")
    q = statistics.quantiles(ratios, n=4)
    print(f"  {'Pillow / the C API':44} {statistics.median(ratios):8.3f}x [{q[0]:.3f} .. {q[2]:.3f}]  (goal <= 1.2x)")


main(sys.argv[1])
