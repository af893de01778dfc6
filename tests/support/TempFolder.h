#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A folder of the test's own under the system's temporary folder, made
// afresh with a unique name and removed with everything in it when the
// object goes. Tests write only here, never under the source or build tree.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // One folder for files a whole test program shares, removed when it ends.
    static const TempFolder& OfProgram()
    {
        static const TempFolder folder;
        return folder;
    }

    const std::filesystem::path& Path() const { return m_Path; }
    // The path of a file in the folder, as text.
    std::string File(const std::string& name) const;
    // Writes the bytes to the file (folders on the way are made); false,
    // with a test failure that names the file, when anything of it fails.
    // Callers check it: ASSERT_TRUE(folder.Write(...)).
    bool Write(const std::string& name, std::string_view bytes) const;
    bool Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        return Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

private:
    std::filesystem::path m_Path;
};
