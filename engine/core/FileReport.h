#pragma once
#include "engine/core/LogCollector.h"

#include <string>
#include <string_view>

// What is logged while one data file is read, reported once. However many
// components name a file that fails, its messages are logged once, as one
// message (an ERROR box when any of them is an ERROR), and the file counts as
// failed until the next load, which tries it again: a file mended meanwhile
// loads then. A later load where the same file fails the same way, the file
// unchanged (the game's second read of its first level, a reload), logs one
// warning line instead of a second box. The kind tells apart the ways a file
// is read (a texture, a prefab).
class FileReport final
{
public:
    FileReport(std::string_view kind, std::wstring_view path);
    // Unless Succeeded ran, the read failed: its messages are logged as one,
    // the first time in this load, and dropped after that.
    ~FileReport();
    FileReport(const FileReport&) = delete;
    FileReport& operator=(const FileReport&) = delete;

    // The file was read: what was logged (warnings about its content) is
    // logged as it came.
    void Succeeded();

    // True when the file, read as kind, failed since the load began: a
    // caller answers with its failure at once, without reading it again.
    static bool HasFailed(std::string_view kind, std::wstring_view path);
    // A level load begins: every file may be read again (and is reported
    // again if it fails otherwise than before).
    static void BeginLoad();
    // Everything loaded is released: every file may be read and reported
    // again.
    static void Forget();

private:
    LogCollector m_Collector;
    std::string m_Kind;
    std::wstring m_Path;
    std::wstring m_Key;
    bool m_Succeeded = false;
};
