#!/usr/bin/python3
"""Pillow's rotate(expand=True, fillcolor=white) of an A4 page at 600 dpi
(4960 x 7016, RGBA and L) on one thread: the peer of bench/raster/
rotate_bench.cpp. Prints milliseconds per rotation; skips when Pillow is
missing (Debian's python3-pil serves the system Python). Pillow's positive
angles turn counter-clockwise, so the angle is negated."""
import sys
import time

try:
    from PIL import Image
except ImportError:
    print("skipped: Pillow is not installed")
    sys.exit(0)

WIDTH, HEIGHT = 4960, 7016
RESAMPLE = {3: Image.BICUBIC, 1: Image.BILINEAR}


def page(mode):
    image = Image.new(mode, (WIDTH, HEIGHT), 255 if mode == "L" else (255, 255, 255, 255))
    ink = 40 if mode == "L" else (40, 40, 40, 255)
    for y in range(0, HEIGHT, 11):
        image.paste(ink, (0, y, WIDTH, y + 1))
    return image


def main():
    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    for mode in ("RGBA", "L"):
        source = page(mode)
        fill = 255 if mode == "L" else (255, 255, 255, 255)
        for kind in (3, 1):
            for angle in (1.5, 30.0):
                best = float("inf")
                for _ in range(repeats):
                    start = time.perf_counter()
                    source.rotate(-angle, resample=RESAMPLE[kind], expand=True, fillcolor=fill)
                    best = min(best, time.perf_counter() - start)
                print(f"pillow {mode} type {kind} angle {angle}: {best * 1000:.1f} ms")


if __name__ == "__main__":
    main()
