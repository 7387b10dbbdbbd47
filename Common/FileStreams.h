// The standard file streams under the names the Mac programs use; each opens
// a path in the file-system representation and closes it when destroyed.
#pragma once

#include <fstream>

class ifstream_ex : public std::ifstream {
public:
    ifstream_ex(const char* path, std::ios::openmode mode) : std::ifstream(path, mode) {}
};

class ofstream_ex : public std::ofstream {
public:
    ofstream_ex(const char* path, std::ios::openmode mode) : std::ofstream(path, mode) {}
};
