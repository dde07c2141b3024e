#!/usr/bin/env python3
"""The pasture's own sounds: wind moving through long grass, a lark, a wood pigeon, a
distant dog, written beside the water's sounds in Content/Dream/Sound. Built from the blocks
of soundgen.py; fixed seeds, so a run always writes the same files.

    python3 Tools/SoundGen/pasture.py [output folder, default Content/Dream/Sound]
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from soundgen import (RATE, TAU, bandpass, bird, fade_edges, highpass, loop_crossfade, lowpass,  # noqa: E402
                      periodic_lfo, secs, white, write)


def grass_wind(seed=101, length=12.0):
    """A soft, high rustle that swells and settles, over a low breath: wind in long grass
    rather than round a hilltop."""
    rng = random.Random(seed)
    n, fade = secs(length), secs(2.0)
    total = n + fade
    swell = periodic_lfo(total, [1, 2, 5], seed)
    breath = lowpass(lowpass(white(total, rng), 180.0), 240.0)
    rustle = highpass(bandpass(white(total, rng), [2200.0 + 1400.0 * v for v in swell], 0.9), 900.0)
    flutter = periodic_lfo(total, [37, 53, 71], seed + 1)
    x = [2.2 * b + (0.25 + 0.75 * s * s) * r * (0.7 + 0.3 * f)
         for b, r, s, f in zip(breath, rustle, swell, flutter)]
    return loop_crossfade(x, fade)


def lark(seed):
    """A skylark's run of quick rising and falling notes."""
    rng = random.Random(seed)
    syllables = []
    for _ in range(rng.randint(9, 14)):
        f0 = rng.uniform(2800, 4200)
        syllables.append((f0, f0 + rng.uniform(-900, 1200), rng.uniform(0.03, 0.07), rng.uniform(0.0, 0.03)))
    return bird(seed, syllables)


def pigeon(seed=111):
    """A wood pigeon's soft five-note coo, low and breathy."""
    rng = random.Random(seed)
    out = []
    for f, dur, gap in ((520, 0.28, 0.08), (610, 0.5, 0.12), (520, 0.26, 0.06), (500, 0.24, 0.06),
                        (470, 0.36, 0.3)):
        n = secs(dur)
        breath = lowpass(white(n, rng), 900.0)
        phase = 0.0
        for i in range(n):
            t = i / n
            phase += TAU * (f * (1.0 - 0.08 * t)) / RATE
            env = math.sin(math.pi * t) ** 2
            out.append(env * (math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.4 * breath[i]))
        out.extend([0.0] * secs(gap))
    return fade_edges(out)


def far_dog(seed=121):
    """Two barks a long way off: mostly the low part left after the distance."""
    rng = random.Random(seed)
    out = []
    for dur, gap in ((0.16, 0.32), (0.2, 0.6)):
        n = secs(dur)
        noise = bandpass(white(n, rng), 700.0, 2.0)
        phase = 0.0
        for i in range(n):
            t = i / n
            phase += TAU * (420.0 - 120.0 * t) / RATE
            env = (1 - t) ** 2 * min(1.0, t * 20)
            out.append(env * (0.8 * math.sin(phase) + 0.6 * noise[i]))
        out.extend([0.0] * secs(gap))
    return fade_edges(lowpass(out, 1400.0))


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "Dream", "Sound")
    folder = sys.argv[1] if len(sys.argv) > 1 else default
    os.makedirs(folder, exist_ok=True)
    sounds = {
        "GrassWind": (grass_wind(), 0.7),
        "Lark0": (lark(131), 0.55),
        "Lark1": (lark(132), 0.55),
        "Pigeon": (pigeon(), 0.6),
        "FarDog": (far_dog(), 0.5),
    }
    total = sum(write(folder, name, samples, peak) for name, (samples, peak) in sorted(sounds.items()))
    print("wrote %d sounds, %.2f MB (%d Hz)" % (len(sounds), total / 1e6, RATE))


if __name__ == "__main__":
    main()
