// A thin SQLite file system over the system's default one, made the default:
// everything passes through, except that the main database file of a
// connection can read ahead for a while. A read that its buffer misses then
// fetches the aligned chunk of the file around it with one system read, and
// the following reads inside that chunk are copies. Under Wine every read of
// the file is a round trip that costs far more than the copy, so reading a
// large table page by page is several times slower than reading it in chunks;
// a mapping of the whole file is as fast but keeps every page of it in the
// working set, where the buffer is one chunk.
#pragma once

#include <sqlite3.h>

// Makes the file system the default once; later calls do nothing. False when
// SQLite refused it (the system's file system then stays the default).
bool UseReadAheadVfs();

// While it lives, reads of the connection's main database file go through the
// read-ahead buffer (when the file is one of this file system's). The buffer
// is dropped whenever the file could change under it: on every write or
// truncation, and when the connection gives up its lock on the file.
class CReadAheadScope {
public:
    explicit CReadAheadScope(sqlite3* connection);
    ~CReadAheadScope();
    CReadAheadScope(const CReadAheadScope&) = delete;
    CReadAheadScope& operator=(const CReadAheadScope&) = delete;

private:
    sqlite3* connection_;
};
