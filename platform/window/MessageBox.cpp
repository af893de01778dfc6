#include "platform/window/MessageBox.h"

#include "platform/strings/WideString.h"

#include <SDL.h>

void ShowMessageBox(const std::wstring& text, const std::wstring& caption)
{
    // Names and paths in a message are bytes, mostly UTF-8: shown as their characters.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, ToUtf8(caption).c_str(), ToUtf8(DecodeUtf8Bytes(text)).c_str(),
                             nullptr);
}
