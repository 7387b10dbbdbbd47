// The zip reader over a stdio stream that is already open.
#pragma once

#include <cstdio>
#include <minizip/unzip.h>

// A handle at the archive's first entry, or null when the stream is null or
// holds no archive. Closing the handle, or failing, leaves the stream open.
unzFile unzOpen3(FILE* stream);
