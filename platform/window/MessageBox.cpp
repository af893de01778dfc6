#include "platform/window/MessageBox.h"

#include "platform/strings/WideString.h"

#include <SDL.h>

void ShowMessageBox(const std::wstring& text, const std::wstring& caption)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, ToUtf8(caption).c_str(), ToUtf8(text).c_str(), nullptr);
}
