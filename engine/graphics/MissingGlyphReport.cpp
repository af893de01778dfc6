/*
 * Logs each unsupported character once per font, text and character, remembering up to
 * MaxRemembered of them.
 */
#include "engine/graphics/MissingGlyphReport.h"

#include "engine/content/SpriteFont.h"
#include "engine/core/Logger.h"

#include <cwchar>

void MissingGlyphReport::Report(const SpriteFont& font, const std::wstring& text, wchar_t character)
{
    if (m_IsFull)
        return;
    // The size check comes before the lookup, so once 1024 are remembered even a repeat ends
    // reporting. The notice is logged only once, because m_IsFull then returns from every call.
    if (m_Reported.size() >= MaxRemembered)
    {
        m_IsFull = true;
        Logger::LogWarning(L"TextRenderer::CreateTextVertices > More characters their fonts cannot show: they are no "
                           L"longer reported");
        return;
    }
    if (!m_Reported.emplace(&font, character, text).second)
        return;
    Logger::LogFormat(LogLevel::Warning,
                      L"TextRenderer::CreateTextVertices > Char not supported for current font.\nCHARACTER: %lc "
                      L"(%i)\nFONT: %ls\nTEXT: %ls",
                      static_cast<wint_t>(character), static_cast<int>(character), font.GetFontName().c_str(),
                      text.c_str());
}
