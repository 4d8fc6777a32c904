#!/usr/bin/env python3
"""Writes the stand-in car clips into resources/Audio/ (16-bit mono WAV at 11 kHz):

  CarEngine1..3   engine loops for the low, middle and high gears: a firing pulse
                  train whose rate rises with the gear, over a low rumble; each loop
                  holds whole cycles so it repeats without a click
  VanEngine1..3   the same, slower and rougher, for the van
  CarGearShift    a short clutch click with a clunk
  CarBrake        a squeal loop of filtered noise around a high tone
  PoliceSiren     a two-tone wail loop for the police cars' PoliceSiren

Deterministic. Run from the repository root: python3 tools/audiogen/vehicles.py
"""
import math
import random

import wavfile

RATE = 11025


def write(name, seconds, gen):
    wavfile.write(name, seconds, gen, RATE)


def engine(firing, rumble, rough):
    lp = [0.0]

    def gen(t, i, n):
        phase = (t * firing) % 1.0
        pulse = math.exp(-phase * 9.0)
        lp[0] += (random.uniform(-1, 1) - lp[0]) * 0.2
        base = 0.35 * math.sin(2 * math.pi * rumble * t)
        return 0.45 * pulse * (1.0 + rough * lp[0]) + base * 0.6 + 0.08 * lp[0]

    return gen


def shift():
    def gen(t, i, n):
        click = math.exp(-t * 90) * math.sin(2 * math.pi * 1800 * t)
        clunk = math.exp(-(t - 0.04) ** 2 * 4000) * math.sin(2 * math.pi * 140 * t)
        return 0.5 * click + 0.6 * clunk

    return gen


def brake():
    lp = [0.0]

    def gen(t, i, n):
        lp[0] += (random.uniform(-1, 1) - lp[0]) * 0.5
        tone = math.sin(2 * math.pi * 2200 * t + 0.6 * math.sin(2 * math.pi * 7 * t))
        edge = min(1.0, i / 200.0, (n - i) / 200.0)  # soft loop seam
        return edge * (0.25 * tone + 0.2 * lp[0])

    return gen


def siren():
    phase = [0.0]

    def gen(t, i, n):
        # Two tones swapping every half second, gliding between them.
        half = (t * 2.0) % 2.0
        glide = min(1.0, (half % 1.0) * 12.0)
        low, high = 650.0, 950.0
        f = low + (high - low) * glide if half < 1.0 else high + (low - high) * glide
        phase[0] += 2 * math.pi * f / RATE
        edge = min(1.0, i / 100.0, (n - i) / 100.0)
        return edge * 0.4 * (math.sin(phase[0]) + 0.3 * math.sin(2 * phase[0]))

    return gen


if __name__ == "__main__":
    random.seed(18)
    # Loop lengths hold whole firing and rumble cycles.
    for gear, (firing, rumble) in enumerate([(30, 45), (45, 60), (60, 75)], start=1):
        write("CarEngine%d" % gear, 1.0, engine(firing, rumble, 0.3))
    for gear, (firing, rumble) in enumerate([(20, 35), (30, 45), (40, 55)], start=1):
        write("VanEngine%d" % gear, 1.0, engine(firing, rumble, 0.6))
    write("CarGearShift", 0.15, shift())
    write("CarBrake", 1.0, brake())
    write("PoliceSiren", 2.0, siren())
