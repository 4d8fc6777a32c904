#!/usr/bin/env python3
"""Synthesises the weapons' sounds (shots, reloads, a swing) into resources/Audio/
as 16-bit mono WAV files: noise bursts and clicks shaped by simple envelopes.
Seeded, so the files come out the same every run.

    python3 tools/soundgen/weapon_sounds.py [--out resources]
"""
import argparse
import math
import os
import random
import struct
import wave

RATE = 22050


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def shot(rng, seconds, decay, body_hz, low_pass):
    out, smooth = [], 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        smooth += low_pass * (rng.uniform(-1, 1) - smooth)  # darker noise for bigger guns
        thump = math.sin(2 * math.pi * body_hz * t) * math.exp(-t * 30)
        out.append((0.8 * smooth + 0.5 * thump) * math.exp(-t * decay) * 1.4)
    return out


def clicks(rng, times, seconds):
    out = [0.0] * int(seconds * RATE)
    for at in times:
        start = int(at * RATE)
        for i in range(int(0.02 * RATE)):
            if start + i < len(out):
                t = i / RATE
                out[start + i] += rng.uniform(-1, 1) * math.exp(-t * 400) * 0.8 + \
                    math.sin(2 * math.pi * 2400 * t) * math.exp(-t * 250) * 0.4
    return out


def swing(rng, seconds):
    out, smooth = [], 0.0
    n = int(seconds * RATE)
    for i in range(n):
        x = i / n
        smooth += 0.08 * (rng.uniform(-1, 1) - smooth)
        out.append(smooth * math.sin(math.pi * x) ** 2 * 2.5)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default="resources")
    args = ap.parse_args()
    folder = os.path.join(args.out, "Audio")
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(17)
    write(os.path.join(folder, "PistolShot.wav"), shot(rng, 0.25, 22, 140, 0.5))
    write(os.path.join(folder, "ShotgunShot.wav"), shot(rng, 0.45, 11, 90, 0.25))
    write(os.path.join(folder, "Reload.wav"), clicks(rng, [0.0, 0.35, 0.5], 0.6))
    write(os.path.join(folder, "Swing.wav"), swing(rng, 0.25))


if __name__ == "__main__":
    main()
