/*
 * Swaps libepoxy's dispatch pointers for wrappers that time each draw, clear and blit and record
 * it in a list of calls. Install saves the current pointers, fetches the driver's own entry
 * points, points epoxy at the wrappers, creates one samples-passed query and measures what
 * glFinish costs. Remove puts the saved pointers back. Every wrapper goes through Time, which
 * either adds the call to the open pass or closes that pass and opens a new one. Close finishes
 * the GPU, stamps the pass and appends it to Calls. All state is static, so there is one profiler
 * per process.
 */
#pragma once
// Where the GL work of a frame goes, for the level profile: while installed,
// the draws, clears and blits the engine issues (through libepoxy's dispatch
// pointers) are timed between glFinish calls, so a time is the driver's
// whole work (llvmpipe's threads included), and draws also count the samples
// that passed the depth test. Passes (or, fine, single calls) are thereby
// serialised: the figures split a frame; they add up to more than its length.
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <epoxy/gl.h>
#include <map>
#include <vector>

namespace bench
{
class GlCallProfiler
{
public:
    enum class Kind
    {
        Clear,
        Draw,
        Blit
    };
    struct Call
    {
        Kind CallKind = Kind::Draw;
        // For draws this is the draw framebuffer bound at the time, for clears the named target,
        // and for blits the read framebuffer.
        GLuint Framebuffer = 0;
        GLsizei Count = 0; // indices or vertices of a draw
        // The pass's wall time after FinishCost is taken off, never below zero.
        double Seconds = 0;
        // Samples that passed the depth test during the pass; it stays 0 for clears and blits,
        // which open no query.
        std::uint64_t Samples = 0;
    };

    // The engine must have drawn before (its dispatch pointers resolved).
    static void Install()
    {
        // A second Install while installed would save the wrappers themselves as the originals, so
        // it returns early.
        if (Installed())
            return;
        // The wrappers call these pointers fetched through SDL rather than the saved epoxy
        // pointers, so their own calls don't come back through the wrappers. s_DrawElements also
        // serves as the installed flag.
        s_DrawElements =
            reinterpret_cast<DrawElementsFn>(SDL_GL_GetProcAddress("glDrawElementsInstancedBaseVertexBaseInstance"));
        s_DrawArrays = reinterpret_cast<DrawArraysFn>(SDL_GL_GetProcAddress("glDrawArrays"));
        s_DrawArraysInstanced =
            reinterpret_cast<DrawArraysInstancedFn>(SDL_GL_GetProcAddress("glDrawArraysInstancedBaseInstance"));
        s_ClearFv = reinterpret_cast<ClearFvFn>(SDL_GL_GetProcAddress("glClearNamedFramebufferfv"));
        s_ClearFi = reinterpret_cast<ClearFiFn>(SDL_GL_GetProcAddress("glClearNamedFramebufferfi"));
        s_Blit = reinterpret_cast<BlitFn>(SDL_GL_GetProcAddress("glBlitNamedFramebuffer"));
        // Kept only so that Remove can restore them.
        s_Saved = {epoxy_glDrawElementsInstancedBaseVertexBaseInstance,
                   epoxy_glDrawArrays,
                   epoxy_glDrawArraysInstancedBaseInstance,
                   epoxy_glClearNamedFramebufferfv,
                   epoxy_glClearNamedFramebufferfi,
                   epoxy_glBlitNamedFramebuffer};
        epoxy_glDrawElementsInstancedBaseVertexBaseInstance = &DrawElements;
        epoxy_glDrawArrays = &DrawArrays;
        epoxy_glDrawArraysInstancedBaseInstance = &DrawArraysInstanced;
        epoxy_glClearNamedFramebufferfv = &ClearFv;
        epoxy_glClearNamedFramebufferfi = &ClearFi;
        epoxy_glBlitNamedFramebuffer = &Blit;
        // One query object serves every pass, because at most one pass is open at a time.
        glGenQueries(1, &s_Query);
        // Calibrate issues glFinish, so a GL context must be current here.
        s_Finish = Calibrate();
    }

    static void Remove()
    {
        if (!Installed())
            return;
        epoxy_glDrawElementsInstancedBaseVertexBaseInstance = s_Saved.DrawElements;
        epoxy_glDrawArrays = s_Saved.DrawArrays;
        epoxy_glDrawArraysInstancedBaseInstance = s_Saved.DrawArraysInstanced;
        epoxy_glClearNamedFramebufferfv = s_Saved.ClearFv;
        epoxy_glClearNamedFramebufferfi = s_Saved.ClearFi;
        epoxy_glBlitNamedFramebuffer = s_Saved.Blit;
        glDeleteQueries(1, &s_Query);
        // Only s_DrawElements is reset, because Installed() reads nothing else; the other pointers
        // are overwritten by the next Install.
        s_DrawElements = nullptr;
    }

    // The list grows with each closed pass; nothing here clears it, and the returned reference
    // lets the caller do so.
    static std::vector<Call>& Calls() { return s_Calls; }
    // What two glFinish calls in a row cost, taken off every call's time.
    static double FinishCost() { return s_Finish; }

    // Width and height of a framebuffer's first attachment (0 = the window).
    static std::pair<int, int> Size(GLuint framebuffer)
    {
        // Sizes are cached by framebuffer name, so GL is queried once per name.
        if (auto it = s_Sizes.find(framebuffer); it != s_Sizes.end())
            return it->second;
        GLint type = GL_NONE, name = 0;
        std::pair<int, int> size{0, 0};
        // The first of these three attachments that is a texture gives the size. Renderbuffer or
        // empty attachments are skipped, and if none is a texture the size stays 0x0.
        for (GLenum attachment : {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_DEPTH_STENCIL_ATTACHMENT})
        {
            // The default framebuffer is never queried and is cached as 0x0.
            if (framebuffer == 0)
                break;
            glGetNamedFramebufferAttachmentParameteriv(framebuffer, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                                       &type);
            if (type != GL_TEXTURE)
                continue;
            glGetNamedFramebufferAttachmentParameteriv(framebuffer, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                                       &name);
            // The size is read at the attached mip level: level 1 of a 1024x512 texture gives
            // 512x256.
            GLint level = 0;
            glGetNamedFramebufferAttachmentParameteriv(framebuffer, attachment, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL,
                                                       &level);
            glGetTextureLevelParameteriv(static_cast<GLuint>(name), level, GL_TEXTURE_WIDTH, &size.first);
            glGetTextureLevelParameteriv(static_cast<GLuint>(name), level, GL_TEXTURE_HEIGHT, &size.second);
            break;
        }
        s_Sizes[framebuffer] = size;
        return size;
    }

private:
    using DrawElementsFn = void(GLAPIENTRY*)(GLenum, GLsizei, GLenum, const void*, GLsizei, GLint, GLuint);
    using DrawArraysFn = void(GLAPIENTRY*)(GLenum, GLint, GLsizei);
    using DrawArraysInstancedFn = void(GLAPIENTRY*)(GLenum, GLint, GLsizei, GLsizei, GLuint);
    using ClearFvFn = void(GLAPIENTRY*)(GLuint, GLenum, GLint, const GLfloat*);
    using ClearFiFn = void(GLAPIENTRY*)(GLuint, GLenum, GLint, GLfloat, GLint);
    using BlitFn = void(GLAPIENTRY*)(GLuint, GLuint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                                     GLenum);
    struct Saved
    {
        DrawElementsFn DrawElements;
        DrawArraysFn DrawArrays;
        DrawArraysInstancedFn DrawArraysInstanced;
        ClearFvFn ClearFv;
        ClearFiFn ClearFi;
        BlitFn Blit;
    };

    static bool Installed() { return s_DrawElements != nullptr; }
    static double Now()
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    static GLuint BoundDrawFramebuffer()
    {
        // The draw wrappers get no framebuffer argument, so the target is read from GL state on
        // every draw.
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        return static_cast<GLuint>(bound);
    }

    static double Calibrate()
    {
        std::vector<double> costs;
        // Twenty back-to-back pairs are taken, the second glFinish each time running on an idle
        // pipeline. The median (index 10 after sorting) is not moved by a single slow outlier.
        for (int i = 0; i < 20; ++i)
        {
            glFinish();
            const double begin = Now();
            glFinish();
            costs.push_back(Now() - begin);
        }
        std::sort(costs.begin(), costs.end());
        return costs[costs.size() / 2];
    }

    // Fine: every call finished on its own. Coarse: a run of calls of one
    // kind into one target (a pass) is finished as a whole, so its draws
    // overlap as in a real frame.
    template <typename F>
    static void Time(Kind kind, GLuint framebuffer, GLsizei count, F&& call)
    {
        // A new pass starts when timing is fine, when nothing is open, when the kind changes, when
        // the call is a blit, or when a draw targets another framebuffer. Clears never compare
        // targets, so a run of clears into different framebuffers is one pass. For example, draw
        // to 3, draw to 3, clear 3, draw to 5 makes three passes.
        const bool fresh = s_Fine || s_Open.empty() || kind != s_OpenKind || kind == Kind::Blit ||
                           (kind == Kind::Draw && framebuffer != s_OpenTarget);
        if (fresh)
        {
            // The previous pass is finished before this one's clock starts, so its work isn't
            // charged here.
            Close();
            s_OpenKind = kind;
            s_OpenTarget = framebuffer;
            // Only draw passes are wrapped in the samples query; Close ends it under the same test
            // of s_OpenKind.
            if (kind == Kind::Draw)
                glBeginQuery(GL_SAMPLES_PASSED, s_Query);
            s_OpenBegin = Now();
        }
        // Seconds and Samples start at 0 and are filled in by Close.
        s_Open.push_back(Call{kind, framebuffer, count, 0, 0});
        call();
    }

public:
    // Finishes what is open; the frame's last pass ends here.
    static void Close()
    {
        if (s_Open.empty())
            return;
        // glFinish waits until the driver has done everything queued, so the wall time since
        // s_OpenBegin covers the pass. The cost of a finish on an idle pipeline is then
        // subtracted.
        glFinish();
        // For example, a begin at 10.000 s, a now of 10.012 s and a finish cost of 0.001 s give
        // 0.011 s. A pass shorter than the finish cost is recorded as 0.
        const double seconds = std::max(0.0, Now() - s_OpenBegin - s_Finish);
        std::uint64_t samples = 0;
        if (s_OpenKind == Kind::Draw)
        {
            glEndQuery(GL_SAMPLES_PASSED);
            GLuint64 value = 0;
            // GL_QUERY_RESULT waits for the result, which the glFinish above has already made
            // ready.
            glGetQueryObjectui64v(s_Query, GL_QUERY_RESULT, &value);
            samples = value;
        }
        // The pass's time and samples go to its first call.
        s_Open.front().Seconds = seconds;
        s_Open.front().Samples = samples;
        s_Calls.insert(s_Calls.end(), s_Open.begin(), s_Open.end());
        s_Open.clear();
        // Ending and reading the query is GL work too, so the pipeline is drained again before the
        // next pass's clock can start.
        glFinish();
    }
    // Takes effect from the next intercepted call; when fine is set, that call's fresh check
    // closes any pass already open.
    static void SetFine(bool fine) { s_Fine = fine; }

private:
    static void GLAPIENTRY DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances,
                                        GLint baseVertex, GLuint baseInstance)
    {
        Time(Kind::Draw, BoundDrawFramebuffer(), count,
             [&] { s_DrawElements(mode, count, type, indices, instances, baseVertex, baseInstance); });
    }
    static void GLAPIENTRY DrawArrays(GLenum mode, GLint first, GLsizei count)
    {
        Time(Kind::Draw, BoundDrawFramebuffer(), count, [&] { s_DrawArrays(mode, first, count); });
    }
    static void GLAPIENTRY DrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances,
                                               GLuint baseInstance)
    {
        Time(Kind::Draw, BoundDrawFramebuffer(), count,
             [&] { s_DrawArraysInstanced(mode, first, count, instances, baseInstance); });
    }
    static void GLAPIENTRY ClearFv(GLuint framebuffer, GLenum buffer, GLint drawBuffer, const GLfloat* value)
    {
        Time(Kind::Clear, framebuffer, 0, [&] { s_ClearFv(framebuffer, buffer, drawBuffer, value); });
    }
    static void GLAPIENTRY ClearFi(GLuint framebuffer, GLenum buffer, GLint drawBuffer, GLfloat depth, GLint stencil)
    {
        Time(Kind::Clear, framebuffer, 0, [&] { s_ClearFi(framebuffer, buffer, drawBuffer, depth, stencil); });
    }
    static void GLAPIENTRY Blit(GLuint read, GLuint draw, GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0,
                                GLint dy0, GLint dx1, GLint dy1, GLbitfield mask, GLenum filter)
    {
        // A blit is filed under its read framebuffer, so Size() of the recorded framebuffer
        // describes the blit's source.
        Time(Kind::Blit, read, 0, [&] { s_Blit(read, draw, sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter); });
    }

    static inline DrawElementsFn s_DrawElements = nullptr;
    static inline DrawArraysFn s_DrawArrays = nullptr;
    static inline DrawArraysInstancedFn s_DrawArraysInstanced = nullptr;
    static inline ClearFvFn s_ClearFv = nullptr;
    static inline ClearFiFn s_ClearFi = nullptr;
    static inline BlitFn s_Blit = nullptr;
    static inline Saved s_Saved;
    static inline GLuint s_Query = 0;
    // Median glFinish cost from Calibrate, in seconds.
    static inline double s_Finish = 0;
    static inline std::vector<Call> s_Calls;
    // Calls of the pass still running; empty means no pass is open, and s_OpenKind, s_OpenTarget
    // and s_OpenBegin only matter while it isn't.
    static inline std::vector<Call> s_Open;
    static inline Kind s_OpenKind = Kind::Blit;
    static inline GLuint s_OpenTarget = 0;
    static inline double s_OpenBegin = 0;
    static inline bool s_Fine = false;
    static inline std::map<GLuint, std::pair<int, int>> s_Sizes;
};
}
