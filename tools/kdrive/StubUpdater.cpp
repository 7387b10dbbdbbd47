// A stand-in for the separate updater program, for tests: it records the
// arguments it was started with in "updater-args.txt" beside itself (UTF-8,
// one line) and ends.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    std::wstring arguments;
    for (int i = 1; i < argc; ++i) arguments += (i > 1 ? L" " : L"") + std::wstring(argv[i]);

    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring file(path);
    file = file.substr(0, file.find_last_of(L"\\/") + 1) + L"updater-args.txt";

    const int bytes = WideCharToMultiByte(CP_UTF8, 0, arguments.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(bytes > 0 ? bytes - 1 : 0), '\0');
    if (!text.empty()) WideCharToMultiByte(CP_UTF8, 0, arguments.c_str(), -1, &text[0], bytes, nullptr, nullptr);
    FILE* out = _wfopen(file.c_str(), L"wb");
    if (!out) return 1;
    std::fprintf(out, "%s\n", text.c_str());
    return std::fclose(out) == 0 ? 0 : 1;
}
