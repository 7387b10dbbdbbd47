#!/usr/bin/env python3
"""Writes databases in the earlier per-folder table layouts, for the tests of
their conversion.

Usage: make_old_db.py OUTDIR WINDIR
  OUTDIR  the folder to write (created when missing)
  WINDIR  the same folder as the Windows program sees it (e.g. Z:/work/x)

Writes newer.db, older.db and damaged.db, and sounds/ with one file whose
path older.db names. Texts in the rows below are given as the earlier version
stored them: single quotes doubled, except in a sound id.
"""
import os
import sqlite3
import sys

# Column layouts by position; the converter never reads the names.
USERINFO2 = [("PATH", "TEXT"), ("TEMPO", "TEXT"), ("KEY", "TEXT"), ("INST", "TEXT"), ("GENRE", "TEXT"),
             ("RESERVED", "TEXT"), ("MEMO", "TEXT"), ("TAG", "TEXT")]
USERINFO = [("PATH", "TEXT"), ("MEMO", "TEXT"), ("TAG", "TEXT")]
CONTENTS2 = [("DIR", "TEXT"), ("NAME", "TEXT"), ("FILESIZE", "INTEGER"), ("FILEDATE", "INTEGER"),
             ("DURATION", "REAL"), ("CHANNELS", "INTEGER"), ("SAMPLERATE", "INTEGER"), ("SAMPLEBITS", "INTEGER"),
             ("STEREO", "TEXT"), ("TEMPO", "TEXT"), ("KEY", "TEXT"), ("INST", "TEXT"), ("GENRE", "TEXT"),
             ("SNDID", "TEXT")]
CONTENTS = [("DIR", "TEXT"), ("NAME", "TEXT"), ("FILESIZE", "INTEGER"), ("TEMPO", "TEXT"), ("KEY", "TEXT"),
            ("INST", "TEXT"), ("GENRE", "TEXT"), ("STEREO", "TEXT"), ("DURATION", "REAL"),
            ("SAMPLERATE", "INTEGER"), ("SAMPLEBITS", "INTEGER"), ("CHANNELS", "INTEGER")]
BOOKMARK = [("DIR", "TEXT"), ("NAME", "TEXT")]

# The last-write time given to the sound file that exists (2020-01-02 03:04:05 UTC).
EXISTING_FILE_TIME = 1577934245


def create_table(db, name, layout, rows):
    """One old table; each row has exactly the layout's columns."""
    db.execute('CREATE TABLE "%s" (%s)' % (name, ", ".join("%s %s" % column for column in layout)))
    for row in rows:
        if len(row) != len(layout):
            raise ValueError("%s: row %r has %d columns, the layout %d" % (name, row, len(row), len(layout)))
        db.execute('INSERT INTO "%s" VALUES (%s)' % (name, ", ".join("?" * len(row))), row)


def new_database(path):
    if os.path.exists(path):
        os.remove(path)
    return sqlite3.connect(path)


def write_newer(path):
    """Newer layout: user values in userinfo2 (an older userinfo beside it is
    ignored), folders 0 and 1 sharing a sound, folder 1 also in an older table
    (ignored), folder 3 in the older layout only, bookmark tables of both kinds."""
    db = new_database(path)
    create_table(db, "userinfo2", USERINFO2, [
        ("D:\\Sounds\\KICK.WAV", "95", "Am", "Drums", "Rock", "unused", "it''s mine", "tag1"),
        ("d:\\sounds\\snare.wav", "", "", "", "", "", "first", ""),
        ("D:\\Sounds\\Snare.wav", "", "", "", "", "", "second", ""),
        ("C:\\Old\\Coded.wav", "", "5", "", "", "", "", ""),
    ])
    create_table(db, "userinfo", USERINFO, [("D:\\Sounds\\Kick.wav", "older memo", "older tag")])
    create_table(db, "contents2_0", CONTENTS2, [
        ("D:\\Sounds\\", "Kick.wav", 1000, 130000000000000000, 1.5, 2, 44100, 16, "S", "120", "C", "Kick", "Dance",
         "AB''CDEFGH"),
        ("D:\\Sounds\\", "Snare.wav", None, None, None, None, None, None, None, "120 bpm", None, "Sn''are", None,
         None),
        ("D:\\Sounds", "Loop.wav", 5, 6, 0.25, 1, 22050, 8, "", "", "", "", "", ""),
        ("D:\\Shared\\", "Pad.wav", 7, 8, 3.0, 2, 48000, 24, "M", "-3", "F#", "", "", "SND_0001"),
    ])
    create_table(db, "contents2_1", CONTENTS2, [
        ("D:\\SHARED\\", "pad.WAV", 9, 9, 9.0, 9, 9, 9, "S", "99", "", "", "", ""),
        ("E:\\More\\", "Hat.wav", 11, 12, 0.5, 2, 96000, 32, "S", "0", "", "", "", "ABCDE12345"),
    ])
    create_table(db, "contents1", CONTENTS, [("E:\\More\\", "Older.wav", 1, "", "", "", "", "", 0.0, 0, 0, 0)])
    create_table(db, "contents3", CONTENTS, [("C:\\Old\\", "Coded.wav", 13, "", "3", "", "", "1", 1.0, 8000, 8, 1)])
    create_table(db, "bookmark2_", BOOKMARK, [("d:\\sounds\\", "kick.wav"), ("Z:\\Nowhere\\", "Gone.wav")])
    create_table(db, "bookmark", BOOKMARK, [("E:\\More\\", "Hat.wav")])
    create_table(db, "bookmark0", BOOKMARK, [("C:\\Old\\", "Coded.wav"), (None, None)])
    create_table(db, "bookmark2_4", BOOKMARK, [
        ("D:\\Shared\\", "Pad.wav"), ("E:\\More\\", "Hat.wav"), ("D:\\Shared\\", "Pad.wav")])
    create_table(db, "bookmark4", BOOKMARK, [("D:\\Sounds\\", "Kick.wav")])
    db.commit()
    db.close()


def write_older(path, sounds):
    """Older layout: user values in userinfo, key and stereo codes, tempo texts,
    one sound file that exists and one that does not."""
    db = new_database(path)
    create_table(db, "userinfo", USERINFO, [(sounds + "ZERO.WAV", "it''s", "t1")])
    rows = [
        (sounds, "exists.wav", 2000, "128", "-1", "Bass", "House", "1", 2.5, 48000, 24, 2),
        (sounds, "deleted.wav", 10, "120 bpm", "10", "", "", "2", 1.0, 44100, 16, 2),
        (sounds, "zero.wav", 20, "98.5", "0", "", "", "0", 0.5, 44100, 16, 1),
        (sounds, "blank.wav", None, "", "", None, None, "", None, None, None, None),
    ]
    for code in ["1", "2", "3", "4", "5", "6", "7", "8", "9", "11", "12", "Am"]:
        rows.append((sounds, "key%s.wav" % code, 1, "", code, "", "", "", 0.0, 0, 0, 0))
    create_table(db, "contents0", CONTENTS, rows)
    create_table(db, "bookmark", BOOKMARK, [(sounds, "zero.wav")])
    create_table(db, "bookmark4", BOOKMARK, [(sounds, "EXISTS.WAV"), (sounds, "deleted.wav")])
    db.commit()
    db.close()


def write_damaged(path):
    """Newer layout whose content table is readable at first and damaged at
    its last page, so reading it fails after some rows were read."""
    db = new_database(path)
    db.execute("PRAGMA page_size=4096")
    create_table(db, "contents2_0", CONTENTS2, [
        ("D:\\Many\\", "sound%04d.wav" % i, i, i, 1.0, 2, 44100, 16, "S", "120", "C", "Inst", "Genre", "")
        for i in range(600)])
    db.commit()
    db.close()
    # The rows were appended in rowid order, so the file's last page is the
    # table's last leaf; a page type of 0 is no b-tree page.
    with open(path, "r+b") as f:
        size = f.seek(0, os.SEEK_END)
        f.seek(size - 4096)
        f.write(b"\0" * 16)
    db = sqlite3.connect(path)
    read = 0
    try:
        for _ in db.execute("SELECT * FROM contents2_0"):
            read += 1
    except sqlite3.DatabaseError:
        if read > 0:
            return
    raise RuntimeError("damaged.db: expected a failure after some rows, read %d" % read)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out, windows = sys.argv[1], sys.argv[2].replace("/", "\\")
    sound_folder = os.path.join(out, "sounds")
    os.makedirs(sound_folder, exist_ok=True)
    existing = os.path.join(sound_folder, "exists.wav")
    with open(existing, "wb") as f:
        f.write(b"RIFF")
    os.utime(existing, (EXISTING_FILE_TIME, EXISTING_FILE_TIME))
    write_newer(os.path.join(out, "newer.db"))
    write_older(os.path.join(out, "older.db"), windows.rstrip("\\") + "\\sounds\\")
    write_damaged(os.path.join(out, "damaged.db"))


if __name__ == "__main__":
    main()
