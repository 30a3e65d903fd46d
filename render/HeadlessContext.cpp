/*
 * Makes an OpenGL 3.3 core context with no window through EGL's surfaceless platform, and draws
 * into its own framebuffer object made of colour and depth-stencil renderbuffers. All contexts in
 * the process share one EGL display. AcquireDisplay and ReleaseDisplay count its users under a
 * mutex, and the display is terminated when the last user goes. The constructor takes the display,
 * creates the context and makes it current, then builds the framebuffer. Resize rebuilds the
 * framebuffer, and ReadPixels returns it as RGBA rows from the top. Failures raise
 * EHeadlessContext naming the failing step.
 */
#include "HeadlessContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace render {

namespace {

// One display for the process: eglTerminate would pull it from under every other
// context, so it is initialised once and counted.
std::mutex gDisplayMutex;
EGLDisplay gDisplay = EGL_NO_DISPLAY;
int gDisplayUsers = 0;

// The error code is printed as four hex digits after the name of the step that failed.
std::string EglError(const char* step)
{
    char code[32];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string("EGL: ") + step + " failed (" + code + ")";
}

EGLDisplay AcquireDisplay()
{
    std::lock_guard<std::mutex> lock(gDisplayMutex);
    // Only the first user opens and initialises the display, and later users get the same one.
    if (gDisplayUsers == 0) {
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
            throw EHeadlessContext("EGL: the surfaceless platform (EGL_MESA_platform_surfaceless) is not available");
        EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY)
            throw EHeadlessContext(EglError("eglGetPlatformDisplayEXT"));
        EGLint major = 0, minor = 0;
        if (!eglInitialize(d, &major, &minor))
            throw EHeadlessContext(EglError("eglInitialize"));
        gDisplay = d;
    }
    ++gDisplayUsers;
    return gDisplay;
}

void ReleaseDisplay()
{
    std::lock_guard<std::mutex> lock(gDisplayMutex);
    // A release when there are no users is ignored. The display is terminated only when the count
    // drops from 1 to 0.
    if (gDisplayUsers > 0 && --gDisplayUsers == 0) {
        eglTerminate(gDisplay);
        gDisplay = EGL_NO_DISPLAY;
    }
}

} // namespace

HeadlessContext::HeadlessContext(int width, int height)
{
    if (width <= 0 || height <= 0)
        throw EHeadlessContext("headless context: the size must be positive");
    EGLDisplay display = AcquireDisplay();
    FDisplay = display;
    try {
        if (!eglBindAPI(EGL_OPENGL_API))
            throw EHeadlessContext(EglError("eglBindAPI(EGL_OPENGL_API)"));
        // No surface will be made: drawing goes to a framebuffer object.
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // Only one config is asked for, and a count below 1 means none matches.
        if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1)
            throw EHeadlessContext(EglError("eglChooseConfig"));
        const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3,
                                         EGL_CONTEXT_MINOR_VERSION, 3,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                         EGL_NONE};
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
        if (context == EGL_NO_CONTEXT)
            throw EHeadlessContext(EglError("eglCreateContext (OpenGL 3.3 core)"));
        // The context is stored before eglMakeCurrent, so the catch below can destroy it if that
        // call or the framebuffer fails.
        FContext = context;
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
            throw EHeadlessContext(EglError("eglMakeCurrent"));
        FWidth = width;
        FHeight = height;
        CreateFramebuffer();
    } catch (...) {
        // The destructor never runs for a half-built object, so any failure here drops the context
        // (if one was made) and gives back this object's use of the display.
        if (FContext) {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, static_cast<EGLContext>(FContext));
        }
        ReleaseDisplay();
        throw;
    }
}

HeadlessContext::~HeadlessContext()
{
    EGLDisplay display = static_cast<EGLDisplay>(FDisplay);
    // The framebuffer objects belong to this context, so they are deleted only if the context can
    // be made current.
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(FContext)))
        DestroyFramebuffer();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(FContext));
    ReleaseDisplay();
}

void HeadlessContext::MakeCurrent()
{
    if (!eglMakeCurrent(static_cast<EGLDisplay>(FDisplay), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(FContext)))
        throw EHeadlessContext(EglError("eglMakeCurrent"));
    // Rebinds the framebuffer as the draw target in case the binding changed since it was made.
    glBindFramebuffer(GL_FRAMEBUFFER, FFramebuffer);
}

void HeadlessContext::Resize(int width, int height)
{
    if (width <= 0 || height <= 0)
        throw EHeadlessContext("headless context: the size must be positive");
    // An unchanged size keeps the existing framebuffer and its contents.
    if (width == FWidth && height == FHeight)
        return;
    // The context is made current first, so the deletion and creation act on this context's
    // objects.
    MakeCurrent();
    DestroyFramebuffer();
    FWidth = width;
    FHeight = height;
    CreateFramebuffer();
}

void HeadlessContext::CreateFramebuffer()
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Sizes above the limit are rejected here, before any renderbuffer is made, with a message
    // giving both sizes.
    if (FWidth > maxSize || FHeight > maxSize)
        throw EHeadlessContext("headless context: " + std::to_string(FWidth) + "x" + std::to_string(FHeight) +
                               " exceeds the largest framebuffer (" + std::to_string(maxSize) + ")");
    glGenRenderbuffers(1, &FColor);
    glBindRenderbuffer(GL_RENDERBUFFER, FColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, FWidth, FHeight);
    glGenRenderbuffers(1, &FDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, FDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, FWidth, FHeight);
    glGenFramebuffers(1, &FFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, FFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, FColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, FDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw EHeadlessContext("headless context: the framebuffer is incomplete");
    // The viewport is set to the new size so that drawing covers the whole framebuffer.
    glViewport(0, 0, FWidth, FHeight);
}

void HeadlessContext::DestroyFramebuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (FFramebuffer)
        glDeleteFramebuffers(1, &FFramebuffer);
    if (FColor)
        glDeleteRenderbuffers(1, &FColor);
    if (FDepth)
        glDeleteRenderbuffers(1, &FDepth);
    FFramebuffer = FColor = FDepth = 0;
}

std::vector<std::uint8_t> HeadlessContext::ReadPixels() const
{
    // Rows are packed tightly at width*4 bytes, which matches the pack alignment of 1 set below.
    const std::size_t row = static_cast<std::size_t>(FWidth) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(FHeight));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, FWidth, FHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; pictures from the top.
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // Row y of the result is row FHeight-1-y of the read: with FHeight = 3, row 0 comes from read
    // row 2.
    for (int y = 0; y < FHeight; ++y)
        std::memcpy(topDown.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(FHeight - 1 - y) * row, row);
    return topDown;
}

std::string HeadlessContext::RendererName() const
{
    // glGetString can return null, for example when no context is current, and an empty string is
    // returned then.
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return s ? s : "";
}

std::string HeadlessContext::VersionText() const
{
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return s ? s : "";
}

} // namespace render
