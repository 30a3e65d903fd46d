// An OpenGL 3.3 core context without any window or display server: EGL on Mesa's
// surfaceless platform, drawing into a framebuffer object of a given size whose pixels
// can be read back. For `zun shot`, tests and benchmarks.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace render {

class EHeadlessContext : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HeadlessContext {
public:
    // Creates the context, makes it current and binds a width x height framebuffer.
    // Raises EHeadlessContext saying which step failed.
    HeadlessContext(int width, int height);
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    void MakeCurrent();
    // New size; the framebuffer content is lost.
    void Resize(int width, int height);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The framebuffer object drawing goes to (bound after creation and MakeCurrent).
    unsigned Framebuffer() const { return FFramebuffer; }

    // RGBA bytes, rows from the top of the picture down.
    std::vector<std::uint8_t> ReadPixels() const;

    // GL_RENDERER and GL_VERSION, for reports.
    std::string RendererName() const;
    std::string VersionText() const;

private:
    void CreateFramebuffer();
    void DestroyFramebuffer();

    void* FDisplay = nullptr;
    void* FContext = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    unsigned FFramebuffer = 0;
    unsigned FColor = 0;
    unsigned FDepth = 0;
};

} // namespace render
