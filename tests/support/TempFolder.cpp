/*
 * Creates a uniquely named folder under the system temporary folder, writes files into it and
 * removes it with its contents on destruction. An empty path marks a failed creation, after which
 * Write and the destructor do nothing.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <system_error>
#include <vector>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick_test_XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable, NUL-terminated
    // buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
    {
        ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
        return;
    }
    m_Path = name.data();
}

TempFolder::~TempFolder()
{
    if (m_Path.empty())
        return;
    std::error_code error;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(m_Path, error);
}

std::string TempFolder::File(const std::string& name) const { return (m_Path / name).string(); }

bool TempFolder::Write(const std::string& name, std::string_view bytes) const
{
    if (m_Path.empty())
        return false;
    const std::filesystem::path path = m_Path / name;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // A failed parent-folder creation or a failed write both end up here as one test failure.
    if (error || !out)
    {
        ADD_FAILURE() << "cannot write " << path;
        return false;
    }
    return true;
}
