#!/usr/bin/env python3
"""Writes help/seikai.wav, the chime of a won trial: three rising bell-like notes (C6, E6, G6), each a
fundamental with two fading overtones, 0.8 s in all, 44.1 kHz 16-bit mono PCM, peak at -3 dBFS.

The output is the same byte for byte at every run (no randomness, no time stamps).
Usage: scripts/make-seikai.py [OUTPUT]    (default: help/seikai.wav beside this script's folder)
"""

import math
import struct
import sys
import wave
from pathlib import Path

RATE = 44100
LENGTH_S = 0.8
PEAK_DBFS = -3.0
ATTACK_S = 0.004  # a soft strike instead of a click
RELEASE_S = 0.03  # the last moment fades to silence

# (start in s, fundamental in Hz, loudness): an arpeggio up a major triad.
NOTES = [
    (0.00, 1046.50, 0.8),
    (0.09, 1318.51, 0.9),
    (0.18, 1567.98, 1.0),
]
# (frequency ratio, loudness, decay per second): overtones die faster than the fundamental.
PARTIALS = [
    (1.0, 1.0, 5.0),
    (2.0, 0.3, 9.0),
    (3.01, 0.1, 14.0),
]


def note_sample(t, frequency, loudness):
    if t < 0.0:
        return 0.0
    attack = min(1.0, t / ATTACK_S)
    return attack * loudness * sum(
        level * math.exp(-decay * t) * math.sin(2.0 * math.pi * frequency * ratio * t)
        for ratio, level, decay in PARTIALS
    )


def chime():
    count = int(RATE * LENGTH_S)
    samples = []
    for i in range(count):
        t = i / RATE
        value = sum(note_sample(t - start, frequency, loudness) for start, frequency, loudness in NOTES)
        left = (count - 1 - i) / RATE
        samples.append(value * min(1.0, left / RELEASE_S))
    return samples


def to_pcm(samples):
    peak = max(abs(s) for s in samples)
    scale = 32767 * 10 ** (PEAK_DBFS / 20) / peak
    return b"".join(struct.pack("<h", round(s * scale)) for s in samples)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "help" / "seikai.wav"
    with wave.open(str(out), "wb") as wav:
        wav.setnchannels(1)
        wav.setsampwidth(2)
        wav.setframerate(RATE)
        wav.writeframes(to_pcm(chime()))


if __name__ == "__main__":
    main()
