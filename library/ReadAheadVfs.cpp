/*
 * Registers a SQLite file system that forwards every call to the default one it replaces. Each
 * open file is a CReadAheadFile header followed by the default system's own file, inside the one
 * block of szOsFile bytes SQLite allocates. A private file control, sent by CReadAheadScope
 * through sqlite3_file_control on "main", gives the main database file a CHUNK_BYTES buffer or
 * takes it away. Read serves requests from that buffer and refills it on a miss. Write, Truncate,
 * Unlock at SQLITE_LOCK_NONE and Close empty or free it.
 */
#include "ReadAheadVfs.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Large enough that a table of 200 000 rows takes about a hundred system
// reads, small beside the items those rows become.
constexpr int CHUNK_BYTES = 256 * 1024;

// The file control that turns the read-ahead on (*arg != 0) or off; far from
// SQLite's own codes.
constexpr int READ_AHEAD_CONTROL = 0x4b524146;

// SQLite allocates szOsFile bytes per open file: this header, then the
// system file system's own file.
struct CReadAheadFile {
    // Must stay the first member: SQLite passes the address of base, and Of casts that address
    // straight to the whole header.
    sqlite3_file base;
    // Points just past the header, into the same block (set in Open); it is not allocated
    // separately.
    sqlite3_file* real;
    // Only files opened with SQLITE_OPEN_MAIN_DB accept the buffer in FileControl; journals and
    // temporary files always read directly.
    bool mainDb;
    // CHUNK_BYTES while the read-ahead is on, else null.
    unsigned char* chunk;
    // Always a multiple of CHUNK_BYTES, set by FillChunk.
    sqlite3_int64 chunkStart;
    // The bytes of the file in chunk from chunkStart; 0 when it holds nothing.
    int chunkLength;
};

// Set by Register before MakeVfs runs. The forwarding lambdas read it instead of capturing it,
// because only capture-less lambdas convert to the function pointers that sqlite3_vfs and
// sqlite3_io_methods hold.
sqlite3_vfs* systemVfs = nullptr;

CReadAheadFile& Of(sqlite3_file* file)
{
    return *reinterpret_cast<CReadAheadFile*>(file);
}

sqlite3_file* Real(sqlite3_file* file)
{
    return Of(file).real;
}

const sqlite3_io_methods& RealMethods(sqlite3_file* file)
{
    return *Real(file)->pMethods;
}

// Used both to switch the buffer off and before switching it on again, so a second "on" never
// leaks the first buffer; delete[] of null is a no-op.
void StopReadAhead(CReadAheadFile& file)
{
    delete[] file.chunk;
    file.chunk = nullptr;
    file.chunkLength = 0;
}

// Fills the chunk with the aligned part of the file around offset, up to the
// end of the file. On any failure it holds nothing and the read goes to the
// file itself, which reports the failure as it would without the buffer.
void FillChunk(CReadAheadFile& file, sqlite3_int64 offset)
{
    // Emptied first, so every early return below leaves the chunk holding nothing rather than
    // bytes from an older position.
    file.chunkLength = 0;
    sqlite3_int64 size = 0;
    if (file.real->pMethods->xFileSize(file.real, &size) != SQLITE_OK) return;
    // Example: offset 300 000 gives start 300 000 − 37 856 = 262 144; with a 400 000-byte file the
    // length is min(262 144, 137 856) = 137 856.
    const sqlite3_int64 start = offset - offset % CHUNK_BYTES;
    // A read at or past the end fills nothing and falls through to the real file, which reports
    // the short read itself.
    if (start >= size) return;
    const int length = static_cast<int>(std::min<sqlite3_int64>(CHUNK_BYTES, size - start));
    if (file.real->pMethods->xRead(file.real, file.chunk, length, start) != SQLITE_OK) return;
    file.chunkStart = start;
    file.chunkLength = length;
}

// Example: with chunkStart 262 144 and chunkLength 137 856, 4 096 bytes at 397 000 end at 401 096,
// past 400 000, so they are not held.
bool ChunkHolds(const CReadAheadFile& file, int amount, sqlite3_int64 offset)
{
    return offset >= file.chunkStart && offset + amount <= file.chunkStart + file.chunkLength;
}

int Read(sqlite3_file* handle, void* out, int amount, sqlite3_int64 offset)
{
    CReadAheadFile& file = Of(handle);
    // Requests larger than a chunk could never fit it and go straight to the file.
    if (file.chunk && amount <= CHUNK_BYTES) {
        if (!ChunkHolds(file, amount, offset)) FillChunk(file, offset);
        // Checked again after a refill, because a read crossing a chunk boundary or the end of the
        // file still misses and must use the real xRead.
        if (ChunkHolds(file, amount, offset)) {
            std::memcpy(out, file.chunk + (offset - file.chunkStart), static_cast<size_t>(amount));
            return SQLITE_OK;
        }
    }
    return RealMethods(handle).xRead(file.real, out, amount, offset);
}

int Write(sqlite3_file* handle, const void* data, int amount, sqlite3_int64 offset)
{
    // Any write may change bytes the chunk holds, so it is emptied; the buffer memory itself stays
    // allocated for the next read.
    Of(handle).chunkLength = 0;
    return RealMethods(handle).xWrite(Real(handle), data, amount, offset);
}

int Truncate(sqlite3_file* handle, sqlite3_int64 size)
{
    Of(handle).chunkLength = 0;
    return RealMethods(handle).xTruncate(Real(handle), size);
}

int Unlock(sqlite3_file* handle, int level)
{
    // Without a lock another connection may write the file.
    if (level == SQLITE_LOCK_NONE) Of(handle).chunkLength = 0;
    return RealMethods(handle).xUnlock(Real(handle), level);
}

int Close(sqlite3_file* handle)
{
    // The buffer belongs to the header, so it is freed here before the real file closes.
    StopReadAhead(Of(handle));
    return RealMethods(handle).xClose(Real(handle));
}

int FileControl(sqlite3_file* handle, int op, void* arg)
{
    // Every code but the private one goes to the system file untouched, so SQLite's own file
    // controls keep working.
    if (op != READ_AHEAD_CONTROL) return RealMethods(handle).xFileControl(Real(handle), op, arg);
    CReadAheadFile& file = Of(handle);
    StopReadAhead(file);
    // Turning on after StopReadAhead gives a fresh, empty buffer. If allocation fails, or the file
    // is not a main database, chunk stays null and reads go direct, yet the result is still
    // SQLITE_OK.
    if (*static_cast<int*>(arg) && file.mainDb) file.chunk = new (std::nothrow) unsigned char[CHUNK_BYTES];
    return SQLITE_OK;
}

// Version 3 with every member filled. Shared-memory and memory-map calls check the real methods'
// iVersion first, since an older system file lacks those members.
const sqlite3_io_methods METHODS = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    [](sqlite3_file* f, int flags) { return RealMethods(f).xSync(Real(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return RealMethods(f).xFileSize(Real(f), size); },
    [](sqlite3_file* f, int level) { return RealMethods(f).xLock(Real(f), level); },
    Unlock,
    [](sqlite3_file* f, int* out) { return RealMethods(f).xCheckReservedLock(Real(f), out); },
    FileControl,
    [](sqlite3_file* f) { return RealMethods(f).xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return RealMethods(f).xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return RealMethods(f).iVersion >= 2 ? RealMethods(f).xShmMap(Real(f), page, size, extend, out)
                                            : SQLITE_IOERR_SHMMAP;
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return RealMethods(f).iVersion >= 2 ? RealMethods(f).xShmLock(Real(f), offset, n, flags)
                                            : SQLITE_IOERR_SHMLOCK;
    },
    [](sqlite3_file* f) {
        if (RealMethods(f).iVersion >= 2) RealMethods(f).xShmBarrier(Real(f));
    },
    [](sqlite3_file* f, int deleteFlag) {
        return RealMethods(f).iVersion >= 2 ? RealMethods(f).xShmUnmap(Real(f), deleteFlag) : SQLITE_OK;
    },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        // Without a real xFetch, a null page tells SQLite to read the page with xRead instead.
        if (RealMethods(f).iVersion >= 3) return RealMethods(f).xFetch(Real(f), offset, amount, out);
        *out = nullptr;
        return SQLITE_OK;
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return RealMethods(f).iVersion >= 3 ? RealMethods(f).xUnfetch(Real(f), offset, page) : SQLITE_OK;
    },
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* handle, int flags, int* outFlags)
{
    CReadAheadFile& file = Of(handle);
    // The system file's storage begins right after the header, as the szOsFile sum in MakeVfs
    // reserves.
    file.real = reinterpret_cast<sqlite3_file*>(&file + 1);
    file.mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    file.chunk = nullptr;
    file.chunkStart = 0;
    file.chunkLength = 0;
    // The header fields are all set before this call, so Close and FileControl find a defined
    // state even if the open fails.
    int result = systemVfs->xOpen(systemVfs, name, file.real, flags, outFlags);
    // SQLite closes a file whose methods are set, even after a failed open.
    handle->pMethods = file.real->pMethods ? &METHODS : nullptr;
    return result;
}

sqlite3_vfs MakeVfs()
{
    sqlite3_vfs vfs = {};
    // Capped at 3, the highest version whose members this struct fills; a lower system version
    // keeps SQLite from calling members it lacks.
    vfs.iVersion = std::min(systemVfs->iVersion, 3);
    // The system file follows the header, aligned as the header is.
    vfs.szOsFile = static_cast<int>(sizeof(CReadAheadFile)) + systemVfs->szOsFile;
    vfs.mxPathname = systemVfs->mxPathname;
    // The name under which sqlite3_vfs_find finds this file system.
    vfs.zName = "read-ahead";
    vfs.xOpen = Open;
    vfs.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
        return systemVfs->xDelete(systemVfs, name, syncDir);
    };
    vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
        return systemVfs->xAccess(systemVfs, name, flags, out);
    };
    vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
        return systemVfs->xFullPathname(systemVfs, name, size, out);
    };
    vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return systemVfs->xDlOpen(systemVfs, name); };
    vfs.xDlError = [](sqlite3_vfs*, int size, char* out) { systemVfs->xDlError(systemVfs, size, out); };
    vfs.xDlSym = [](sqlite3_vfs*, void* library, const char* symbol) {
        return systemVfs->xDlSym(systemVfs, library, symbol);
    };
    vfs.xDlClose = [](sqlite3_vfs*, void* library) { systemVfs->xDlClose(systemVfs, library); };
    vfs.xRandomness = [](sqlite3_vfs*, int size, char* out) { return systemVfs->xRandomness(systemVfs, size, out); };
    vfs.xSleep = [](sqlite3_vfs*, int microseconds) { return systemVfs->xSleep(systemVfs, microseconds); };
    vfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return systemVfs->xCurrentTime(systemVfs, out); };
    vfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) {
        return systemVfs->xGetLastError(systemVfs, size, out);
    };
    vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
        return systemVfs->xCurrentTimeInt64(systemVfs, out);
    };
    vfs.xSetSystemCall = [](sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
        return systemVfs->xSetSystemCall(systemVfs, name, call);
    };
    vfs.xGetSystemCall = [](sqlite3_vfs*, const char* name) { return systemVfs->xGetSystemCall(systemVfs, name); };
    vfs.xNextSystemCall = [](sqlite3_vfs*, const char* name) { return systemVfs->xNextSystemCall(systemVfs, name); };
    return vfs;
}

bool Register()
{
    // Taken before registering, while the system's file system is still the default, and before
    // MakeVfs, which reads it.
    systemVfs = sqlite3_vfs_find(nullptr);
    if (!systemVfs) return false;
    // Static so the struct outlives every connection that uses it; SQLite keeps only the pointer.
    static sqlite3_vfs vfs = MakeVfs();
    // The second argument 1 makes this file system the default for connections opened afterwards.
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
}

void SetReadAhead(sqlite3* connection, int on)
{
    // The result is ignored: when the main file is not one of this file system's, the request does
    // not reach FileControl here.
    sqlite3_file_control(connection, "main", READ_AHEAD_CONTROL, &on);
}

} // namespace

bool UseReadAheadVfs()
{
    // The static is initialized once, even across threads, so Register runs at most once and later
    // calls return its first result.
    static const bool registered = Register();
    return registered;
}

CReadAheadScope::CReadAheadScope(sqlite3* connection) : connection_(connection)
{
    SetReadAhead(connection_, 1);
}

CReadAheadScope::~CReadAheadScope()
{
    // Switching off frees the buffer, so none outlives the scope.
    SetReadAhead(connection_, 0);
}
