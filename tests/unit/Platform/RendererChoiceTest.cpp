/*
 * Feeds RendererChoice::decide an option, two environment settings and a list of driver names, and
 * checks which renderer comes back. One parameterized test runs over a table of such inputs and
 * also wants a reason with each answer. A separate test covers an option value for which no choice
 * is returned.
 */
#include "Platform/RendererChoice.h"

#include <gtest/gtest.h>

namespace {

using Renderer = RendererChoice::Renderer;

struct Case {
    const char *name;
    QString option;
    QString quickBackend;
    QString alwaysSoftware;
    QStringList drivers;
    Renderer expected;
};

class RendererChoiceCases : public testing::TestWithParam<Case> {};

TEST_P(RendererChoiceCases, FollowsTheOptionThenTheEnvironmentThenTheMachine) {
    const Case &c = GetParam();
    const std::optional<RendererChoice> choice =
        RendererChoice::decide(c.option, c.quickBackend, c.alwaysSoftware, c.drivers);
    // Stops the row here when no choice came back, because the next lines dereference the
    // optional.
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->renderer, c.expected);
    EXPECT_FALSE(choice->reason.isEmpty());
}

// After the name, a row gives option, quickBackend, alwaysSoftware and drivers. The last row shows
// the precedence: "gl" yields OpenGL although the backend says "software", alwaysSoftware is "1"
// and no driver is listed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererChoiceCases,
    testing::Values(Case{"no_render_node", {}, {}, {}, {}, Renderer::Software},
                    Case{"a_gpu", {}, {}, {}, {"i915"}, Renderer::OpenGL},
                    Case{"only_a_buffer_sharer", {}, {}, {}, {"vgem"}, Renderer::Software},
                    Case{"a_node_without_a_driver", {}, {}, {}, {""}, Renderer::Software},
                    Case{"a_gpu_beside_a_buffer_sharer", {}, {}, {}, {"vgem", "amdgpu"}, Renderer::OpenGL},
                    Case{"mesa_told_to_rasterize", {}, {}, "1", {"i915"}, Renderer::Software},
                    Case{"mesa_told_not_to", {}, {}, "0", {"i915"}, Renderer::OpenGL},
                    Case{"the_toolkits_variable", {}, "software", {}, {"i915"}, Renderer::LeftToEnvironment},
                    Case{"option_software_over_a_gpu", "software", {}, {}, {"i915"}, Renderer::Software},
                    Case{"option_gl_without_a_gpu", "gl", "software", "1", {}, Renderer::OpenGL}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(RendererChoice, AnUnknownOptionValueIsRefused) {
    EXPECT_FALSE(RendererChoice::decide(QStringLiteral("vulkan"), {}, {}, {}));
}

} // namespace
