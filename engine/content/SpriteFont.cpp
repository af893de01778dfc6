/*
 * Looks up a character's metric, with a shared zero fallback.
 */
#include "engine/content/SpriteFont.h"

const FontMetric& SpriteFont::GetMetric(wchar_t character) const
{
    static const FontMetric none{};
    return IsInTable(character) ? m_CharTable[static_cast<std::uint32_t>(character)] : none;
}
