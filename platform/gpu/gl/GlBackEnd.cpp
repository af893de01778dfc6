/*
 * Implements the GPU layer's back end over OpenGL 4.5 direct state access, with SDL for windows
 * and the context. Initialize makes a hidden window and the single context every call uses;
 * AttachWindow moves that context to a swap chain's window, and DetachWindow returns it to the
 * hidden one. Buffers and textures map to GL buffer and texture names, target views and present
 * sources to framebuffers, and input layouts to vertex arrays. m_Pipeline is told whenever a
 * texture, sampler or view goes. m_WindowLayoutBuffers tracks present buffers still in unsized
 * storage until MakeStorageFixed gives them RGBA8.
 */
#include "platform/gpu/gl/GlBackEnd.h"

#include "platform/gpu/GpuPresentOverlay.h"
#include "platform/gpu/gl/GlDriverPreload.h"
#include "platform/gpu/gl/GlFormat.h"
#include "platform/gpu/gl/GlStateMaps.h"
#include "platform/window/PictureFit.h"
#include "platform/window/Window.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Debug callback: drops notification-severity messages, prints the rest to stderr, and labels a
// message as an error only for GL_DEBUG_TYPE_ERROR.
void GLAPIENTRY DebugMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei, const GLchar* message, const void*)
{
    if (severity != GL_DEBUG_SEVERITY_NOTIFICATION)
        std::fprintf(stderr, "GL %s: %s\n", type == GL_DEBUG_TYPE_ERROR ? "error" : "note", message);
}

// Empties GL's error queue so a later glGetError reports only the calls that follow; glGetError
// returns one flag per call, hence the loop.
void ClearGLErrors()
{
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

// Depth storage formats, with or without stencil; shader views of these keep the texture's own
// format in place of the view format.
bool IsDepthInternalFormat(GLenum internalFormat)
{
    return internalFormat == GL_DEPTH_COMPONENT32F || internalFormat == GL_DEPTH_COMPONENT16 ||
           internalFormat == GL_DEPTH24_STENCIL8 || internalFormat == GL_DEPTH32F_STENCIL8;
}

// The internal format this texture's storage was made with, computed the same way CreateTexture
// computes it.
GLenum InternalFormatOf(const GpuTexture2D& texture)
{
    return GlTextureFormat(texture.Desc().Format, texture.Desc().BindFlags).InternalFormat;
}
}

// The static makes the two mallopt calls run only once per process.
void GlBackEnd::KeepFrameMemory()
{
#if defined(__GLIBC__)
    // A software rasteriser (llvmpipe) copies each draw's state into memory
    // it frees at the end of the frame and allocates again in the next one.
    // With the allocator's default, self-adjusting limits the freed memory
    // either stays (fast) or goes back to the system at every frame, and
    // then each draw's copy faults its pages in anew: about ten times the
    // frame time for 1,000 draws, depending on what the process happened to
    // allocate before. Fixed at the highest values the allocator would
    // reach by itself, the memory stays and the frame time is the same from
    // run to run.
    static const bool kept =
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1 && mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024) == 1;
    (void)kept;
#endif
}

// Order matters: the video subsystem comes first, then the GL attributes, which must be set before
// the window and context are created. Anything already made when a later step fails is undone by
// the destructor.
HRESULT GlBackEnd::Initialize(GpuFeatureLevel& level)
{
    KeepFrameMemory();
    GlDriverPreload::Wait();
    if (!VideoAcquire())
        return DXGI_ERROR_UNSUPPORTED;
    m_VideoInitialized = true;
    VideoSetGLAttributes();
    // A 16x16 hidden window gives the context something to be current on before any swap chain
    // attaches and after one detaches.
    SDL_Window* pWindow = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!pWindow)
    {
        VideoNoteFailure(std::string("No OpenGL window could be created: ") + SDL_GetError());
        return DXGI_ERROR_UNSUPPORTED;
    }
    m_pHiddenWindow = pWindow;
    m_pCurrentWindow = pWindow;
    SDL_GLContext context = SDL_GL_CreateContext(pWindow);
    if (!context)
    {
        VideoNoteFailure(std::string("No OpenGL 4.5 core context could be created: ") + SDL_GetError());
        return DXGI_ERROR_UNSUPPORTED;
    }
    m_pGLContext = context;
    SDL_GL_MakeCurrent(pWindow, context);
    SDL_GL_SetSwapInterval(0);

    // epoxy reports the version times ten, so 4.5 is 45. A 4.3 context (43) gets level 11_0
    // written and is still refused below.
    const int version = epoxy_gl_version();
    if (version < 45)
        VideoNoteFailure("OpenGL 4.5 is needed; the context offers " + std::to_string(version / 10) + "." +
                         std::to_string(version % 10));
    if (version < 33)
        return DXGI_ERROR_UNSUPPORTED;
    if (version >= 43)
        level = GpuFeatureLevel::Level_11_0;
    else if (version >= 40)
        level = GpuFeatureLevel::Level_10_1;
    else
        level = GpuFeatureLevel::Level_10_0;
    if (version < 45)
        return DXGI_ERROR_UNSUPPORTED; // the back end is written against 4.5 DSA

    // TARNWICK_GL_DEBUG=1 prints the driver's GL errors and notes.
    if (std::getenv("TARNWICK_GL_DEBUG"))
    {
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(DebugMessage, nullptr);
    }
    // The layer's conventions: depth 0..1, row 0 at the top, seamless cubes,
    // sRGB targets encode on write, rows of any byte alignment.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // Clockwise front faces match the layer's default, FrontCounterClockwise false.
    glFrontFace(GL_CW);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    glEnable(GL_FRAMEBUFFER_SRGB);
    // Byte alignment 1 lets tightly packed rows, such as a 5-byte row, go up and come back without
    // padding to 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Pipeline objects need the context current, so this comes last.
    m_Pipeline.Create();
    return S_OK;
}

// Releases in reverse order of Initialize, each step only if Initialize got that far.
GlBackEnd::~GlBackEnd()
{
    if (m_pGLContext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_pGLContext));
    if (m_pHiddenWindow)
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_pHiddenWindow));
    if (m_VideoInitialized)
        VideoRelease();
}

// Rebinds the context to the current window (the hidden one when no swap chain is attached); does
// nothing before a context exists.
void GlBackEnd::MakeCurrent()
{
    if (m_pGLContext)
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_pCurrentWindow), static_cast<SDL_GLContext>(m_pGLContext));
}

// buffer receives the name before storage is made, so it is set even when the call fails with
// E_OUTOFMEMORY.
HRESULT GlBackEnd::CreateBuffer(const GpuBufferDesc& desc, const void* pData, GpuNative& buffer)
{
    GLuint name = 0;
    glCreateBuffers(1, &name);
    buffer = name;
    ClearGLErrors();
    // Immutable storage takes no CPU updates after creation; default storage allows
    // glNamedBufferSubData (UpdateBuffer); staging storage can also be mapped for reading and
    // writing.
    switch (desc.Usage)
    {
    case GpuUsage::Immutable: glNamedBufferStorage(name, desc.ByteWidth, pData, 0); break;
    case GpuUsage::Default: glNamedBufferStorage(name, desc.ByteWidth, pData, GL_DYNAMIC_STORAGE_BIT); break;
    // Mutable storage, so a discarding map can orphan it.
    case GpuUsage::Dynamic: glNamedBufferData(name, desc.ByteWidth, pData, GL_DYNAMIC_DRAW); break;
    case GpuUsage::Staging:
        glNamedBufferStorage(name, desc.ByteWidth, pData, GL_DYNAMIC_STORAGE_BIT | GL_MAP_READ_BIT | GL_MAP_WRITE_BIT);
        break;
    }
    return glGetError() == GL_NO_ERROR ? S_OK : E_OUTOFMEMORY;
}

void GlBackEnd::DestroyBuffer(const GpuBuffer& buffer, bool mapped)
{
    const GLuint name = GpuInternal::NativeOf(&buffer);
    if (mapped)
        glUnmapNamedBuffer(name);
    glDeleteBuffers(1, &name);
}

// Cube maps use 2D storage with their six faces implied; arrays and cube arrays use 3D storage
// with ArraySize layers, so two cubes are 12 layers. MipLevels must already be the real count: it
// sizes storage and sets GL_TEXTURE_MAX_LEVEL to the last level, 0 for one level.
HRESULT GlBackEnd::CreateTexture(const GpuTexture2DDesc& desc, GpuNative& texture)
{
    const GLenum target = GlTextureTarget(desc);
    const GLenum internalFormat = GlTextureFormat(desc.Format, desc.BindFlags).InternalFormat;
    GLuint name = 0;
    glCreateTextures(target, 1, &name);
    texture = name;
    ClearGLErrors();
    if (target == GL_TEXTURE_2D || target == GL_TEXTURE_CUBE_MAP)
        glTextureStorage2D(name, desc.MipLevels, internalFormat, desc.Width, desc.Height);
    else
        glTextureStorage3D(name, desc.MipLevels, internalFormat, desc.Width, desc.Height, desc.ArraySize);
    glTextureParameteri(name, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(desc.MipLevels - 1));
    return glGetError() == GL_NO_ERROR ? S_OK : E_OUTOFMEMORY;
}

HRESULT GlBackEnd::CreatePresentBuffer(const GpuTexture2DDesc& desc, GpuNative& texture)
{
    // The window's pixels are BGRA bytes. A buffer stored as RGBA is
    // converted on each Present, and the first conversion builds the
    // driver's conversion program on the main thread (Mesa's software
    // rasteriser: 35-65 ms of the first frame). Stored in the window's order
    // the flipped blit to the window is a plain copy at the driver's level.
    // Only unsized formats take their storage from the pixel data's order,
    // and such storage is not fixed, which copies and views need: those
    // give it fixed storage first (MakeStorageFixed).
    const GlFormat gl = GlTextureFormat(desc.Format, desc.BindFlags);
    // Only a single-level 2D texture whose format maps to RGBA8 can take the window's byte order;
    // anything else becomes an ordinary texture.
    if (gl.InternalFormat != GL_RGBA8 || desc.MipLevels != 1 || GlTextureTarget(desc) != GL_TEXTURE_2D)
        return CreateTexture(desc, texture);
    GLuint name = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &name);
    ClearGLErrors();
    // glTexImage2D has no DSA form, so the texture is bound. The unpack buffer is cleared so that
    // nullptr means no data rather than offset 0, and both bindings are restored afterwards.
    GLint bound = 0;
    GLint unpackBuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(desc.Width), static_cast<GLsizei>(desc.Height), 0,
                 GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpackBuffer));
    glTextureParameteri(name, GL_TEXTURE_MAX_LEVEL, 0);
    // An unsized format lets a driver choose fewer bits: then the buffer
    // is made as any other texture.
    GLint bits[4] = {};
    const GLenum channels[4] = {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE,
                                GL_TEXTURE_ALPHA_SIZE};
    for (int i = 0; i < 4; ++i)
        glGetTextureLevelParameteriv(name, 0, channels[i], &bits[i]);
    // An error from creation or from the size queries also falls back.
    if (glGetError() != GL_NO_ERROR || bits[0] != 8 || bits[1] != 8 || bits[2] != 8 || bits[3] != 8)
    {
        glDeleteTextures(1, &name);
        return CreateTexture(desc, texture);
    }
    texture = name;
    // Marked so that MakeStorageFixed and DestroyTexture know this name still has unsized storage.
    m_WindowLayoutBuffers.insert(name);
    return S_OK;
}

// Does nothing unless the texture is in m_WindowLayoutBuffers; erasing it first means each buffer
// is converted at most once.
void GlBackEnd::MakeStorageFixed(const GpuTexture2D& texture)
{
    const GLuint name = GpuInternal::NativeOf(&texture);
    if (m_WindowLayoutBuffers.erase(name) == 0)
        return;
    const GpuTexture2DDesc& desc = texture.Desc();
    const auto w = static_cast<GLint>(desc.Width);
    const auto h = static_cast<GLint>(desc.Height);
    // The pixels go to a fixed RGBA texture by a blit (a copy between the
    // two layouts is refused), the buffer's own name gets fixed storage (its
    // views, targets and present source keep the name), and they come back.
    GLuint kept = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &kept);
    glTextureStorage2D(kept, 1, GL_RGBA8, w, h);
    GLuint framebuffers[2] = {};
    glCreateFramebuffers(2, framebuffers);
    glNamedFramebufferTexture(framebuffers[0], GL_COLOR_ATTACHMENT0, name, 0);
    glNamedFramebufferReadBuffer(framebuffers[0], GL_COLOR_ATTACHMENT0);
    glNamedFramebufferTexture(framebuffers[1], GL_COLOR_ATTACHMENT0, kept, 0);
    glNamedFramebufferDrawBuffer(framebuffers[1], GL_COLOR_ATTACHMENT0);
    // Scissor and sRGB encoding would clip or re-encode the blit, so both are off for it. Scissor
    // comes back only if it was on; sRGB always comes back, as Initialize set it.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_FRAMEBUFFER_SRGB);
    glBlitNamedFramebuffer(framebuffers[0], framebuffers[1], 0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glEnable(GL_FRAMEBUFFER_SRGB);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    glDeleteFramebuffers(2, framebuffers);
    // This works because storage made by glTexImage2D is not immutable. Both sides are now RGBA8,
    // so glCopyImageSubData can copy the pixels back.
    glTextureStorage2D(name, 1, GL_RGBA8, w, h);
    glCopyImageSubData(kept, GL_TEXTURE_2D, 0, 0, 0, 0, name, GL_TEXTURE_2D, 0, 0, 0, 0, w, h, 1);
    glDeleteTextures(1, &kept);
}

// imageSize is used only for compressed uploads; uncompressed rows are read tightly packed because
// unpack alignment is 1. Arrays and cubes take region.Slice as the z offset of a one-deep region.
// Any GL error gives E_INVALIDARG.
HRESULT GlBackEnd::UploadTexture(const GpuTexture2D& texture, const GpuTextureRegion& region, const void* pData)
{
    const GpuTexture2DDesc& desc = texture.Desc();
    const GlFormat gl = GlTextureFormat(desc.Format, desc.BindFlags);
    const GLuint name = GpuInternal::NativeOf(&texture);
    const GLsizei imageSize =
        static_cast<GLsizei>(GpuRowPitch(desc.Format, region.Width) * GpuRowCount(desc.Format, region.Height));
    ClearGLErrors();
    if (GlTextureTarget(desc) == GL_TEXTURE_2D)
    {
        if (gl.Compressed)
            glCompressedTextureSubImage2D(name, region.Mip, region.X, region.Y, region.Width, region.Height,
                                          gl.InternalFormat, imageSize, pData);
        else
            glTextureSubImage2D(name, region.Mip, region.X, region.Y, region.Width, region.Height, gl.Format, gl.Type,
                                pData);
    }
    else
    {
        if (gl.Compressed)
            glCompressedTextureSubImage3D(name, region.Mip, region.X, region.Y, region.Slice, region.Width,
                                          region.Height, 1, gl.InternalFormat, imageSize, pData);
        else
            glTextureSubImage3D(name, region.Mip, region.X, region.Y, region.Slice, region.Width, region.Height, 1,
                                gl.Format, gl.Type, pData);
    }
    return glGetError() == GL_NO_ERROR ? S_OK : E_INVALIDARG;
}

// The pipeline forgets the name first, so its records hold no name that GL may hand out again.
void GlBackEnd::DestroyTexture(const GpuTexture2D& texture)
{
    const GLuint name = GpuInternal::NativeOf(&texture);
    m_Pipeline.ForgetTexture(name);
    m_WindowLayoutBuffers.erase(name);
    glDeleteTextures(1, &name);
}

// A view that covers the whole texture with the same target and format reuses the texture's own
// name. Anything else needs a GL texture view, which requires fixed storage, hence
// MakeStorageFixed. A cube map viewed as a 2D array of 6 slices, for example, gets its own view
// name.
HRESULT GlBackEnd::CreateShaderResourceView(const GpuTexture2D& texture, const GpuShaderResourceViewDesc& desc,
                                            std::uint32_t firstLayer, std::uint32_t layers, GpuNative& view)
{
    GLenum target = GL_TEXTURE_2D;
    switch (desc.ViewDimension)
    {
    case GpuViewDimension::Texture2DArray: target = GL_TEXTURE_2D_ARRAY; break;
    case GpuViewDimension::TextureCube: target = GL_TEXTURE_CUBE_MAP; break;
    case GpuViewDimension::TextureCubeArray: target = GL_TEXTURE_CUBE_MAP_ARRAY; break;
    default: break;
    }
    // Depth storage is sampled as it is (the view format names its red channel).
    const GLenum textureFormat = InternalFormatOf(texture);
    const GLenum viewFormat =
        IsDepthInternalFormat(textureFormat) ? textureFormat : GlTextureFormat(desc.Format, 0).InternalFormat;
    const GpuTexture2DDesc& tex = texture.Desc();
    const bool whole =
        desc.MostDetailedMip == 0 && desc.MipLevels == tex.MipLevels && firstLayer == 0 && layers == tex.ArraySize;
    view = GpuInternal::NativeOf(&texture);
    if (whole && target == GlTextureTarget(tex) && viewFormat == textureFormat)
        return S_OK;
    MakeStorageFixed(texture);
    GLuint name = 0;
    // glGenTextures rather than glCreateTextures, because glTextureView needs a name that has
    // never been bound to a target.
    glGenTextures(1, &name);
    ClearGLErrors();
    glTextureView(name, target, GpuInternal::NativeOf(&texture), viewFormat, desc.MostDetailedMip, desc.MipLevels,
                  firstLayer, layers);
    view = name;
    return glGetError() == GL_NO_ERROR ? S_OK : E_INVALIDARG;
}

void GlBackEnd::DestroyShaderResourceView(const GpuShaderResourceView& view)
{
    const GLuint name = GpuInternal::NativeOf(&view);
    if (name == GpuInternal::NativeOf(view.Resource()))
        return; // the texture's own name
    m_Pipeline.ForgetTexture(name);
    glDeleteTextures(1, &name);
}

// Each target view gets its own framebuffer with one attachment. Colour goes to attachment 0 as
// the draw buffer; depth or depth-stencil turns draw and read buffers off so the framebuffer is
// complete without colour. An incomplete framebuffer gives E_INVALIDARG, with its name already in
// target.
HRESULT GlBackEnd::CreateTargetView(const GpuTexture2D& texture, Attachment attachment, std::uint32_t mip,
                                    std::uint32_t firstSlice, std::uint32_t slices, GpuNative& target)
{
    GLuint fbo = 0;
    glCreateFramebuffers(1, &fbo);
    target = fbo;
    const GLenum point = attachment == Attachment::Colour  ? GL_COLOR_ATTACHMENT0
                         : attachment == Attachment::Depth ? GL_DEPTH_ATTACHMENT
                                                           : GL_DEPTH_STENCIL_ATTACHMENT;
    GlAttachTexture(fbo, point, texture, mip, firstSlice, slices);
    if (attachment == Attachment::Colour)
        glNamedFramebufferDrawBuffer(fbo, GL_COLOR_ATTACHMENT0);
    else
    {
        glNamedFramebufferDrawBuffer(fbo, GL_NONE);
        glNamedFramebufferReadBuffer(fbo, GL_NONE);
    }
    return glCheckNamedFramebufferStatus(fbo, GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE ? S_OK : E_INVALIDARG;
}

// The view is forgotten by its id even when no framebuffer was made (target 0).
void GlBackEnd::DestroyTargetView(GpuNative target, std::uint64_t viewId)
{
    m_Pipeline.ForgetView(viewId);
    if (target)
        glDeleteFramebuffers(1, &target);
}

GpuNative GlBackEnd::CreateInputLayout(const GpuInputLayout& layout)
{
    GLuint vao = 0;
    glCreateVertexArrays(1, &vao);
    for (const GpuInputLayout::Attribute& attribute : layout.Attributes())
    {
        const GlVertexFormat format = GlVertexAttributeFormat(attribute.Format);
        const auto location = static_cast<GLuint>(attribute.Location);
        glEnableVertexArrayAttrib(vao, location);
        if (attribute.Integer)
            glVertexArrayAttribIFormat(vao, location, format.Size, format.Type, attribute.Offset);
        else
            glVertexArrayAttribFormat(vao, location, format.Size, format.Type, format.Normalized, attribute.Offset);
        glVertexArrayAttribBinding(vao, location, attribute.InputSlot);
        glVertexArrayBindingDivisor(vao, attribute.InputSlot, attribute.PerInstance ? attribute.StepRate : 0);
    }
    return vao;
}

void GlBackEnd::DestroyInputLayout(const GpuInputLayout& layout)
{
    const GLuint vao = GpuInternal::NativeOf(&layout);
    glDeleteVertexArrays(1, &vao);
}

GpuNative GlBackEnd::CreateSampler(const GpuSamplerDesc& desc) { return GlCreateSampler(desc); }

// The pipeline forgets the sampler before it is deleted, as with textures.
void GlBackEnd::DestroySampler(const GpuSamplerState& sampler)
{
    const GLuint name = GpuInternal::NativeOf(&sampler);
    m_Pipeline.ForgetSampler(name);
    glDeleteSamplers(1, &name);
}

// Moves the single context to the window. If SDL_GL_MakeCurrent fails, the current window is left
// unchanged and the call returns DXGI_ERROR_INVALID_CALL. Swap interval 0 is set again for the new
// window.
HRESULT GlBackEnd::AttachWindow(void* pSdlWindow)
{
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(pSdlWindow), static_cast<SDL_GLContext>(m_pGLContext)) != 0)
        return DXGI_ERROR_INVALID_CALL;
    m_pCurrentWindow = pSdlWindow;
    SDL_GL_SetSwapInterval(0);
    return S_OK;
}

// A read framebuffer over level 0 of the buffer, which Present blits from and DetachWindow
// deletes.
GpuNative GlBackEnd::CreatePresentSource(const GpuTexture2D& buffer)
{
    GLuint fbo = 0;
    glCreateFramebuffers(1, &fbo);
    glNamedFramebufferTexture(fbo, GL_COLOR_ATTACHMENT0, GpuInternal::NativeOf(&buffer), 0);
    glNamedFramebufferReadBuffer(fbo, GL_COLOR_ATTACHMENT0);
    return fbo;
}

void GlBackEnd::Present(void* pSdlWindow, GpuNative source, std::uint32_t width, std::uint32_t height)
{
    auto* pWindow = static_cast<SDL_Window*>(pSdlWindow);
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(pWindow, &drawableWidth, &drawableHeight);
    const auto w = static_cast<GLint>(width);
    const auto h = static_cast<GLint>(height);
    // The picture keeps its shape in a window of any size: scaled to the
    // largest rectangle that fits (in the part of the window set aside for
    // it, when a host keeps the rest), centred, black bars beside it.
    const PictureRect fit = FitPictureInWindow(w, h, drawableWidth, drawableHeight);
    // Scissor and sRGB would clip or re-encode the copied bytes; sRGB is turned back on before the
    // swap.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_FRAMEBUFFER_SRGB);
    // Bars are cleared only when the picture doesn't fill the drawable; the colour mask is opened
    // first because clears obey it.
    if (fit.Width != drawableWidth || fit.Height != drawableHeight)
    {
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearNamedFramebufferfv(0, GL_COLOR, 0, black);
    }
    // Row 0 of the buffer is the top; the window's row 0 is the bottom.
    const GLint top = drawableHeight - fit.Y;
    // The destination runs from top down to top - fit.Height, which flips the rows: with fit.Y 0
    // in a 720-high drawable, the blit writes from y 720 down to 720 - fit.Height.
    if (fit.Width > 0 && fit.Height > 0)
        glBlitNamedFramebuffer(source, 0, 0, 0, w, h, fit.X, top, fit.X + fit.Width, top - fit.Height,
                               GL_COLOR_BUFFER_BIT, (fit.Width == w && fit.Height == h) ? GL_NEAREST : GL_LINEAR);
    if (const GpuPresentOverlayFunction overlay = GpuGetPresentOverlay())
    {
        // Drawn onto the window itself, in GL's own orientation.
        GLint drawFramebuffer = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
        overlay();
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    }
    glEnable(GL_FRAMEBUFFER_SRGB);
    SDL_GL_SwapWindow(pWindow);
    // SDL's offscreen driver neither blocks nor flushes on swap: pace it here.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "offscreen") == 0)
        glFinish();
}

// source 0 means no present source was made.
void GlBackEnd::DetachWindow(GpuNative source)
{
    if (source)
        glDeleteFramebuffers(1, &source);
    // The window may go before the device: keep the context on its own window.
    m_pCurrentWindow = m_pHiddenWindow;
    MakeCurrent();
}

void GlBackEnd::ClearRenderTarget(const GpuRenderTargetView& view, const float colorRGBA[4])
{
    // Clears ignore the scissor rectangle and the write mask.
    glDisable(GL_SCISSOR_TEST);
    // Only draw buffer 0's mask is opened, since a target view has a single colour attachment.
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearNamedFramebufferfv(GpuInternal::NativeOf(&view), GL_COLOR, 0, colorRGBA);
}

// Depth and stencil write masks are forced on because clears obey them; with neither flag set,
// nothing is cleared.
void GlBackEnd::ClearDepthStencil(const GpuDepthStencilView& view, bool depth, bool stencil, float depthValue,
                                  std::uint8_t stencilValue)
{
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    const GLuint fbo = GpuInternal::NativeOf(&view);
    const GLint stencilInt = stencilValue;
    if (depth && stencil)
        glClearNamedFramebufferfi(fbo, GL_DEPTH_STENCIL, 0, depthValue, stencilInt);
    else if (depth)
        glClearNamedFramebufferfv(fbo, GL_DEPTH, 0, &depthValue);
    else if (stencil)
        glClearNamedFramebufferiv(fbo, GL_STENCIL, 0, &stencilInt);
}

// The plain call covers one instance starting at 0; any other instance count or a nonzero start
// instance uses the instanced base-instance call.
void GlBackEnd::Draw(GpuPrimitiveTopology topology, std::uint32_t vertexCount, std::uint32_t instanceCount,
                     std::uint32_t startVertex, std::uint32_t startInstance)
{
    if (instanceCount == 1 && startInstance == 0)
        glDrawArrays(GlDrawMode(topology), static_cast<GLint>(startVertex), static_cast<GLsizei>(vertexCount));
    else
        glDrawArraysInstancedBaseInstance(GlDrawMode(topology), static_cast<GLint>(startVertex),
                                          static_cast<GLsizei>(vertexCount), static_cast<GLsizei>(instanceCount),
                                          startInstance);
}

// Only R16_UINT gives 16-bit indices; any other format is read as 32-bit. byteOffset is an offset
// into the bound index buffer, passed as a pointer as GL expects.
void GlBackEnd::DrawIndexed(GpuPrimitiveTopology topology, GpuFormat indexFormat, std::uint32_t indexCount,
                            std::uint32_t instanceCount, std::uintptr_t byteOffset, std::int32_t baseVertex,
                            std::uint32_t startInstance)
{
    const GLenum type = indexFormat == GpuFormat::R16_UINT ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    glDrawElementsInstancedBaseVertexBaseInstance(GlDrawMode(topology), static_cast<GLsizei>(indexCount), type,
                                                  reinterpret_cast<const void*>(byteOffset),
                                                  static_cast<GLsizei>(instanceCount), baseVertex, startInstance);
}

// Always maps the whole buffer, with access bits taken from its description and the map type.
void* GlBackEnd::MapBuffer(const GpuBuffer& buffer, GpuMap mapType)
{
    return glMapNamedBufferRange(GpuInternal::NativeOf(&buffer), 0, buffer.Desc().ByteWidth,
                                 GlBufferMapAccess(buffer.Desc(), mapType));
}

void GlBackEnd::UnmapBuffer(const GpuBuffer& buffer) { glUnmapNamedBuffer(GpuInternal::NativeOf(&buffer)); }

void GlBackEnd::ReadBuffer(const GpuBuffer& buffer, std::uint32_t offset, std::uint32_t size, void* pBytes)
{
    glGetNamedBufferSubData(GpuInternal::NativeOf(&buffer), offset, size, pBytes);
}

void GlBackEnd::UpdateBuffer(const GpuBuffer& buffer, std::uint32_t offset, std::uint32_t size, const void* pData)
{
    glNamedBufferSubData(GpuInternal::NativeOf(&buffer), offset, size, pData);
}

// Copies the source's full ByteWidth from offset 0 to offset 0.
void GlBackEnd::CopyBuffer(const GpuBuffer& destination, const GpuBuffer& source)
{
    glCopyNamedBufferSubData(GpuInternal::NativeOf(&source), GpuInternal::NativeOf(&destination), 0, 0,
                             source.Desc().ByteWidth);
}

// Both textures get fixed storage first, since a buffer still in window layout can't take part in
// the copy. Each mip is copied for all slices at once, halved per level and floored at 1, so a
// 100x30 source copies 100x30, 50x15, 25x7, 12x3 and so on.
void GlBackEnd::CopyTexture(const GpuTexture2D& destination, const GpuTexture2D& source)
{
    MakeStorageFixed(destination);
    MakeStorageFixed(source);
    const GpuTexture2DDesc& s = source.Desc();
    for (std::uint32_t mip = 0; mip < s.MipLevels; ++mip)
        glCopyImageSubData(GpuInternal::NativeOf(&source), GlTextureTarget(s), static_cast<GLint>(mip), 0, 0, 0,
                           GpuInternal::NativeOf(&destination), GlTextureTarget(destination.Desc()),
                           static_cast<GLint>(mip), 0, 0, 0, std::max(1u, s.Width >> mip),
                           std::max(1u, s.Height >> mip), s.ArraySize);
}

void GlBackEnd::GenerateMips(const GpuTexture2D& texture) { glGenerateTextureMipmap(GpuInternal::NativeOf(&texture)); }

// The Rgba8 and DepthFloat layouts have GL convert to that layout; otherwise bytes come back in
// storage form, as blocks for compressed formats. size bounds what GL may write, and any GL error
// gives E_FAIL.
HRESULT GlBackEnd::ReadTexture(const GpuTexture2D& texture, const GpuTextureRegion& region, GpuReadLayout layout,
                               void* pBytes, std::size_t size)
{
    const GpuTexture2DDesc& desc = texture.Desc();
    const GlFormat gl = GlTextureFormat(desc.Format, desc.BindFlags);
    const GLuint name = GpuInternal::NativeOf(&texture);
    const auto bytes = static_cast<GLsizei>(size);
    const auto x = static_cast<GLint>(region.X);
    const auto y = static_cast<GLint>(region.Y);
    const auto slice = static_cast<GLint>(region.Slice);
    const auto mip = static_cast<GLint>(region.Mip);
    ClearGLErrors();
    if (layout == GpuReadLayout::Rgba8)
        glGetTextureSubImage(name, mip, x, y, slice, region.Width, region.Height, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes,
                             pBytes);
    else if (layout == GpuReadLayout::DepthFloat)
        glGetTextureSubImage(name, mip, x, y, slice, region.Width, region.Height, 1, GL_DEPTH_COMPONENT, GL_FLOAT,
                             bytes, pBytes);
    else if (gl.Compressed)
        glGetCompressedTextureSubImage(name, mip, x, y, slice, region.Width, region.Height, 1, bytes, pBytes);
    else
        glGetTextureSubImage(name, mip, x, y, slice, region.Width, region.Height, 1, gl.Format, gl.Type, bytes, pBytes);
    return glGetError() == GL_NO_ERROR ? S_OK : E_FAIL;
}

// Submits queued commands without waiting for them to finish.
void GlBackEnd::Flush() { glFlush(); }
