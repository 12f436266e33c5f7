// The phone library's drawing on a real OpenGL ES 2 context (an EGL pbuffer, Mesa's
// software rasterizer): the same renderer the library makes on the app's context, run
// through the library's life-cycle. Here, on arm64 under the emulator too, where the
// desktop's picture comparisons do not run. Skipped where EGL gives no context.
#ifdef ZESTORA_HAVE_GLES2

#include "native/NativeGame.h"

#include "core/host/HostBridge.h"
#include "core/host/RecordingHost.h"
#include "desktop/egl/EglContext.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;

class Gles2ViewRenderer final : public native::ViewRenderer {
public:
    zen::Renderer& renderer() override { return m_Renderer; }
    void setViewport(int width, int height) override { m_Renderer.setViewport(width, height); }
    void contextLost() override { m_Renderer.contextLost(); }

private:
    zen::Gles2Renderer m_Renderer;
};

std::uint32_t Pixel(const std::vector<std::uint8_t>& rgba, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t(rgba[at]) << 24) | (std::uint32_t(rgba[at + 1]) << 16) | (std::uint32_t(rgba[at + 2]) << 8) |
           rgba[at + 3];
}

std::size_t ColoursSampled(const std::vector<std::uint8_t>& rgba)
{
    std::set<std::uint32_t> colours;
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7)
            colours.insert(Pixel(rgba, x, y));
    return colours.size();
}

class NativePicture : public testing::Test {
protected:
    NativePicture()
        : m_Game(native::NativeOptions{.makeRenderer = []() -> std::unique_ptr<native::ViewRenderer> {
                                           return std::make_unique<Gles2ViewRenderer>();
                                       },
                                       .makeAudio = {}})
    {
        HostBridge::setBackend(std::make_unique<RecordingHost>());
    }
    ~NativePicture() override
    {
        m_Game.destroy();
        HostBridge::setBackend(nullptr);
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_Now += 1'000'000'000 / 60;
            m_Game.frame(m_Now);
        }
    }

    zen::test::TempFolder m_Data{"native-picture"};
    native::NativeGame m_Game;
    std::int64_t m_Now = 0;
};

// The host's first frames may come before its context is current: they draw nothing
// (and cost nothing, which keeps this quick under an emulator), and the first frame
// with a context draws the whole menu.
TEST_F(NativePicture, TheMenuIsDrawnOnceAContextIsCurrentAndTheSameOnANewContext)
{
    std::string error;
    auto first = desktop::EglContext::create(kWidth, kHeight, error);
    if (!first)
        GTEST_SKIP() << "no EGL context (" << error << ")";
    ASSERT_TRUE(eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT));
    ASSERT_EQ(m_Game.init(ZESTORA_CONTENT_DIR, m_Data.path().string(), kWidth, kHeight), "");
    frames(120); // the logo has come down, the buttons have grown
    ASSERT_TRUE(first->makeCurrent());
    m_Game.pause(); // the menu holds still while its picture is taken
    m_Game.resume();
    frames(1);
    const std::vector<std::uint8_t> menu = first->readPixels();
    EXPECT_GE(ColoursSampled(menu), 64u) << "the menu's pictures, not a cleared screen";
    // The Start button (design 400, 170) is not the backdrop around it.
    EXPECT_NE(Pixel(menu, 400, 480 - 170), Pixel(menu, 400, 480 - 240));

    // The app's context dies with its GL objects; the next frame makes them again.
    m_Game.surfaceLost();
    first.reset();
    auto second = desktop::EglContext::create(kWidth, kHeight, error);
    ASSERT_TRUE(second) << error;
    m_Game.pause();
    m_Game.resume();
    frames(1);
    EXPECT_TRUE(second->readPixels() == menu) << "the picture on the new context differs";
}

} // namespace

#endif
