#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

// A folder of the test's own under the system's temporary folder, made
// empty at the start and removed with its contents at the end. Every write
// is checked: a file that could not be written fails the test.
class TempFolder
{
public:
    explicit TempFolder(const std::string& name)
        : m_Path(std::filesystem::temp_directory_path() / ("tarnwick_" + name + "_" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

    std::filesystem::path Write(const std::string& name, const void* pData, std::size_t size) const
    {
        const std::filesystem::path path = m_Path / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream stream(path, std::ios::binary);
        stream.write(static_cast<const char*>(pData), static_cast<std::streamsize>(size));
        stream.close();
        if (!stream)
            ADD_FAILURE() << "could not write " << path;
        return path;
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) const
    {
        return Write(name, text.data(), text.size());
    }
    std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        return Write(name, bytes.data(), bytes.size());
    }

private:
    std::filesystem::path m_Path;
};
