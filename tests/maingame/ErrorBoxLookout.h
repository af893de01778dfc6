#pragma once

struct _XDisplay;

// Looks for an error box (a window titled "ERROR", the caption of every one)
// on the display DISPLAY names. Kept apart from the tests, whose names the
// X headers' macros would clash with.
class ErrorBoxLookout
{
public:
    ErrorBoxLookout();
    ~ErrorBoxLookout();
    ErrorBoxLookout(const ErrorBoxLookout&) = delete;
    ErrorBoxLookout& operator=(const ErrorBoxLookout&) = delete;

    bool IsConnected() const { return m_pDisplay != nullptr; }
    bool IsBoxShown() const;

private:
    _XDisplay* m_pDisplay = nullptr;
};
