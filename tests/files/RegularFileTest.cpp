/*
 * Checks the RegularFile helpers against real files in a temporary folder: Read fills a string or
 * byte vector, Check gives only the size, and Open hands back a descriptor. Each takes a byte
 * limit and returns a Status. The first test shows the limit is inclusive and that outputs are
 * emptied or reset when a helper refuses. The second feeds paths that are not regular files or do
 * not resolve, and expects all three helpers to refuse each one with the same status and text.
 */
#include "platform/files/RegularFile.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
using Status = RegularFile::Status;

TEST(RegularFile, ReadsWholeFilesUpToTheLimit)
{
    const TempFolder folder;
    // 10000 bytes are read with limits of 10000 and 9999, so the limit is inclusive: a file
    // exactly at it is Ok, and one byte over is TooLarge.
    const std::string bytes(10000, 'x');
    ASSERT_TRUE(folder.Write("a.txt", bytes));
    ASSERT_TRUE(folder.Write("empty.txt", ""));
    // Seeded with text so the checks below show that Read replaces the output rather than
    // appending to it, and empties it when it refuses.
    std::string read = "left over";
    EXPECT_EQ(RegularFile::Read(folder.File("a.txt"), 10000, read), Status::Ok);
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(RegularFile::Read(folder.File("a.txt"), 9999, read), Status::TooLarge);
    EXPECT_TRUE(read.empty());
    // A zero limit still accepts an empty file, since 0 bytes does not exceed 0.
    EXPECT_EQ(RegularFile::Read(folder.File("empty.txt"), 0, read), Status::Ok);
    EXPECT_TRUE(read.empty());
    std::size_t size = 0;
    EXPECT_EQ(RegularFile::Check(folder.File("a.txt"), 10000, &size), Status::Ok);
    EXPECT_EQ(size, 10000u);
    EXPECT_EQ(RegularFile::Check(folder.File("a.txt"), 10, &size), Status::TooLarge);
    std::vector<std::uint8_t> binary;
    EXPECT_EQ(RegularFile::Read(folder.File("a.txt"), 10000, binary), Status::Ok);
    EXPECT_EQ(std::string(binary.begin(), binary.end()), bytes);
    int fd = -1;
    size = 0;
    // The size out-parameter is optional: it is passed here and left out on the refusing call at
    // the end.
    ASSERT_EQ(RegularFile::Open(folder.File("a.txt"), 10000, fd, &size), Status::Ok);
    EXPECT_EQ(size, 10000u);
    char first = 0;
    // The descriptor reads from the file's start, and the test closes it itself, so the caller
    // owns what Open returns.
    EXPECT_EQ(::read(fd, &first, 1), 1);
    EXPECT_EQ(first, 'x');
    EXPECT_EQ(::close(fd), 0);
    // fd still holds the closed descriptor's number, so expecting -1 shows that Open writes -1
    // when it refuses.
    EXPECT_EQ(RegularFile::Open(folder.File("a.txt"), 9999, fd), Status::TooLarge);
    EXPECT_EQ(fd, -1);
}

// Each of these once hung the game in open() or read until memory ran out.
TEST(RegularFile, RefusesWhatIsNotARegularFileWithoutBlocking)
{
    const TempFolder folder;
    const std::string fifo = folder.File("pipe.json");
    // A FIFO with no writer: a plain blocking open for reading would wait for a writer, so the
    // helpers have to refuse it without opening it that way.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::error_code error;
    // A link to /dev/zero, a character device that never ends, under an ordinary file extension,
    // so the refusal cannot rest on the name.
    std::filesystem::create_symlink("/dev/zero", folder.Path() / "zero.dds", error);
    ASSERT_FALSE(error) << error.message();
    // The relative target does not exist in the folder, so the link dangles and resolves to
    // NotFound rather than being treated as a link.
    std::filesystem::create_symlink("missing.fx", folder.Path() / "dangling.fx", error);
    ASSERT_FALSE(error) << error.message();

    const struct
    {
        std::string path;
        Status status;
        const char* text;
    } cases[] = {
        {fifo, Status::NotRegular, "not a regular file (a FIFO)"},
        {folder.File("zero.dds"), Status::NotRegular, "not a regular file (a character device)"},
        {"/dev/urandom", Status::NotRegular, "not a regular file (a character device)"},
        {folder.Path().string(), Status::NotRegular, "not a regular file (a folder)"},
        {folder.File("dangling.fx"), Status::NotFound, "not found"},
        {folder.File("no/such/file.json"), Status::NotFound, "not found"},
    };
    // Every case goes through all three helpers with the text limit, and each must give the same
    // status, leave the string empty and set fd to -1.
    for (const auto& c : cases)
    {
        std::string read;
        EXPECT_EQ(RegularFile::Read(c.path, RegularFile::TextLimit, read), c.status) << c.path;
        EXPECT_TRUE(read.empty()) << c.path;
        EXPECT_EQ(RegularFile::Check(c.path, RegularFile::TextLimit), c.status) << c.path;
        // Starts at 0, not -1, so the check below proves that Open wrote -1 itself.
        int fd = 0;
        EXPECT_EQ(RegularFile::Open(c.path, RegularFile::TextLimit, fd), c.status) << c.path;
        EXPECT_EQ(fd, -1) << c.path;
        // The path is passed, yet the expected text holds none, so for these statuses the returned
        // words do not include the path.
        EXPECT_EQ(RegularFile::StatusText(c.status, c.path), c.text) << c.path;
    }
}
} // namespace
