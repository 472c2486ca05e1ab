// Rendering through OpenGL: these tests draw for real, on a private Xvfb with Mesa's
// software rasteriser when there is no display. They skip only when no X server can be
// started at all.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "content/dev/RenderTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/HighlightEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/VirtualDisplay.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::render;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Mean colour of a region given in fractions of the picture.
    Color Mean(float x0, float y0, float x1, float y1) const {
        double sum[3] = {0, 0, 0};
        long n = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x, ++n)
                for (int c = 0; c < 3; ++c)
                    sum[c] += rgb[(static_cast<size_t>(y) * width + x) * 3 + c] / 255.0;
        return n ? Color(static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n),
                         static_cast<float>(sum[2] / n))
                 : Color();
    }
    size_t Differing(const Picture& o) const {
        size_t d = 0;
        for (size_t i = 0; i + 2 < rgb.size() && i + 2 < o.rgb.size(); i += 3)
            if (std::abs(rgb[i] - o.rgb[i]) + std::abs(rgb[i + 1] - o.rgb[i + 1]) +
                    std::abs(rgb[i + 2] - o.rgb[i + 2]) >
                30)
                ++d;
        return d;
    }
};

Picture Load(const std::filesystem::path& file) {
    // RENDER_TEST_SAVE_DIR keeps the pictures for a person to look at.
    if (const char* keep = std::getenv("RENDER_TEST_SAVE_DIR");
        keep && *keep && std::filesystem::exists(file)) {
        std::error_code ec;
        std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return p;
    p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

std::unique_ptr<VirtualDisplay>& Display() {
    static std::unique_ptr<VirtualDisplay> d;
    return d;
}

class RenderGlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        if (!VirtualDisplay::HaveDisplay() && !Display()) Display() = VirtualDisplay::Start(startError());
        content::RegisterRenderTestScene();
    }
    static std::string& startError() {
        static std::string e;
        return e;
    }
    void SetUp() override {
        if (!VirtualDisplay::HaveDisplay()) GTEST_SKIP() << "no X server could be started: " << startError();
    }
    ScreenshotResult Shoot(const std::string& scene, double at, const std::filesystem::path& out,
                           std::function<void(World&)> tweak = nullptr) {
        World world;
        ScreenshotOptions o;
        o.width = 640;
        o.height = 360;
        o.startVirtualDisplay = false;
        if (tweak) o.onGlReady = [&](World& w, int, int) { tweak(w); };
        return Screenshot::Capture(world, scene, at, out, o);
    }
    testing_support::TempDir dir;
};

TEST_F(RenderGlTest, RenderTestSceneShowsWaterFloorAndSky) {
    const auto file = dir.path() / "shot.png";
    const ScreenshotResult r = Shoot(content::RenderTestSceneName, 1.0, file);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GT(r.stats.drawCalls, 5);
    EXPECT_GT(r.stats.triangles, 1000);
    const Picture p = Load(file);
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 360);

    // Not blank: the picture holds many different colours.
    std::set<int> colours;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3 * 7)
        colours.insert((p.rgb[i] >> 3) << 10 | (p.rgb[i + 1] >> 3) << 5 | (p.rgb[i + 2] >> 3));
    EXPECT_GT(colours.size(), 100u);

    // Water in the lower corners: bluish.
    for (float x0 : {0.0f, 0.9f}) {
        const Color water = p.Mean(x0, 0.88f, x0 + 0.1f, 1.0f);
        EXPECT_GT(water.b, water.r + 0.2f) << "corner at x " << x0;
        EXPECT_GT(water.b, water.g) << "corner at x " << x0;
    }
    // The arena floor under the middle of the view: green.
    const Color floor = p.Mean(0.45f, 0.52f, 0.55f, 0.6f);
    EXPECT_GT(floor.g, floor.r + 0.15f);
    EXPECT_GT(floor.g, floor.b + 0.15f);
    // Sky along the top edge: light blue.
    const Color sky = p.Mean(0.3f, 0.0f, 0.7f, 0.04f);
    EXPECT_GT(sky.b, 0.8f);
    EXPECT_GT(sky.b, sky.r);
}

TEST_F(RenderGlTest, HighlightChangesThePictureOnlyWhenSwitchedOn) {
    const auto on = dir.path() / "on.png", off = dir.path() / "off.png", again = dir.path() / "again.png";
    // The same scene with the leader's highlight switched off.
    if (!SceneManager::Find("RenderTestUnlit"))
        SceneManager::Register("RenderTestUnlit", 150, [](World& w) {
            SceneManager::Find(content::RenderTestSceneName)->build(w);
            for (HighlightEffect* h : w.FindObjectsOfType<HighlightEffect>(true)) h->SetHighlighted(false);
        });
    ASSERT_TRUE(Shoot(content::RenderTestSceneName, 0.5, on).ok);
    ASSERT_TRUE(Shoot("RenderTestUnlit", 0.5, off).ok);
    ASSERT_TRUE(Shoot(content::RenderTestSceneName, 0.5, again).ok);
    const Picture a = Load(on), b = Load(off), c = Load(again);
    EXPECT_GT(a.Differing(b), 500u);  // outline and glow around the dino
    EXPECT_EQ(a.Differing(c), 0u);    // and the same picture every time
}

TEST_F(RenderGlTest, DrawingAlikePartsTogetherLeavesThePictureAsItWas) {
    // The scene's fighter is a dozen parts in a few materials, with outlines and a highlight.
    const auto together = dir.path() / "together.png", apart = dir.path() / "apart.png";
    const ScreenshotResult a = Shoot(content::RenderTestSceneName, 0.5, together);
    const ScreenshotResult b = Shoot(content::RenderTestSceneName, 0.5, apart,
                                     [](World& w) { w.GetSystem<RenderSystem>().dynamicBatching = false; });
    ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
    EXPECT_LT(a.stats.drawCalls, b.stats.drawCalls);
    EXPECT_EQ(a.stats.triangles, b.stats.triangles);
    // Only rounding may move a pixel or two on an edge.
    EXPECT_LE(Load(together).Differing(Load(apart)), 20u);
}

TEST_F(RenderGlTest, TimedFramesUpToTheShotAreReported) {
    World world;
    ScreenshotOptions o;
    o.width = 320;
    o.height = 180;
    o.startVirtualDisplay = false;
    o.drawnFrames = 5;
    const ScreenshotResult r =
        Screenshot::Capture(world, content::RenderTestSceneName, 0.5, dir.path() / "t.png", o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.framesTimed, 5);
    EXPECT_GT(r.frameMeanMs, 0);
    EXPECT_GE(r.frameMaxMs, r.frameMeanMs);
    EXPECT_GT(r.frameCpuMeanMs, 0);
    EXPECT_GE(r.frameCpuMaxMs, r.frameCpuMeanMs);
    EXPECT_GE(r.drawCallsMax, r.stats.drawCalls);
    EXPECT_EQ(world.GetSystem<RenderSystem>().framesRendered(), 5);
    // The shot is still taken at the time asked for.
    EXPECT_NEAR(world.unscaledTime(), 0.5, o.frameTime * 1.01);
}

TEST_F(RenderGlTest, UnwritablePathIsNamed) {
    const auto file = dir.path() / "missing-folder" / "shot.png";
    const ScreenshotResult r = Shoot(content::RenderTestSceneName, 0, file);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(file.string()), std::string::npos) << r.error;
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(RenderGlTest, UnknownSceneIsReported) {
    const ScreenshotResult r = Shoot("NoSuchScene", 0, dir.path() / "x.png");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("NoSuchScene"), std::string::npos) << r.error;
}

TEST_F(RenderGlTest, WindowHotKeysReachTheWindowWhoeverDrainsTheQueue) {
    platform::WindowOptions o;
    o.hidden = true;
    o.width = 320;
    o.height = 200;
    std::string error;
    auto window = platform::Window::Open(o, error);
    ASSERT_TRUE(window) << error;
    EXPECT_FALSE(window->glVersion().empty());
    EXPECT_EQ(window->drawableWidth(), 320);

    World world;
    auto& render = world.GetSystem<RenderSystem>();
    render.SetRenderer(std::make_unique<GlRenderer>());
    render.AttachWindow(window.get());
    auto press = [](SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
        SDL_FlushEvent(SDL_KEYDOWN);  // drained by someone else: the watch has seen it
    };
    press(SDLK_F3);
    world.Frame(1.0f / 60);
    EXPECT_TRUE(render.statsOverlay);
    EXPECT_EQ(render.viewportWidth(), 320);
    EXPECT_GT(render.stats().drawCalls, 0);  // the stats panel itself
    press(SDLK_F11);
    world.Frame(1.0f / 60);  // applied when the frame is presented
    EXPECT_TRUE(window->fullscreen());
    press(SDLK_F11);
    world.Frame(1.0f / 60);
    EXPECT_FALSE(window->fullscreen());
    render.AttachWindow(nullptr);
    render.SetRenderer(nullptr);
}

// The first frame of a renderer is drawn at once; the second first builds every pass's
// shaders (a software GL compiles them at first use, which stalled the first frames of a
// scene), and leaves no trace of it in the picture.
TEST_F(RenderGlTest, SecondFramePreparesEveryPassAndDrawsTheSamePicture) {
    platform::WindowOptions o;
    o.hidden = true;
    o.width = 320;
    o.height = 180;
    std::string error;
    auto window = platform::Window::Open(o, error);
    ASSERT_TRUE(window) << error;
    // One frame of the test scene (outlines, a highlight, water, sprites) at 0.5 s.
    auto draw = [](bool prepareFirst, bool& preparedAfterFirst, bool& preparedAfterSecond) {
        World world;
        auto& render = world.GetSystem<RenderSystem>();
        auto owned = std::make_unique<GlRenderer>();
        GlRenderer* gl = owned.get();
        gl->SetOffscreenTarget(320, 180);
        render.SetRenderer(std::move(owned));
        render.SetViewport(320, 180);
        if (prepareFirst) gl->Prepare();
        render.renderingEnabled = false;
        world.LoadSceneNow(content::RenderTestSceneName);
        while (world.unscaledTime() < 0.5 - 1.5f / 60) world.Frame(1.0f / 60);
        render.renderingEnabled = true;
        world.Frame(1.0f / 60);
        preparedAfterFirst = gl->prepared();
        int w = 0, h = 0;
        std::vector<uint8_t> first = gl->ReadPixels(w, h);
        world.Frame(1.0f / 60);
        preparedAfterSecond = gl->prepared();
        render.SetRenderer(nullptr);
        return first;
    };
    bool afterFirst = true, afterSecond = false;
    const std::vector<uint8_t> plain = draw(false, afterFirst, afterSecond);
    EXPECT_FALSE(afterFirst);
    EXPECT_TRUE(afterSecond);
    const std::vector<uint8_t> prepared = draw(true, afterFirst, afterSecond);
    EXPECT_TRUE(afterFirst);
    ASSERT_EQ(plain.size(), prepared.size());
    size_t differing = 0;
    for (size_t i = 0; i < plain.size(); ++i) differing += plain[i] != prepared[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

// Without a usable display the screenshot stops with one message that says what is
// missing and how to run without graphics.
TEST_F(RenderGlTest, NoDisplayGivesOneClearMessage) {
    const std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    struct Case {
        const char* display;  // null: unset
        const char* expected;
    };
    // A display that does not answer, with SDL held to X11 (its other drivers could
    // otherwise find a GL context elsewhere).
    for (const Case& c : {Case{nullptr, "no display"}, Case{":4711", "display"}}) {
        if (c.display)
            setenv("DISPLAY", c.display, 1);
        else
            unsetenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        const ScreenshotResult r = Shoot(content::RenderTestSceneName, 0, dir.path() / "x.png");
        SCOPED_TRACE(c.display ? c.display : "unset");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("--headless"), std::string::npos) << r.error;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
    }
    unsetenv("SDL_VIDEODRIVER");
    setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
