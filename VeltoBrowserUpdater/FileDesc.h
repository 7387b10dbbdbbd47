// Owns one POSIX file descriptor (-1 for none) and closes it once.
#pragma once

#include <unistd.h>

namespace zel {

class FileDesc {
public:
    explicit FileDesc(int fd) : fd_(fd) {}
    ~FileDesc()
    {
        if (fd_ != -1)
            close(fd_);
        fd_ = -1;
    }
    FileDesc(const FileDesc&) = delete;
    FileDesc& operator=(const FileDesc&) = delete;

    int Get() const { return fd_; }
    // Hands the descriptor to a new owner (a stdio stream opened over it),
    // so that it is closed by that owner alone.
    int Release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

} // namespace zel
