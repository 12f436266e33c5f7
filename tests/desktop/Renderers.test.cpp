// The table of renderers (the names the options take) and the window module's kinds
// (what makes each one) must list the same renderers: a row without a kind would be
// taken on the command line and then fail to draw; a kind without a row could never be
// chosen.
#include "desktop/Options.h"
#include "desktop/Screenshot.h"
#include "desktop/render/Renderers.h"
#include "desktop/render/WindowRenderer.h"

#include "desktop/DesktopTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Renderers, EveryRendererThisBuildHasHasAWindowSideAndNoOtherDoes)
{
    std::vector<std::string> built;
    for (const desktop::RendererChoice& choice : desktop::Renderers()) {
        if (choice.built)
            built.emplace_back(choice.name);
        EXPECT_EQ(desktop::FindWindowRenderer(choice.name) != nullptr, choice.built) << choice.name;
    }
    std::vector<std::string> kinds;
    for (const desktop::WindowRendererKind* kind : desktop::WindowRendererKinds())
        kinds.emplace_back(kind->name);
    EXPECT_EQ(kinds, built) << "the kinds follow the table's order";
    EXPECT_EQ(desktop::DefaultRenderer().name, "sdl");
    EXPECT_EQ(desktop::Options{}.renderer, "sdl");
}

TEST(Renderers, APictureByARendererThisBuildLacksFailsSayingWhy)
{
    const auto picture = desktop::RenderScenePicture("vulkan", 80, 48);
    ASSERT_FALSE(picture);
    EXPECT_EQ(desktop::MessageOf(picture), "'vulkan' is not a renderer (sdl or gles2)");
}

} // namespace
