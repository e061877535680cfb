#!/usr/bin/python3
"""Pillow's BoxBlur (one call per box of the benchmark's five-box blur of
radius 20, whose boxRadii are five radii of 15; other radii may follow the
repeat count as arguments) and UnsharpMask (radius 2, 80 percent, threshold
3: the scan import's settings) on a 4K image and an A4 page at 600 dpi
(4960 x 7016), L and RGBA, one thread: the peer of the box and unsharp rows
of bench/raster/filter_bench.cpp. Prints milliseconds per call; skips when
Pillow is missing (Debian's python3-pil serves the system Python)."""
import random
import sys
import time

try:
    from PIL import Image, ImageFilter
except ImportError:
    print("skipped: Pillow is not installed")
    sys.exit(0)

SIZES = {"4K": (3840, 2160), "A4 600 dpi": (4960, 7016)}
# boxRadii(20, 5): what the box rows of the benchmark blur with.
BOX_RADII = (15, 15, 15, 15, 15)


def scene(mode, size):
    rng = random.Random(58)
    count = size[0] * size[1] * (1 if mode == "L" else 4)
    data = bytes(40 + rng.randrange(160) for _ in range(4096))
    data = (data * (count // len(data) + 1))[:count]
    return Image.frombytes(mode, size, data)


def best_of(repeats, run):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        run()
        best = min(best, time.perf_counter() - start)
    return best * 1000


def main():
    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    radii = tuple(int(r) for r in sys.argv[2:]) or BOX_RADII
    for name, size in SIZES.items():
        for mode in ("L", "RGBA"):
            source = scene(mode, size)

            def boxes():
                image = source
                for r in radii:
                    image = image.filter(ImageFilter.BoxBlur(r))

            unsharp = ImageFilter.UnsharpMask(radius=2, percent=80, threshold=3)
            print(f"pillow {name} {mode} box {'/'.join(map(str, radii))}: {best_of(repeats, boxes):.1f} ms")
            print(f"pillow {name} {mode} unsharp 2/80/3: {best_of(repeats, lambda: source.filter(unsharp)):.1f} ms")


if __name__ == "__main__":
    main()
