/*
 * Saves redrawing ImGui windows marked still: at present it finds the marked draw lists, which
 * must form one unbroken run in drawing order, draws that run into an offscreen RGB8 framebuffer
 * the size of the display, and blits each window's rectangle onto the current draw framebuffer.
 * Every frame the marked lists' rectangles, vertices, indices and commands, plus the framebuffer
 * scale, are compared with copies kept from the last offscreen drawing; when all match, the
 * offscreen drawing is skipped and the old pixels are blitted again, counting a reuse. Lists
 * before the run are drawn first and lists after it last, so the stacking order holds. BeginFrame
 * clears the marks each frame; Release frees the GL objects and the kept copies.
 */
#include "platform/imgui/StillWindowCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <epoxy/gl.h>

namespace
{
// A window edge must land on a whole pixel, within 0.001: 100.0004 passes, 100.5 fails, since a
// blit copies whole pixels only.
bool Whole(float value) { return std::abs(value - std::round(value)) < 1e-3f; }

// A size in ImGui units to framebuffer pixels, e.g. 640 at scale 1.5 gives 960.
std::int32_t Pixels(float value, float scale) { return static_cast<std::int32_t>(std::lround(value * scale)); }

bool SameCommand(const ImDrawCmd& a, const ImDrawCmd& b)
{
    // Everything in a command that changes what is drawn, apart from the vertex and index
    // contents, which SameAsKept compares byte for byte.
    return a.ClipRect.x == b.ClipRect.x && a.ClipRect.y == b.ClipRect.y && a.ClipRect.z == b.ClipRect.z &&
           a.ClipRect.w == b.ClipRect.w && a.TextureId == b.TextureId && a.VtxOffset == b.VtxOffset &&
           a.IdxOffset == b.IdxOffset && a.ElemCount == b.ElemCount && a.UserCallback == b.UserCallback &&
           a.UserCallbackData == b.UserCallbackData;
}

// The lists from first to end (not included) drawn alone.
void DrawLists(const ImDrawData& data, int first, int end, void (*drawing)(ImDrawData*))
{
    if (first >= end)
        return;
    // The copy keeps the display position, size and scale, so the back end sets up the same
    // projection; only the list range and its totals change, e.g. first 2 and end 4 draw lists 2
    // and 3.
    ImDrawData part = data;
    part.CmdLists = data.CmdLists + first;
    part.CmdListsCount = end - first;
    part.TotalVtxCount = 0;
    part.TotalIdxCount = 0;
    for (int i = first; i < end; ++i)
    {
        part.TotalVtxCount += data.CmdLists[i]->VtxBuffer.Size;
        part.TotalIdxCount += data.CmdLists[i]->IdxBuffer.Size;
    }
    drawing(&part);
}
}

void StillWindowCache::Mark(const ImDrawList* pList, float x, float y, float width, float height)
{
    // A window marked twice in a frame, by both KeepStill overloads, is kept once.
    if (!pList || std::any_of(m_Marked.begin(), m_Marked.end(), [&](const Marked& m) { return m.List == pList; }))
        return;
    m_Marked.push_back({pList, x, y, width, height});
}

void StillWindowCache::BeginFrame() { m_Marked.clear(); }

void StillWindowCache::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    // Dropping the copy makes the next frame draw afresh after re-enabling, instead of reusing
    // pixels from before the switch.
    if (!enabled)
        m_HaveCopy = false;
}

void StillWindowCache::Release()
{
    FreeTarget();
    m_Kept.clear();
    m_Marked.clear();
}

void StillWindowCache::FreeTarget()
{
    if (m_Framebuffer)
        glDeleteFramebuffers(1, &m_Framebuffer);
    if (m_Texture)
        glDeleteTextures(1, &m_Texture);
    m_Framebuffer = 0;
    m_Texture = 0;
    m_Width = 0;
    m_Height = 0;
    m_HaveCopy = false;
}

bool StillWindowCache::Target(std::int32_t width, std::int32_t height)
{
    // The target is kept while the display size holds; a new size frees it, which also drops the
    // copy.
    if (m_Framebuffer && width == m_Width && height == m_Height)
        return true;
    FreeTarget();
    glCreateTextures(GL_TEXTURE_2D, 1, &m_Texture);
    glTextureStorage2D(m_Texture, 1, GL_RGB8, width, height);
    glCreateFramebuffers(1, &m_Framebuffer);
    glNamedFramebufferTexture(m_Framebuffer, GL_COLOR_ATTACHMENT0, m_Texture, 0);
    // On an incomplete framebuffer everything is freed again, and Draw falls back to drawing the
    // whole frame normally.
    if (glCheckNamedFramebufferStatus(m_Framebuffer, GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        FreeTarget();
        return false;
    }
    m_Width = width;
    m_Height = height;
    return true;
}

bool StillWindowCache::SameAsKept(const std::vector<Marked>& still) const
{
    // The same lists in the same order, with the same rectangles and identical buffers, draw the
    // same pixels at the same scale, which Draw checks beside this.
    if (still.size() != m_Kept.size())
        return false;
    for (std::size_t i = 0; i < still.size(); ++i)
    {
        const Marked& now = still[i];
        const Kept& kept = m_Kept[i];
        const ImDrawList& list = *now.List;
        if (now.List != kept.Place.List || now.X != kept.Place.X || now.Y != kept.Place.Y ||
            now.Width != kept.Place.Width || now.Height != kept.Place.Height ||
            static_cast<std::size_t>(list.VtxBuffer.Size) != kept.Vertices.size() ||
            static_cast<std::size_t>(list.IdxBuffer.Size) != kept.Indices.size() ||
            static_cast<std::size_t>(list.CmdBuffer.Size) != kept.Commands.size())
            return false;
        if (!kept.Vertices.empty() &&
            std::memcmp(list.VtxBuffer.Data, kept.Vertices.data(), kept.Vertices.size() * sizeof(ImDrawVert)) != 0)
            return false;
        if (!kept.Indices.empty() &&
            std::memcmp(list.IdxBuffer.Data, kept.Indices.data(), kept.Indices.size() * sizeof(ImDrawIdx)) != 0)
            return false;
        for (std::size_t c = 0; c < kept.Commands.size(); ++c)
            if (!SameCommand(list.CmdBuffer[static_cast<int>(c)], kept.Commands[c]))
                return false;
    }
    return true;
}

void StillWindowCache::Keep(const std::vector<Marked>& still)
{
    // Resizing keeps the inner vectors, so assign can reuse their storage from frame to frame.
    m_Kept.resize(still.size());
    for (std::size_t i = 0; i < still.size(); ++i)
    {
        const ImDrawList& list = *still[i].List;
        Kept& kept = m_Kept[i];
        kept.Place = still[i];
        kept.Vertices.assign(list.VtxBuffer.begin(), list.VtxBuffer.end());
        kept.Indices.assign(list.IdxBuffer.begin(), list.IdxBuffer.end());
        kept.Commands.assign(list.CmdBuffer.begin(), list.CmdBuffer.end());
    }
}

void StillWindowCache::Draw(ImDrawData& data, void (*drawing)(ImDrawData*))
{
    const int count = data.CmdListsCount;
    const ImVec2 scale = data.FramebufferScale;
    // E.g. a 1280 x 720 display at scale 2 gives a 2560 x 1440 target.
    const std::int32_t width = Pixels(data.DisplaySize.x, scale.x);
    const std::int32_t height = Pixels(data.DisplaySize.y, scale.y);
    // The still lists in the drawing order: one run of them, whole pixels,
    // drawn by plain commands.
    std::vector<Marked> still;
    int first = -1, last = -1;
    bool copyable = m_Enabled && !m_Marked.empty() && width > 0 && height > 0;
    for (int i = 0; copyable && i < count; ++i)
    {
        const ImDrawList* pList = data.CmdLists[i];
        const auto found =
            std::find_if(m_Marked.begin(), m_Marked.end(), [&](const Marked& m) { return m.List == pList; });
        if (found == m_Marked.end())
            continue;
        // A gap in the run stops copying: with lists 1 and 3 marked and 2 not, list 2 must be
        // drawn between them, which one blit of the run cannot do.
        if (first >= 0 && last != i - 1)
            copyable = false;
        if (first < 0)
            first = i;
        last = i;
        const Marked& m = *found;
        const float x = m.X * scale.x, y = m.Y * scale.y, w = m.Width * scale.x, h = m.Height * scale.y;
        if (!Whole(x) || !Whole(y) || !Whole(w) || !Whole(h) || w <= 0.0f || h <= 0.0f)
            copyable = false;
        // A user callback may draw anything or change GL state, which comparing buffers cannot
        // catch.
        for (const ImDrawCmd& command : pList->CmdBuffer)
            if (command.UserCallback)
                copyable = false;
        still.push_back(m);
    }
    if (!copyable || still.empty() || !Target(width, height))
    {
        // Any case the copy cannot handle draws the whole frame as it is.
        drawing(&data);
        return;
    }
    GLint target = 0;
    // The back end's current target, restored after drawing offscreen and used as the blit
    // destination.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // What lies behind the still windows, then they, then what is over them.
    DrawLists(data, 0, first, drawing);
    if (m_HaveCopy && m_Scale.x == scale.x && m_Scale.y == scale.y && SameAsKept(still))
        ++m_Reuses;
    else
    {
        // The target is the display's size, so the run draws offscreen at the same pixel positions
        // it has on screen.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Framebuffer);
        DrawLists(data, first, last + 1, drawing);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        Keep(still);
        m_Scale = scale;
        m_HaveCopy = true;
    }
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // The scissor test also clips blits, and the back end may leave it on with its last clip
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    for (const Marked& m : still)
    {
        // The part within the framebuffer (a window may reach past its
        // edge); GL's rows count from the bottom.
        const std::int32_t x0 = std::clamp(Pixels(m.X, scale.x), 0, width);
        const std::int32_t x1 = std::clamp(Pixels(m.X + m.Width, scale.x), 0, width);
        // Rows are flipped for GL: height 720 with Y 100 and Height 200 gives y0 420 and y1 620.
        const std::int32_t y0 = height - std::clamp(Pixels(m.Y + m.Height, scale.y), 0, height);
        const std::int32_t y1 = height - std::clamp(Pixels(m.Y, scale.y), 0, height);
        if (x0 >= x1 || y0 >= y1)
            continue;
        glBlitNamedFramebuffer(m_Framebuffer, static_cast<GLuint>(target), x0, y0, x1, y1, x0, y0, x1, y1,
                               GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    // The windows drawn after the run go over the blitted pixels.
    DrawLists(data, last + 1, count, drawing);
}
