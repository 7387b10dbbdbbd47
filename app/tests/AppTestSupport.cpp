#include "AppTestSupport.h"

#include <fstream>
#include <iterator>

#include <windows.h>

std::string ReadFileBytes(const CString& path)
{
    std::ifstream file(path.GetString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

CString JoinLines(const std::vector<CString>& lines)
{
    zel::CError errors;
    for (const CString& line : lines) errors.AddTail(line);
    return errors.GetText();
}


namespace {

// Every application these tests make, and every program they start, takes
// the store's server from here: the discard port of this machine, where
// nothing listens and no test server is put, so no test reaches the real
// store. Tests that need adverts name their own local server.
[[maybe_unused]] const bool localStore = [] {
    ::SetEnvironmentVariableW(L"KORVID_TEST", L"1");
    ::SetEnvironmentVariableW(L"KORVID_STORE_SERVER", UNREACHABLE_STORE);
    return true;
}();

} // namespace
