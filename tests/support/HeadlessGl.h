#pragma once
// A GL 4.5 core context without a window (EGL surfaceless on Mesa), made
// current on the calling thread. Shared by the GL tests and the benchmarks
// that need GL but no display.
#include <epoxy/egl.h>

struct HeadlessGl
{
    EGLDisplay Display = EGL_NO_DISPLAY;
    EGLContext Context = EGL_NO_CONTEXT;
};

// False when there is no surfaceless display or no 4.5 core context; what
// was made is returned either way so the caller can release it.
inline bool MakeHeadlessGl(HeadlessGl& gl)
{
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return false;
    gl.Display = display;
    eglBindAPI(EGL_OPENGL_API);
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {
        EGL_CONTEXT_MAJOR_VERSION,           4,       EGL_CONTEXT_MINOR_VERSION, 5, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context =
        eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT)
        return false;
    gl.Context = context;
    return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

inline void ReleaseHeadlessGl(HeadlessGl& gl)
{
    if (gl.Display == EGL_NO_DISPLAY)
        return;
    eglMakeCurrent(gl.Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (gl.Context != EGL_NO_CONTEXT)
        eglDestroyContext(gl.Display, gl.Context);
    eglTerminate(gl.Display);
    gl = {};
}
