#!/usr/bin/env python3
"""Writes the stand-in footstep and swim-splash clips into resources/Audio/
(16-bit mono WAV at 11 kHz): short filtered noise thuds and longer washes.
Deterministic. Run from the repository root: python3 tools/audiogen/footsteps.py
"""
import math
import random
import struct
import wave

RATE = 11025


def write(name, seconds, gen):
    frames = bytearray()
    for i in range(int(seconds * RATE)):
        v = max(-32767, min(32767, int(gen(i / RATE) * 32767)))
        frames += struct.pack("<h", v)
    with wave.open(f"resources/Audio/{name}.wav", "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def step(smoothing):
    lp = [0.0]

    def gen(t):
        env = math.exp(-t * 38)
        lp[0] += (random.uniform(-1, 1) - lp[0]) * smoothing
        return 0.7 * env * lp[0] + 0.25 * env * math.sin(2 * math.pi * 90 * t)

    return gen


def splash(wobble):
    lp = [0.0]

    def gen(t):
        env = min(1.0, t * 40) * math.exp(-t * 7)
        lp[0] += (random.uniform(-1, 1) - lp[0]) * 0.35
        return 0.5 * env * lp[0] * (0.6 + 0.4 * math.sin(2 * math.pi * (6 + wobble) * t))

    return gen


if __name__ == "__main__":
    random.seed(7)
    write("Footstep1", 0.16, step(0.25))
    write("Footstep2", 0.16, step(0.32))
    write("Splash1", 0.45, splash(0))
    write("Splash2", 0.45, splash(3))
