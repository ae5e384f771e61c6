#!/usr/bin/python3
"""find_picture.py SCREENSHOT PICTURE: finds PICTURE, scaled to any size, in SCREENSHOT, in each of
its four quarter turns, and prints the turn that matches best (0, 90, 180 or 270 degrees
clockwise), where, and how well. Exits 0 when the picture is shown upright: the upright
picture matches within a grey-level error of 24 (of 255) and clearly better than any
turned one; 1 otherwise.

The search runs on both images at an eighth of the screenshot's size, in grey: for each shown
height, the sum of squared differences at every place, through a correlation by FFT."""
import sys

import numpy
from PIL import Image

SHRINK = 8


def grey(image, size=None):
    image = image.convert("L")
    if size:
        image = image.resize(size, Image.BILINEAR)
    return numpy.asarray(image, dtype=numpy.float64)


def best_place(screen, template):
    """The least mean squared difference of template over every place in screen, and where."""
    th, tw = template.shape
    sh, sw = screen.shape
    shape = (sh + th, sw + tw)
    spectrum = numpy.fft.rfft2(screen, shape) * numpy.conj(numpy.fft.rfft2(template, shape))
    correlation = numpy.fft.irfft2(spectrum, shape)[: sh - th + 1, : sw - tw + 1]
    squares = numpy.pad(numpy.cumsum(numpy.cumsum(screen * screen, 0), 1), ((1, 0), (1, 0)))
    window = squares[th:, tw:] - squares[:-th, tw:] - squares[th:, :-tw] + squares[:-th, :-tw]
    ssd = window[: sh - th + 1, : sw - tw + 1] - 2 * correlation + (template * template).sum()
    y, x = numpy.unravel_index(numpy.argmin(ssd), ssd.shape)
    return max(ssd[y, x], 0.0) / template.size, (int(x) * SHRINK, int(y) * SHRINK)


def main(screenshot_path, picture_path):
    shot = Image.open(screenshot_path)
    screen = grey(shot, (shot.width // SHRINK, shot.height // SHRINK))
    picture = Image.open(picture_path)
    results = {}
    for turn, transpose in ((0, None), (90, Image.ROTATE_270), (180, Image.ROTATE_180), (270, Image.ROTATE_90)):
        turned = picture.transpose(transpose) if transpose is not None else picture
        best = (float("inf"), None, None)
        for height in range(12, screen.shape[0] + 1):
            width = round(height * turned.width / turned.height)
            if width > screen.shape[1]:
                break
            error, place = best_place(screen, grey(turned, (width, height)))
            if error < best[0]:
                best = (error, place, (width * SHRINK, height * SHRINK))
        results[turn] = best
    for turn, (error, place, size) in sorted(results.items()):
        print(f"{turn:3d} degrees: error {error ** 0.5:6.1f} at {place}, {size[0] if size else 0} x {size[1] if size else 0}")
    upright = results[0][0] ** 0.5
    turned = min(results[t][0] for t in (90, 180, 270)) ** 0.5
    return 0 if upright <= 24 and upright * 2 <= turned else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
