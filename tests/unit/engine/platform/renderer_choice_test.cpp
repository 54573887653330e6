// The window's renderer choice: the PELTO_RENDERER values, and telling a software rasteriser
// behind OpenGL from a GPU by its GL_RENDERER string.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/RendererChoice.h"

using engine::RendererPreference;

TEST(RendererChoice, PreferencesParseAndOnlySoftwareSkipsTheAcceleratedRenderer) {
    struct Case {
        const char* text;
        RendererPreference want;
        bool known;
        bool accelerated;
    };
    // Matching ignores case but takes whole words only: "soft" is unknown, not a short form of
    // "software". The empty text counts as known, while an unknown one still yields Auto, so the
    // flag alone tells a typo from a real "auto".
    const Case cases[] = {
        {"", RendererPreference::Auto, true, true},
        {"auto", RendererPreference::Auto, true, true},
        {"AUTO", RendererPreference::Auto, true, true},
        {"gpu", RendererPreference::Auto, false, true},
        {"software", RendererPreference::Software, true, false},
        {"Software", RendererPreference::Software, true, false},
        {"opengl", RendererPreference::OpenGL, true, true},
        {"OpenGL", RendererPreference::OpenGL, true, true},
        {"soft", RendererPreference::Auto, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected value, so a parse that never writes the flag
        // fails the check below.
        bool known = !c.known;
        RendererPreference got = engine::parseRendererPreference(c.text, &known);
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(known, c.known);
        EXPECT_EQ(engine::triesAcceleratedRenderer(got), c.accelerated);
    }
}

TEST(RendererChoice, TheEnvironmentOverridesAndAnUnknownValueMeansAuto) {
    struct Case {
        const char* value;  // null: unset
        RendererPreference want;
    };
    for (const Case& c : {Case{nullptr, RendererPreference::Auto}, Case{"software", RendererPreference::Software},
                          Case{"fast", RendererPreference::Auto}}) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        // The last argument of setenv makes it replace the value left by the previous round; a
        // null value has to go through unsetenv instead.
        if (c.value)
            setenv("PELTO_RENDERER", c.value, 1);
        else
            unsetenv("PELTO_RENDERER");
        EXPECT_EQ(engine::rendererPreferenceFromEnvironment(), c.want);
    }
    // The loop ends with "fast" still set, and the environment belongs to the whole process, so
    // later tests would read it.
    unsetenv("PELTO_RENDERER");
}

TEST(RendererChoice, SoftwareRasterisersAreToldFromGPUs) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // The AMD string names LLVM as its shader compiler and is still a GPU, so finding "LLVM" in
    // the text is not enough to call a renderer software. An empty string gives no evidence and
    // counts as not software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1650/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glRenderer);
        EXPECT_EQ(engine::isSoftwareRasteriser(c.glRenderer), c.software);
    }
    EXPECT_EQ(engine::describeRenderer("opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"),
              "renderer: opengl (llvmpipe (LLVM 15.0.6, 256 bits); a software rasteriser, no GPU)");
    EXPECT_EQ(engine::describeRenderer("opengl", "NVIDIA GeForce GTX 1650/PCIe/SSE2"),
              "renderer: opengl (NVIDIA GeForce GTX 1650/PCIe/SSE2)");
    // With no GL string the bracketed part is dropped altogether, the software note included.
    EXPECT_EQ(engine::describeRenderer("software", ""), "renderer: software");
}
