#!/usr/bin/env python3
"""Writes the stand-in blast clips into resources/Audio/ (16-bit mono WAV at 22 kHz):

  Blast         a sharp crack, a low boom falling in pitch, and a rumble of dark
                noise fading over two seconds
  RocketLaunch  a short whoosh: noise swelling and brightening, then a hiss

Seeded, so the files come out the same every run.
Run from the repository root: python3 tools/audiogen/explosions.py
"""
import math
import random

import wavfile

RATE = 22050


def write(name, seconds, gen):
    wavfile.write(name, seconds, gen, RATE)


def explosion(rng):
    lp = [0.0, 0.0]
    phase = [0.0]

    def gen(t, i, n):
        noise = rng.uniform(-1, 1)
        lp[0] += (noise - lp[0]) * 0.06  # dark rumble
        lp[1] += (noise - lp[1]) * 0.5   # brighter crack
        crack = lp[1] * math.exp(-t * 40)
        phase[0] += 2 * math.pi * (70 * math.exp(-t * 3) + 28) / RATE
        boom = math.sin(phase[0]) * math.exp(-t * 2.6)
        rumble = lp[0] * 3.5 * math.exp(-t * 1.4)
        fade = min(1.0, (n - i) / (0.2 * RATE))
        return (0.55 * crack + 0.6 * boom + 0.5 * rumble) * fade

    return gen


def launch(rng):
    lp = [0.0]

    def gen(t, i, n):
        cut = 0.05 + 0.4 * min(1.0, t / 0.15)
        lp[0] += (rng.uniform(-1, 1) - lp[0]) * cut
        env = min(1.0, t / 0.04) * math.exp(-max(0.0, t - 0.08) * 5)
        thump = math.sin(2 * math.pi * 90 * t) * math.exp(-t * 30)
        return 0.7 * lp[0] * env + 0.4 * thump

    return gen


def main():
    rng = random.Random(24)
    write("Blast", 2.2, explosion(rng))
    write("RocketLaunch", 0.7, launch(rng))


if __name__ == "__main__":
    main()
