/*
 * Keeps a text string together with its UTF-8-decoded form, measures the decoded form with the
 * font's metrics, and queues it each draw with the shared TextRenderer. The text is placed so that
 * its pivot sits on the object's world x and y. The font comes from the content manager, loaded at
 * Initialize or by SetFont.
 */
#include "engine/graphics/TextComponent.h"

#include "engine/content/ContentManager.h"
#include "engine/content/SpriteFont.h"
#include "engine/graphics/TextRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "platform/strings/WideString.h"

#include <algorithm>

TextComponent::TextComponent(std::wstring fontAsset, std::wstring text, XMFLOAT4 color, XMFLOAT2 pivot)
    : m_FontAsset(std::move(fontAsset)),
      m_Text(std::move(text)),
      m_DisplayText(DecodeUtf8Bytes(m_Text)),
      m_Color(color),
      m_Pivot(pivot)
{
}

void TextComponent::SetText(const std::wstring& text)
{
    // Counters set their text every frame, mostly to what it was.
    if (text == m_Text)
        return;
    m_Text = text;
    // The decoded copy is rebuilt only here and in the constructor, so it always matches the
    // current raw text.
    m_DisplayText = DecodeUtf8Bytes(m_Text);
}

void TextComponent::Initialize(const SceneContext&)
{
    // An empty asset name leaves the font null, so Draw queues nothing; SetFontAsset only stores a
    // name, which takes effect here.
    if (!m_FontAsset.empty())
        m_pFont = ContentManager::Load<SpriteFont>(m_FontAsset);
}

void TextComponent::SetFont(const std::wstring& fontAsset)
{
    m_FontAsset = fontAsset;
    m_pFont = ContentManager::Load<SpriteFont>(m_FontAsset);
}

XMFLOAT2 TextComponent::MeasureText() const
{
    if (!m_pFont)
        return {};
    int width = 0;
    int height = 0;
    // Invalid metrics are all zero, so unknown characters add nothing.
    for (const wchar_t character : m_DisplayText)
    {
        const FontMetric& metric = m_pFont->GetMetric(character);
        width += metric.AdvanceX;
        height = std::max(height, static_cast<int>(metric.Height));
    }
    // Example: advances 5 and 3 with heights 10 and 8 give a box of 8 by 10.
    return {static_cast<float>(width), static_cast<float>(height)};
}

XMFLOAT2 TextComponent::GetTextPosition() const
{
    const XMFLOAT2 size = MeasureText();
    XMFLOAT2 position;
    if (const TransformComponent* pTransform = m_pGameObject ? m_pGameObject->GetTransform() : nullptr)
        position = {pTransform->GetWorldPosition().x, pTransform->GetWorldPosition().y};
    // Example: at x 100 with pivot x 0.5 and a width of 8, the pen starts at 96.
    return {position.x - m_Pivot.x * size.x, position.y - m_Pivot.y * size.y};
}

void TextComponent::Draw(const SceneContext&)
{
    // A font without a name never shows its texts.
    if (!m_pFont || m_pFont->GetFontName().empty())
        return;
    TextRenderer::GetInstance()->DrawText(m_pFont, m_DisplayText, GetTextPosition(), m_Color);
}
