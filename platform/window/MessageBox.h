#pragma once
#include <string>

// A modal message box with one OK button; returns when the user closes it,
// or at once when SIGTERM or SIGINT comes meanwhile. After such a signal no
// box is shown any more, and the signal goes on to its handler when the box
// is gone.
void ShowMessageBox(const std::wstring& text, const std::wstring& caption);
