#pragma once
#include <string>

// A modal message box with one OK button; returns when the user closes it.
void ShowMessageBox(const std::wstring& text, const std::wstring& caption);
