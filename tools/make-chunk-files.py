#!/usr/bin/env python3
"""Writes small sound files for the chunk-reader and scan benchmarks: WAV
with "acid" and LIST/INFO chunks, AIFF and AIFC in turn.

Usage: make-chunk-files.py FOLDER COUNT [PER_FOLDER]
With PER_FOLDER, the files go PER_FOLDER at a time into sub-folders
packNN/kitNN (ten kits a pack); without, all into FOLDER."""
import os
import struct
import sys

SAMPLES = bytes(range(256)) * 24


def riff(i):
    fmt = b'fmt ' + struct.pack('<IHHIIHH', 16, 1, 2, 44100, 176400, 4, 16)
    acid = b'acid' + struct.pack('<IIHHfIHHf', 24, 1, 60 + i % 12, 0, 0, 4, 4, 4, 90.0 + i % 60)
    info = b'INFO' + b'SND_' + struct.pack('<I', 8) + b'S-%05d\0' % (i % 100000)
    lst = b'LIST' + struct.pack('<I', len(info)) + info
    data = b'data' + struct.pack('<I', len(SAMPLES)) + SAMPLES
    body = b'WAVE' + fmt + acid + lst + data
    return b'RIFF' + struct.pack('<I', len(body)) + body


def form(aifc):
    rate = b'\x40\x0e\xac\x44' + b'\0' * 6
    comm = struct.pack('>hIh', 2, len(SAMPLES) // 4, 16) + rate + (b'NONEx' if aifc else b'')
    comm = b'COMM' + struct.pack('>I', len(comm)) + comm + (b'\0' if len(comm) % 2 else b'')
    ssnd = b'SSND' + struct.pack('>III', len(SAMPLES) + 8, 0, 0) + SAMPLES
    body = (b'AIFC' if aifc else b'AIFF') + comm + ssnd
    return b'FORM' + struct.pack('>I', len(body)) + body


def main():
    root, count = sys.argv[1], int(sys.argv[2])
    per_folder = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    for i in range(count):
        folder = root
        if per_folder:
            kit = i // per_folder
            folder = os.path.join(root, 'pack%02d' % (kit // 10), 'kit%02d' % (kit % 10))
        os.makedirs(folder, exist_ok=True)
        kind = i % 3
        data = riff(i) if kind == 0 else form(kind == 2)
        with open(os.path.join(folder, '%05d.%s' % (i, 'wav' if kind == 0 else 'aif')), 'wb') as out:
            out.write(data)


main()
