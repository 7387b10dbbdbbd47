#!/usr/bin/env python3
"""Prints the sounding stretches that a WAV recording still being written
holds after a byte offset, one per line as recording_segments.py prints
them: start, end, rough frequency, RMS amplitude.
Usage: recorded_tones.py CAPTURE.wav OFFSET SECONDS WORK.wav
At most SECONDS of sound after OFFSET are read. The recorder (ALSA's file
plugin) fills in the header's sizes only when it closes the file, so the
samples are taken after the data chunk's header whatever size it claims,
and written to WORK.wav with a true header."""
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'audio', 'tests'))
from recording_segments import sox_stat, stretches  # noqa: E402


def read_header(f, path):
    """The sample format (channels, rate, bits) and where the data begins."""
    head = f.read(4096)
    if head[:4] != b'RIFF' or head[8:12] != b'WAVE':
        raise SystemExit('%s: not a WAV file' % path)
    at, fmt = 12, None
    while at + 8 <= len(head):
        kind, size = head[at:at + 4], struct.unpack('<I', head[at + 4:at + 8])[0]
        if kind == b'fmt ':
            _, channels, rate, _, _, bits = struct.unpack('<HHIIHH', head[at + 8:at + 24])
            fmt = (channels, rate, bits)
        elif kind == b'data':
            if fmt is None:
                break
            return fmt, at + 8
        at += 8 + size + (size & 1)
    raise SystemExit('%s: no format or data chunk' % path)


def main():
    capture, offset, seconds, work = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
    with open(capture, 'rb') as f:
        (channels, rate, bits), data_start = read_header(f, capture)
        if bits != 16:
            raise SystemExit('%s: expected 16-bit samples' % capture)
        frame = 2 * channels
        skip = max(0, offset - data_start)
        f.seek(data_start + skip - skip % frame)
        data = f.read(int(seconds * rate) * frame)
    with wave.open(work, 'wb') as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(data[:len(data) - len(data) % frame])
    for start, end in stretches(work):
        if end - start < 0.1:
            continue  # a click, too short to measure
        frequency, rms = sox_stat(work, start, end)
        print('%.3f %.3f %.0f %.5f' % (start, end, frequency, rms))


if __name__ == '__main__':
    main()
