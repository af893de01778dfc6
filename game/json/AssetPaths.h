#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// Checks on asset paths named in data. A path passes when it ends,
// case-sensitively, in one of the extensions (strictly shorter than the path)
// and, unless extensionOnly, names an existing entry that is no directory.
// Nothing is reported: the caller decides what a false result means.
bool IsValidFile(std::wstring_view path, std::initializer_list<std::wstring_view> extensions, bool extensionOnly);
// Why IsValidFile(path, extensions, false) fails, for a message ("not
// found", "names a folder", ...); empty when it holds.
std::wstring ValidFileProblem(std::wstring_view path, std::initializer_list<std::wstring_view> extensions);
// Why the path leads to no entry though one may be there (a loop of
// symbolic links, no permission to a folder on the way, a name too long),
// for a message that must not say "not found"; empty otherwise.
std::wstring UnreachableProblem(std::wstring_view path);

bool IsModelFile(std::wstring_view path);                    // ".twm"
bool IsTextureFile(std::wstring_view path);                  // ".png", ".jpg", ".dds"
std::wstring TextureFileProblem(std::wstring_view path);     // why IsTextureFile fails
bool IsJsonFile(std::wstring_view path, bool extensionOnly); // ".json"
bool IsSpriteFile(std::wstring_view path);                   // ".png", ".jpg"
bool IsFontFile(std::wstring_view path);                     // ".fnt"
bool IsPhysicsMeshFile(std::wstring_view path);              // ".twpt"
