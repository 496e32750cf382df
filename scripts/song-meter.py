#!/usr/bin/env python3
"""A-weighted levels of a song's WAVs (16-bit mono, as the harness writes them).

    song-meter.py ALL.wav [TUNE.wav ACC.wav]

Prints the whole song's level over the seconds that sound, and with the tune and the
accompaniment rendered apart, both over the seconds where the tune sounds and their
difference. Needs python3-numpy.
"""
import sys
import wave

import numpy as np


def load(path):
    with wave.open(path) as w:
        rate = w.getframerate()
        x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768.0
    return x, rate


def a_weighted(x, rate):
    """The signal through the A-weighting curve (IEC 61672), applied in the frequency domain."""
    f2 = np.fft.rfftfreq(len(x), 1.0 / rate) ** 2
    ra = (12194.0**2 * f2 * f2) / ((f2 + 20.6**2) * np.sqrt((f2 + 107.7**2) * (f2 + 737.9**2)) * (f2 + 12194.0**2))
    return np.fft.irfft(np.fft.rfft(x) * ra * 10 ** (2.0 / 20), len(x))


def seconds(x, rate):
    return np.array([np.sqrt(np.mean(x[i:i + rate] ** 2)) for i in range(0, len(x) - rate + 1, rate)])


def db(v):
    return 20 * np.log10(np.maximum(v, 1e-9))


def power_mean(levels):
    return np.sqrt(np.mean(levels**2)) if len(levels) else 0.0


def main(argv):
    if len(argv) not in (2, 4):
        print(__doc__.strip())
        return 2
    x, rate = load(argv[1])
    whole = seconds(a_weighted(x, rate), rate)
    live = whole[whole > 10 ** (-60 / 20)]
    print(f"{argv[1]}: {db(power_mean(live)):.1f} dBFS(A) over {len(live)} s, peak {db(np.abs(x).max()):.1f} dBFS")
    if len(argv) == 4:
        t, _ = load(argv[2])
        a, _ = load(argv[3])
        n = min(len(t), len(a))
        ts, acc = seconds(a_weighted(t[:n], rate), rate), seconds(a_weighted(a[:n], rate), rate)
        on = ts > 10 ** (-45 / 20)
        lt, la = db(power_mean(ts[on])), db(power_mean(acc[on]))
        print(f"tune {lt:.1f} dBFS(A), accompaniment {la:.1f} dBFS(A) over the {on.sum()} s the tune sounds: "
              f"the accompaniment {lt - la:.1f} dB(A) under the tune")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
