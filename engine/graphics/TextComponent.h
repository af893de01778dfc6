#pragma once
#include "engine/scene/BaseComponent.h"
#include "platform/math/XMath.h"

#include <string>

class SpriteFont;

// A line of screen-space text whose box is placed by its pivot at the
// object's world x and y. The font is borrowed from the content manager.
// The text is kept as it was read (its bytes, so a file written back is the
// file read); what is measured and drawn is the text decoded as UTF-8.
class TextComponent final : public BaseComponent
{
public:
    explicit TextComponent(std::wstring fontAsset = L"", std::wstring text = L"",
                           XMFLOAT4 color = {1.0f, 1.0f, 1.0f, 1.0f}, XMFLOAT2 pivot = {0.5f, 0.5f});
    ~TextComponent() override = default;

    void Initialize(const SceneContext& sceneContext) override;
    void Draw(const SceneContext& sceneContext) override;

    // The text's box from the font metrics: the x advances added up and the
    // tallest glyph. Characters outside the font's table add nothing.
    XMFLOAT2 MeasureText() const;
    // Where the pen starts: the world position less pivot times the box.
    XMFLOAT2 GetTextPosition() const;

    // Loads the font at once (the inspector's drop).
    void SetFont(const std::wstring& fontAsset);
    SpriteFont* GetFont() const { return m_pFont; }
    const std::wstring& GetFontAsset() const { return m_FontAsset; }
    void SetFontAsset(const std::wstring& fontAsset) { m_FontAsset = fontAsset; }
    const std::wstring& GetText() const { return m_Text; }
    void SetText(const std::wstring& text);
    // The characters drawn.
    const std::wstring& GetDisplayText() const { return m_DisplayText; }
    const XMFLOAT4& GetColor() const { return m_Color; }
    void SetColor(const XMFLOAT4& color) { m_Color = color; }
    const XMFLOAT2& GetPivot() const { return m_Pivot; }
    void SetPivot(const XMFLOAT2& pivot) { m_Pivot = pivot; }

private:
    SpriteFont* m_pFont = nullptr;
    std::wstring m_FontAsset;
    std::wstring m_Text;
    std::wstring m_DisplayText;
    XMFLOAT4 m_Color;
    XMFLOAT2 m_Pivot;
};
