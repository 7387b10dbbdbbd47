#include "ZipStream.h"

namespace {

// The reader's "file name" is the stream itself.
voidpf OpenStream(voidpf, const void* stream, int)
{
    return const_cast<void*>(stream);
}

// The stream belongs to the caller.
int KeepStreamOpen(voidpf, voidpf)
{
    return 0;
}

} // namespace

unzFile unzOpen3(FILE* stream)
{
    if (!stream)
        return nullptr;
    zlib_filefunc64_def functions;
    fill_fopen64_filefunc(&functions);
    functions.zopen64_file = OpenStream;
    functions.zclose_file = KeepStreamOpen;
    return unzOpen2_64(stream, &functions);
}
