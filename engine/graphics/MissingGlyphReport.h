#pragma once
#include <cstddef>
#include <set>
#include <string>
#include <tuple>

class SpriteFont;

// Says which characters of a text its font cannot show, once per font, text
// and character: a text drawn every frame would otherwise repeat its warning
// every frame, without end. A bounded number of them is remembered; past
// that one more line says that others go unreported.
class MissingGlyphReport final
{
public:
    static constexpr std::size_t MaxRemembered = 1024;

    // Logs the warning unless it was logged for this font, text and character.
    void Report(const SpriteFont& font, const std::wstring& text, wchar_t character);

private:
    std::set<std::tuple<const SpriteFont*, wchar_t, std::wstring>> m_Reported;
    bool m_IsFull = false;
};
