#pragma once
// A member of a level's post chain that reads back the image it is handed
// and passes it on unchanged. With the lowest render index it sees the frame
// as the scene, the sprites and the text drew it; with the highest, the
// picture after every effect. The scene deletes its effects at every level
// change, so what was read is kept in a picture the test owns.
#include "engine/core/AppSettings.h"
#include "engine/graphics/IPostProcessingMaterial.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/scene/SceneContext.h"
#include "platform/gpu/GpuReadBack.h"

#include <cstdint>
#include <vector>

struct CapturedPicture
{
    bool wanted = false;
    bool taken = false;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // RGBA, rows from the top

    void Want()
    {
        wanted = true;
        taken = false;
    }
    // Red, green and blue of (x, y); -1 each outside the picture.
    void Rgb(int x, int y, int rgb[3]) const
    {
        const bool inside = x >= 0 && y >= 0 && x < width && y < height;
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
        for (int c = 0; c < 3; ++c)
            rgb[c] = inside && i + 3 < pixels.size() ? pixels[i + c] : -1;
    }
};

class FrameCapture final : public IPostProcessingMaterial
{
public:
    FrameCapture(int renderIndex, CapturedPicture& picture) : m_Picture(picture) { m_RenderIndex = renderIndex; }
    void Initialize(const SceneContext&) override {}
    RenderTarget* GetRenderTarget() const override { return nullptr; }
    Scale GetScale() const override { return {}; }
    void Draw(const SceneContext& context, RenderTarget* pPrevious) override
    {
        if (!m_Picture.wanted || !pPrevious)
            return;
        m_Picture.wanted = false;
        m_Picture.pixels.clear();
        m_Picture.width = AppSettings::Width;
        m_Picture.height = AppSettings::Height;
        m_Picture.taken =
            GpuReadTexture(context.pDeviceContext, pPrevious->GetColorTexture(), 0, 0, m_Picture.pixels) >= 0 &&
            m_Picture.pixels.size() >= static_cast<std::size_t>(m_Picture.width) * m_Picture.height * 4;
    }

private:
    CapturedPicture& m_Picture;
};
