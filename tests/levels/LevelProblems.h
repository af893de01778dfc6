#pragma once
// What a shipped level must never log while it loads and plays: errors,
// types no registry knows, effect variables its materials cannot find, and
// warnings of any other kind (a missing spawn point, clip or file).
#include <string>
#include <vector>

namespace levels
{
inline std::vector<std::wstring> Problems(const std::vector<std::wstring>& lines)
{
    std::vector<std::wstring> problems;
    for (const std::wstring& line : lines)
        if (line.find(L"[ERROR]") != std::wstring::npos || line.find(L"[WARNING]") != std::wstring::npos ||
            line.find(L"not serializeable!") != std::wstring::npos ||
            line.find(L"variable not found!") != std::wstring::npos)
            problems.push_back(line);
    return problems;
}

inline std::string Narrow(const std::vector<std::wstring>& lines)
{
    std::string text;
    for (const std::wstring& line : lines)
        for (wchar_t c : line)
            text += static_cast<char>(c < 128 ? c : '?');
    return text;
}
}
