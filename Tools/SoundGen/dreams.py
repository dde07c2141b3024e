#!/usr/bin/env python3
"""Synthesises the sounds of the pool rooms and the red hills with the building blocks of
soundgen.py: the pool's room tone and filter hum, drips and wet tile steps; the red hills'
dry wind, far-off calls, the motel sign's buzz and steps on dry earth.

    python3 Tools/SoundGen/dreams.py [output folder, default Content/Dream/Sound]
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
from soundgen import (RATE, TAU, bandpass, env_ad, fade_edges, highpass, loop_crossfade, lowpass,  # noqa: E402
                      mix_into, periodic_lfo, secs, step, white, write)


def echo(x, delays, gain):
    """A tiled room: a few spaced reflections, each darker than the one before."""
    out = list(x) + [0.0] * secs(max(delays) * 4)
    for k in range(1, 4):
        for d in delays:
            g = gain ** k
            tail = lowpass(x, 6000.0 / k)
            mix_into(out, tail, secs(d * k), g)
    return out


def pool_tone(seed=70, length=12.0):
    """Still water in a big tiled room: a soft lapping wash over a faint air hum."""
    rng = random.Random(seed)
    n, fade = secs(length), secs(1.5)
    total = n + fade
    lfo = periodic_lfo(total, [2, 3, 5], seed)
    wash = lowpass(bandpass(white(total, rng), [300.0 + 500.0 * v for v in lfo], 0.8), 1500.0)
    air = lowpass(white(total, rng), 180.0)
    x = [0.5 * w * (0.4 + 0.6 * v) + 1.2 * a for w, a, v in zip(wash, air, lfo)]
    for _ in range(int(length * 1.5)):  # small laps against the edge
        m = secs(rng.uniform(0.08, 0.2))
        f = rng.uniform(250.0, 600.0)
        lap = lowpass([rng.uniform(-1, 1) * math.sin(math.pi * k / m) for k in range(m)], f)
        mix_into(x, lap, rng.randrange(total - m), rng.uniform(0.6, 1.4))
    x = echo(x, [0.09, 0.16], 0.35)[:total]
    return loop_crossfade(x, fade)


def filter_hum(seed=71, length=6.0):
    """The pool's filter pump: a mains hum with its harmonics and the churn of water in a pipe."""
    rng = random.Random(seed)
    n, fade = secs(length), secs(0.5)
    total = n + fade
    hum = [0.6 * math.sin(TAU * 100.0 * i / RATE) + 0.3 * math.sin(TAU * 200.0 * i / RATE) +
           0.12 * math.sin(TAU * 300.0 * i / RATE) + 0.05 * math.sin(TAU * 50.0 * i / RATE) for i in range(total)]
    churn = lowpass(bandpass(white(total, rng), 420.0, 0.7), 900.0)
    return loop_crossfade([h + 1.5 * c for h, c in zip(hum, churn)], fade)


def drip(seed, dur=1.6):
    """One drop into still water, and the room answering."""
    rng = random.Random(seed)
    m = secs(0.05)
    f = rng.uniform(900.0, 1600.0)
    plink = [math.sin(TAU * f * (1 + 1.2 * k / m) * k / RATE) * math.sin(math.pi * k / m) for k in range(m)]
    x = [0.0] * secs(dur)
    mix_into(x, plink, secs(0.01))
    return fade_edges(echo(x, [0.11, 0.19], 0.4)[:secs(dur)], 0.001, 0.2)


def tile_step(seed):
    """A bare foot on wet tile: the slap of a stone step, softer, with the room's echo."""
    x = lowpass(step("stone", seed), 3000.0)
    return fade_edges(echo(x, [0.07, 0.13], 0.3), 0.001, 0.05)


def dry_wind(seed=80, length=12.0):
    """Wind over open dry hills: lower and steadier than the hill's, with a dusty hiss."""
    rng = random.Random(seed)
    n, fade = secs(length), secs(1.5)
    total = n + fade
    lfo = periodic_lfo(total, [1, 2, 4], seed)
    body = lowpass(lowpass(white(total, rng), [150.0 + 350.0 * v for v in lfo]), 500.0)
    hiss = highpass(lowpass(white(total, rng), 4000.0), 1500.0)
    return loop_crossfade([b * (0.5 + 0.5 * v) * 3.0 + 0.05 * h * v for b, h, v in zip(body, hiss, lfo)], fade)


def far_call(seed, kind):
    """Something far off across the hills: a dog's two barks or a long truck horn, muffled by distance."""
    rng = random.Random(seed)
    x = [0.0] * secs(2.5)
    if kind == "dog":
        for start in (0.1, 0.55):
            m = secs(0.18)
            f = rng.uniform(420.0, 520.0)
            bark = [(math.sin(TAU * f * (1 - 0.3 * k / m) * k / RATE) + 0.5 * rng.uniform(-1, 1)) *
                    math.sin(math.pi * k / m) ** 0.5 for k in range(m)]
            mix_into(x, bark, secs(start))
    else:
        m = secs(1.6)
        horn = [(math.sin(TAU * 220.0 * k / RATE) + 0.6 * math.sin(TAU * 277.0 * k / RATE)) *
                min(1.0, k / secs(0.15)) * min(1.0, (m - k) / secs(0.3)) for k in range(m)]
        mix_into(x, horn, secs(0.2))
    return fade_edges(lowpass(lowpass(x, 900.0), 1200.0), 0.01, 0.3)


def sign_buzz(seed=83, length=4.0):
    """A tired neon sign: the transformer's buzz with a little crackle."""
    rng = random.Random(seed)
    n, fade = secs(length), secs(0.3)
    total = n + fade
    buzz = [0.5 * math.sin(TAU * 120.0 * i / RATE) + 0.35 * math.sin(TAU * 240.0 * i / RATE) +
            0.2 * math.sin(TAU * 360.0 * i / RATE) for i in range(total)]
    crackle = [rng.uniform(-1, 1) if rng.random() < 0.002 else 0.0 for _ in range(total)]
    return loop_crossfade([b + 0.6 * c for b, c in zip(buzz, bandpass(crackle, 3000.0, 1.0))], fade)


def earth_step(seed):
    """A shoe on dry packed earth: a dull thud and a scrape of grit."""
    rng = random.Random(seed)
    n = secs(0.3)
    thud = lowpass([rng.uniform(-1, 1) * math.exp(-35.0 * i / RATE) for i in range(n)], 500.0)
    grit = bandpass([rng.uniform(-1, 1) * math.exp(-20.0 * i / RATE) for i in range(n)], 2500.0, 0.8)
    return fade_edges([3.0 * t + 0.4 * g for t, g in zip(thud, grit)], 0.001)


def main():
    here = os.path.dirname(__file__)
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Content", "Dream", "Sound")
    os.makedirs(folder, exist_ok=True)
    sounds = {
        "PoolTone": (pool_tone(), 0.6),
        "PoolFilter": (filter_hum(), 0.6),
        "RedWind": (dry_wind(), 0.65),
        "FarBark": (far_call(84, "dog"), 0.5),
        "FarHorn": (far_call(85, "horn"), 0.45),
        "SignBuzz": (sign_buzz(), 0.5),
    }
    for i in range(3):
        sounds["Drip%d" % i] = (drip(72 + i), 0.5)
        sounds["StepTile%d" % i] = (tile_step(75 + i), 0.8)
        sounds["StepEarth%d" % i] = (earth_step(86 + i), 0.8)
    total = 0
    for name, (samples, peak) in sorted(sounds.items()):
        total += write(folder, name, samples, peak)
    print("wrote %d sounds, %.2f MB" % (len(sounds), total / 1e6))


if __name__ == "__main__":
    main()
