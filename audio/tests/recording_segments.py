#!/usr/bin/env python3
"""Prints the sounding stretches of a 16-bit WAV recording, one per line:
start and end in seconds, then sox's rough frequency and RMS amplitude of
the middle half of the stretch's first channel. A stretch is a run of 10 ms windows whose peak
exceeds the threshold; gaps shorter than 50 ms do not split it."""
import struct
import subprocess
import sys
import wave

WINDOW = 0.010
THRESHOLD = 0.01
MIN_GAP = 0.050


def stretches(path):
    with wave.open(path, 'rb') as w:
        rate, channels = w.getframerate(), w.getnchannels()
        data = w.readframes(w.getnframes())
    samples = struct.unpack('<%dh' % (len(data) // 2), data)
    step = int(rate * WINDOW) * channels
    found = []
    for i in range(0, len(samples), step):
        if max(abs(s) for s in samples[i:i + step]) / 32768.0 > THRESHOLD:
            start, end = i / channels / rate, (i + step) / channels / rate
            if found and start - found[-1][1] < MIN_GAP:
                found[-1][1] = end
            else:
                found.append([start, end])
    return found


def sox_stat(path, start, end):
    # Only the middle half is measured: a start or an end that catches the
    # sink mid-buffer (on a loaded machine) clicks and skews sox's rough,
    # zero-crossing frequency.
    quarter = (end - start) / 4
    start, end = start + quarter, end - quarter
    out = subprocess.run(['sox', path, '-n', 'trim', '%.3f' % start, '%.3f' % (end - start), 'remix', '1', 'stat'],
                         capture_output=True, text=True).stderr
    stat = {}
    for line in out.splitlines():
        key, _, value = line.partition(':')
        stat[' '.join(key.split())] = value.strip()
    return float(stat['Rough frequency']), float(stat['RMS amplitude'])


def main():
    path = sys.argv[1]
    for start, end in stretches(path):
        frequency, rms = sox_stat(path, start, end)
        print('%.3f %.3f %.0f %.5f' % (start, end, frequency, rms))


if __name__ == '__main__':
    main()
