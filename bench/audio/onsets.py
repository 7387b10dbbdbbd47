#!/usr/bin/env python3
"""Records the paced sink's monitor until SIGTERM, then prints the wall time
(Unix seconds) of every onset: the first sample above the threshold after at
least 150 ms of silence. Sample times follow the sink's clock, placed on the
wall clock by the least-delayed chunk that arrived."""
import signal
import struct
import subprocess
import sys
import time

RATE = 44100
CHUNK = 220  # frames, 5 ms
THRESHOLD = 0.01 * 32768
QUIET = int(0.150 * RATE)

stop = False


def on_term(*_):
    global stop
    stop = True


def main():
    signal.signal(signal.SIGTERM, on_term)
    rec = subprocess.Popen(['parec', '-d', 'rec.monitor', '--raw', '--format=s16le', '--rate=%d' % RATE,
                            '--channels=2', '--latency-msec=5'], stdout=subprocess.PIPE)
    offset = None  # wall time of frame 0
    frames = 0
    quiet = QUIET
    onsets = []  # frame numbers
    while not stop:
        data = rec.stdout.read(CHUNK * 4)
        if len(data) < CHUNK * 4:
            break
        now = time.time()
        frames += CHUNK
        start = now - frames / RATE
        offset = start if offset is None else min(offset, start)
        samples = struct.unpack('<%dh' % (2 * CHUNK), data)
        for i in range(CHUNK):
            if abs(samples[2 * i]) > THRESHOLD or abs(samples[2 * i + 1]) > THRESHOLD:
                if quiet >= QUIET:
                    onsets.append(frames - CHUNK + i)
                quiet = 0
            else:
                quiet += 1
    rec.terminate()
    rec.wait()
    for frame in onsets:
        print('%.6f' % (offset + frame / RATE))


if __name__ == '__main__':
    main()
