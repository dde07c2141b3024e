#!/usr/bin/env python3
"""Synthesises the game's sounds (wind, rain, insects, birds, bells, steps ...) as 16-bit mono WAV.

Only the standard library is used, and every sound comes from a fixed seed, so a run always
writes the same files. Loops are rendered so their end flows into their start.

    python3 Tools/SoundGen/soundgen.py [output folder, default Content/Sounds]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


def secs(s):
    return int(round(s * RATE))


# ---- building blocks -------------------------------------------------------------------

def white(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be a number or a per-sample list."""
    out = [0.0] * len(x)
    y = 0.0
    const = not isinstance(cutoff, list)
    a = 1.0 - math.exp(-TAU * cutoff / RATE) if const else 0.0
    for i, v in enumerate(x):
        if not const:
            a = 1.0 - math.exp(-TAU * cutoff[i] / RATE)
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def bandpass(x, freq, q):
    """Biquad band-pass (constant peak gain); freq may be a per-sample list."""
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    const = not isinstance(freq, list)

    def coeffs(f):
        w = TAU * min(f, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2.0 * q)
        a0 = 1.0 + alpha
        return alpha / a0, -alpha / a0, -2.0 * math.cos(w) / a0, (1.0 - alpha) / a0

    b0, b2, a1, a2 = coeffs(freq if const else freq[0])
    for i, v in enumerate(x):
        if not const and i % 16 == 0:
            b0, b2, a1, a2 = coeffs(freq[i])
        y = b0 * v + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def mix_into(dst, src, at, gain=1.0, wrap=False):
    n = len(dst)
    for i, v in enumerate(src):
        j = at + i
        if wrap:
            j %= n
        elif j >= n:
            break
        dst[j] += v * gain


def loop_crossfade(x, fade):
    """x holds len-loop + fade samples; the tail is faded over the head so the loop is seamless."""
    n = len(x) - fade
    out = x[:n]
    for i in range(fade):
        t = i / fade
        out[i] = x[i] * math.sin(0.5 * math.pi * t) + x[n + i] * math.cos(0.5 * math.pi * t)
    return out


def env_ad(n, attack, decay_rate):
    a = max(1, secs(attack))
    return [(i / a if i < a else 1.0) * math.exp(-decay_rate * max(0, i - a) / RATE) for i in range(n)]


def fade_edges(x, fin=0.005, fout=0.02):
    a, b = max(1, secs(fin)), max(1, secs(fout))
    n = len(x)
    for i in range(min(a, n)):
        x[i] *= i / a
    for i in range(min(b, n)):
        x[n - 1 - i] *= i / b
    return x


def normalise(x, peak):
    m = max((abs(v) for v in x), default=0.0)
    return [v * peak / m for v in x] if m > 0 else x


def periodic_lfo(n, periods, seed):
    """A slow wobble in [0, 1] made of sines that each fit whole cycles into n samples."""
    rng = random.Random(seed)
    parts = [(p, rng.uniform(0, TAU), rng.uniform(0.5, 1.0)) for p in periods]
    total = sum(w for _, _, w in parts)
    return [0.5 + 0.5 * sum(w * math.sin(TAU * p * i / n + ph) for p, ph, w in parts) / total for i in range(n)]


def wavetable(harmonics):
    size = 2048
    table = [sum(a * math.sin(TAU * h * i / size) for h, a in harmonics) for i in range(size)]
    return normalise(table, 1.0)


def table_tone(table, freq, n, detune_cents=0.0, phase=0.0):
    size = len(table)
    inc = freq * (2.0 ** (detune_cents / 1200.0)) * size / RATE
    pos = phase * size
    out = [0.0] * n
    for i in range(n):
        out[i] = table[int(pos) % size]
        pos += inc
    return out


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def write(folder, name, samples, peak=0.8):
    samples = normalise(samples, peak)
    path = os.path.join(folder, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767))) for v in samples))
    return os.path.getsize(path)


# ---- the sounds ------------------------------------------------------------------------

def wind(seed=1, length=10.0):
    rng = random.Random(seed)
    n, fade = secs(length), secs(1.5)
    total = n + fade
    lfo = periodic_lfo(total, [1, 2, 3], seed)
    cutoff = [250.0 + 650.0 * v for v in lfo]
    body = lowpass(lowpass(white(total, rng), cutoff), cutoff)
    howl = bandpass(white(total, rng), [300.0 + 250.0 * v for v in lfo], 6.0)
    x = [(0.6 + 0.4 * l) * (b * 3.0 + h * 0.5) for b, h, l in zip(body, howl, lfo)]
    return loop_crossfade(x, fade)


def gust(seed=2, length=6.0):
    rng = random.Random(seed)
    n, fade = secs(length), secs(1.0)
    total = n + fade
    swell = [v ** 2 for v in periodic_lfo(total, [1, 2], seed)]
    hiss = bandpass(white(total, rng), [700.0 + 900.0 * v for v in swell], 1.2)
    whistle = bandpass(white(total, rng), [900.0 + 500.0 * v for v in swell], 18.0)
    x = [s * (h + 0.8 * w) for s, h, w in zip(swell, hiss, whistle)]
    return loop_crossfade(x, fade)


def crickets(seed=3, length=4.0):
    rng = random.Random(seed)
    n = secs(length)
    x = [0.0] * n
    for carrier, period, offset, gain in ((4400.0, 0.5, 0.0, 1.0), (4750.0, 0.8, 0.13, 0.6), (4100.0, 1.0, 0.37, 0.4)):
        t = offset
        while t < length:
            for p in range(4):  # one chirp: four quick pulses
                start = secs(t + p * 0.028)
                m = secs(0.018)
                pulse = [math.sin(TAU * carrier * k / RATE) * math.sin(math.pi * k / m) for k in range(m)]
                mix_into(x, pulse, start, gain * rng.uniform(0.8, 1.0), wrap=True)
            t += period
    bed = lowpass(highpass(white(n, rng), 3000.0), 6000.0)
    return [v + 0.02 * b for v, b in zip(x, bed)]


def pluck(freq, dur, rng, bright=0.5):
    n = secs(dur)
    out = [0.0] * n
    for h in range(1, 7):
        amp = (bright ** (h - 1)) / h
        rate = 3.0 + 1.5 * h
        ph = rng.uniform(0, TAU)
        for i in range(n):
            out[i] += amp * math.sin(TAU * freq * h * i / RATE + ph) * math.exp(-rate * i / RATE)
    return fade_edges(out, 0.003, 0.05)


def radio(seed=4, length=12.0):
    """A far-off station: a slow waltz of plucked chords and bass through a small speaker, with hiss."""
    rng = random.Random(seed)
    n = secs(length)
    x = [0.0] * n
    chords = [(57, 60, 64), (53, 57, 60), (55, 59, 62), (52, 55, 59)]
    beat = length / 16.0
    for bar, chord in enumerate(chords):
        t0 = bar * 4 * beat
        mix_into(x, pluck(midi(chord[0] - 12), 1.6, rng, 0.3), secs(t0), 0.9, wrap=True)
        for b in range(1, 4):
            for k, note in enumerate(chord):
                mix_into(x, pluck(midi(note), 0.9, rng, 0.5), secs(t0 + b * beat + 0.01 * k), 0.35, wrap=True)
        melody = [chord[2] + 12, chord[1] + 12, chord[2] + 12, chord[0] + 12]
        for b, note in enumerate(melody):
            if rng.random() < 0.8:
                mix_into(x, pluck(midi(note), 1.2, rng, 0.6), secs(t0 + b * beat), 0.45, wrap=True)
    speaker = bandpass(x, 1100.0, 0.45)
    hiss = highpass(white(n, rng), 2000.0)
    crackle = [0.0] * n
    for _ in range(40):
        crackle[rng.randrange(n)] = rng.uniform(-1, 1)
    crackle = bandpass(crackle, 2500.0, 2.0)
    speaker = normalise(speaker, 1.0)
    return [s + 0.05 * h + 0.3 * c for s, h, c in zip(speaker, hiss, crackle)]


def music_box(freq=1046.5, dur=2.5):
    """A music-box tine: strong fundamental, quickly dying inharmonic partials and a tiny click."""
    n = secs(dur)
    partials = ((1.0, 1.0, 1.6), (2.0, 0.15, 4.0), (5.4, 0.22, 9.0), (8.9, 0.1, 16.0))
    out = [0.0] * n
    for ratio, amp, rate in partials:
        f = freq * ratio
        if f > RATE * 0.45:
            continue
        for i in range(n):
            out[i] += amp * math.sin(TAU * f * i / RATE) * math.exp(-rate * i / RATE)
    for i in range(secs(0.002)):
        out[i] += 0.3 * (1.0 - i / secs(0.002)) * math.sin(TAU * 6000.0 * i / RATE)
    return fade_edges(out, 0.001, 0.1)


def paper(seed=5, dur=0.7):
    rng = random.Random(seed)
    n = secs(dur)
    x = [0.0] * n
    t = 0.0
    while t < dur - 0.05:
        m = secs(rng.uniform(0.004, 0.03))
        burst = [rng.uniform(-1, 1) * (1.0 - k / m) for k in range(m)]
        mix_into(x, burst, secs(t), rng.uniform(0.2, 1.0) * math.sin(math.pi * t / dur))
        t += rng.uniform(0.005, 0.04)
    return fade_edges(bandpass(highpass(x, 1200.0), 3500.0, 0.7))


def pad(row, seed, dur=10.0):
    """A soft chord: detuned band-limited tones swelling in and dying away."""
    rng = random.Random(seed)
    n = secs(dur)
    table = wavetable([(h, 1.0 / (h ** 1.6)) for h in range(1, 9)])
    x = [0.0] * n
    for note in row:
        for cents in (-7.0, 0.0, 6.0):
            mix_into(x, table_tone(table, midi(note - 12), n, cents, rng.random()), 0, 0.3)
    attack, release = secs(2.5), secs(4.0)
    for i in range(n):
        e = min(1.0, i / attack) * min(1.0, (n - i) / release)
        x[i] *= e * e * (3 - 2 * e)
    return lowpass(x, 1400.0)


def bird(seed, syllables):
    rng = random.Random(seed)
    x = []
    for f0, f1, dur, gap in syllables:
        n = secs(dur)
        phase = 0.0
        vib = rng.uniform(20.0, 40.0)
        for i in range(n):
            t = i / n
            f = f0 + (f1 - f0) * t + 120.0 * math.sin(TAU * vib * i / RATE)
            phase += TAU * f / RATE
            x.append(math.sin(phase) * math.sin(math.pi * t) ** 1.5)
        x.extend([0.0] * secs(gap))
    return fade_edges(x)


def bell(freq, dur=3.0):
    """A tubular wind chime: the bar's inharmonic modes plus a touch of FM shimmer."""
    n = secs(dur)
    out = [0.0] * n
    for ratio, amp, rate in ((1.0, 1.0, 1.2), (2.76, 0.5, 2.0), (5.40, 0.3, 3.5), (8.93, 0.15, 6.0)):
        f = freq * ratio
        if f > RATE * 0.45:
            continue
        for i in range(n):
            mod = 0.8 * math.exp(-8.0 * i / RATE) * math.sin(TAU * f * 1.4 * i / RATE)
            out[i] += amp * math.sin(TAU * f * i / RATE + mod) * math.exp(-rate * i / RATE)
    return fade_edges(out, 0.001, 0.2)


def step(kind, seed):
    rng = random.Random(seed)
    if kind == "grass":  # a swish of blades: soft high noise with little crackles
        n = secs(0.35)
        x = [rng.uniform(-1, 1) * math.sin(math.pi * i / n) ** 2 for i in range(n)]
        for _ in range(12):
            mix_into(x, [rng.uniform(-1, 1) for _ in range(secs(0.003))], rng.randrange(n), 1.5)
        return fade_edges(bandpass(highpass(x, 1500.0), 4000.0, 0.6))
    if kind == "wood":  # a hollow thump with the board's ring
        n = secs(0.3)
        f = rng.uniform(95.0, 130.0)
        thump = [math.sin(TAU * f * i / RATE) * math.exp(-28.0 * i / RATE) for i in range(n)]
        click = [rng.uniform(-1, 1) * math.exp(-120.0 * i / RATE) for i in range(n)]
        board = bandpass(click, rng.uniform(450.0, 650.0), 5.0)
        return fade_edges([t + 1.5 * b + 0.2 * c for t, b, c in zip(thump, board, click)], 0.001)
    if kind == "stone":  # a hard tap with grit
        n = secs(0.25)
        tap = [rng.uniform(-1, 1) * math.exp(-60.0 * i / RATE) for i in range(n)]
        grit = [rng.uniform(-1, 1) * (0.3 if rng.random() < 0.1 else 0.0) * math.exp(-15.0 * i / RATE) for i in range(n)]
        return fade_edges(bandpass([a + b for a, b in zip(tap, grit)], rng.uniform(1800.0, 2600.0), 1.2), 0.001)
    if kind == "heel":  # a hard heel on pavement: a bright click and a short knock
        n = secs(0.25)
        click = [rng.uniform(-1, 1) * math.exp(-90.0 * i / RATE) for i in range(n)]
        knock = [math.sin(TAU * 260.0 * i / RATE) * math.exp(-40.0 * i / RATE) for i in range(n)]
        return fade_edges([a + 0.5 * b for a, b in zip(bandpass(click, 3000.0, 2.0), knock)], 0.001)
    raise ValueError(kind)


def wade(seed, dur=0.9):
    rng = random.Random(seed)
    n = secs(dur)
    swish = lowpass([rng.uniform(-1, 1) * math.sin(math.pi * i / n) for i in range(n)], 900.0)
    x = [3.0 * v for v in swish]
    for _ in range(10):  # bubbles: little rising blips
        m = secs(rng.uniform(0.02, 0.05))
        f = rng.uniform(300.0, 900.0)
        blip = [math.sin(TAU * f * (1 + 0.8 * k / m) * k / RATE) * math.sin(math.pi * k / m) for k in range(m)]
        mix_into(x, blip, rng.randrange(n - m), 0.3)
    return fade_edges(x)


def splash(seed=40, dur=1.4):
    rng = random.Random(seed)
    n = secs(dur)
    burst = [rng.uniform(-1, 1) * math.exp(-5.0 * i / RATE) * min(1.0, i / secs(0.01)) for i in range(n)]
    x = bandpass(burst, 1200.0, 0.5)
    for _ in range(40):  # droplets falling back
        m = secs(rng.uniform(0.01, 0.03))
        f = rng.uniform(1200.0, 3500.0)
        drop = [math.sin(TAU * f * (1 + k / m) * k / RATE) * (1 - k / m) for k in range(m)]
        mix_into(x, drop, secs(rng.uniform(0.1, dur - 0.1)), 0.15)
    return fade_edges(x)


def phone_ring(length=4.0):
    """An old telephone bell: two rings of a hammered bell pair, then quiet; loops every 4 s."""
    n = secs(length)
    x = [0.0] * n
    for start in (0.0, 0.6):
        for k in range(secs(0.4)):
            hammer = 0.6 + 0.4 * math.sin(TAU * 20.0 * k / RATE)
            t = k / RATE
            v = math.sin(TAU * 1000.0 * t) + 0.7 * math.sin(TAU * 1250.0 * t) + 0.2 * math.sin(TAU * 2760.0 * t)
            x[secs(start) + k] += hammer * v
        tail = [(math.sin(TAU * 1000.0 * k / RATE) + 0.7 * math.sin(TAU * 1250.0 * k / RATE)) * math.exp(-9.0 * k / RATE)
                for k in range(secs(0.2))]
        mix_into(x, tail, secs(start + 0.4), 0.6)
    return fade_edges(x, 0.002, 0.01)


def rain(seed=50, length=8.0):
    rng = random.Random(seed)
    n, fade = secs(length), secs(1.0)
    total = n + fade
    hiss = lowpass(highpass(white(total, rng), 400.0), 5000.0)
    rumble = lowpass(white(total, rng), 300.0)
    x = [h + 2.0 * r for h, r in zip(hiss, rumble)]
    for _ in range(int(length * 60)):  # drops on leaves and stone
        m = secs(0.006)
        f = rng.uniform(2000.0, 6000.0)
        drop = [math.sin(TAU * f * k / RATE) * (1 - k / m) for k in range(m)]
        mix_into(x, drop, rng.randrange(total - m), rng.uniform(0.05, 0.25))
    return loop_crossfade(x, fade)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "Content", "Sounds")
    os.makedirs(folder, exist_ok=True)
    rows = [(53, 57, 60, 64), (52, 55, 59, 62), (50, 53, 57, 60), (48, 55, 59, 64)]
    sounds = {
        "Wind": (wind(), 0.7),
        "Gust": (gust(), 0.7),
        "Crickets": (crickets(), 0.6),
        "Radio": (radio(), 0.7),
        "Box": (music_box(), 0.8),
        "Paper": (paper(), 0.7),
        "Bird0": (bird(10, [(3200, 4200, 0.08, 0.04), (3400, 4400, 0.08, 0.04), (4800, 3000, 0.25, 0.0)]), 0.6),
        "Bird1": (bird(11, [(2600, 2800, 0.18, 0.1), (2200, 2400, 0.22, 0.0)]), 0.6),
        "Bird2": (bird(12, [(5000, 6000, 0.04, 0.02)] * 6 + [(4000, 3500, 0.15, 0.0)]), 0.6),
        "PhoneRing": (phone_ring(), 0.7),
        "Rain": (rain(), 0.7),
    }
    for i, row in enumerate(rows):
        sounds["Pad%d" % i] = (pad(row, 20 + i), 0.6)
    for i, f in enumerate((880.0, 987.8, 1174.7, 1318.5)):
        sounds["Chime%d" % i] = (bell(f), 0.7)
    for kind, name in (("grass", "StepGrass"), ("wood", "StepWood"), ("stone", "StepStone"), ("heel", "Heel")):
        for i in range(3 if kind != "heel" else 2):
            sounds["%s%d" % (name, i)] = (step(kind, 30 + 7 * i + len(kind)), 0.8)
    # The water's sounds live with the dream places' content, named as the water looks for them.
    water = {"splash_in": (splash(), 0.8)}
    for i in range(4):
        water["wade_%d" % i] = (wade(60 + i), 0.7)
    water_folder = os.path.join(folder, "..", "Dream", "Sound")
    os.makedirs(water_folder, exist_ok=True)
    total = 0
    for name, (samples, peak) in sorted(sounds.items()):
        total += write(folder, name, samples, peak)
    for name, (samples, peak) in sorted(water.items()):
        total += write(water_folder, name, samples, peak)
    print("wrote %d sounds, %.2f MB" % (len(sounds) + len(water), total / 1e6))


if __name__ == "__main__":
    main()
