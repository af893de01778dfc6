#pragma once
// A temporary folder of the test's own, removed with the object; files are
// written into it and every write is checked.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

class TestFolder
{
public:
    explicit TestFolder(const std::string& name)
        : m_Path(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_Path);
    }
    ~TestFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path Write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = m_Path / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        EXPECT_TRUE(out.good()) << "writing " << path;
        return path;
    }

private:
    std::filesystem::path m_Path;
};
