#pragma once
#include <cstdint>
#include <imgui.h>
#include <vector>

// Draws ImGui's draw data where some windows are still: opaque over the
// whole of their rectangle whatever lies under them (a host's panels) and
// behind every other window but those drawn before them. While what such
// windows draw is the same as at their last drawing, their pixels are
// copied from then instead of shaded again, which a software rasteriser
// would otherwise do every frame for the same picture. A frame whose still
// windows lie among others in the drawing order, or whose rectangles are
// not whole pixels, is drawn as it comes.
class StillWindowCache
{
public:
    StillWindowCache() = default;
    StillWindowCache(const StillWindowCache&) = delete;
    StillWindowCache& operator=(const StillWindowCache&) = delete;
    ~StillWindowCache() = default;

    // The window drawn into list covers x, y, width, height (display
    // coordinates) this frame.
    void Mark(const ImDrawList* pList, float x, float y, float width, float height);
    // The next frame's windows are marked afresh.
    void BeginFrame();
    // Draws data onto the bound draw framebuffer; drawing is the ImGui back
    // end's draw of a draw data.
    void Draw(ImDrawData& data, void (*drawing)(ImDrawData*));
    // Frees the GL objects (the context current) and forgets the copy.
    void Release();
    // Off: every frame is drawn as it comes (and the copy is forgotten).
    void SetEnabled(bool enabled);
    // Frames whose still windows were copied rather than drawn, so far.
    std::uint64_t GetReuses() const { return m_Reuses; }

private:
    struct Marked
    {
        const ImDrawList* List = nullptr;
        float X = 0.0f, Y = 0.0f, Width = 0.0f, Height = 0.0f; // display coordinates
    };
    // What a still window drew when it was last drawn.
    struct Kept
    {
        Marked Place;
        std::vector<ImDrawVert> Vertices;
        std::vector<ImDrawIdx> Indices;
        std::vector<ImDrawCmd> Commands;
    };

    bool SameAsKept(const std::vector<Marked>& still) const;
    void Keep(const std::vector<Marked>& still);
    // The copy's framebuffer, of this size.
    bool Target(std::int32_t width, std::int32_t height);
    void FreeTarget();

    std::vector<Marked> m_Marked;
    std::vector<Kept> m_Kept;
    bool m_HaveCopy = false;
    bool m_Enabled = true;
    ImVec2 m_Scale{1.0f, 1.0f};
    std::uint32_t m_Framebuffer = 0, m_Texture = 0;
    std::int32_t m_Width = 0, m_Height = 0;
    std::uint64_t m_Reuses = 0;
};
