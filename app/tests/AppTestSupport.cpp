#include "AppTestSupport.h"

#include <fstream>
#include <iterator>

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

