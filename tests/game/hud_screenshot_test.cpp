// Draws the gameplay HUD with the real GL interface renderer on an X server without a
// display (Xvfb, software GL) and checks the picture.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/VirtualDisplay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/interface/hud/GameplayHud.h"
#include "game/match/GameManager.h"
#include "support/GameFixture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

extern char** environ;

using engine::GameObject;

namespace {

// One size serves the virtual display, the window, the viewport and the read-back. A picture is
// therefore 1280 * 720 * 4 = 3,686,400 bytes, and the sampling formulas below hold only while all
// of these agree.
constexpr int W = 1280, H = 720;

// SetUp makes sure a display name is available, each test opens its own window and context through
// OpenGl(), and TearDown undoes this in reverse. Tests release the renderer's GL objects
// themselves, because that needs the context to be still alive.
class HudScreenshotTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        const char* d = std::getenv("DISPLAY");
        // An empty DISPLAY counts as unset. A display that already exists is used as it is and
        // left alone afterwards.
        if (!d || !*d) StartXvfb();
        // Has to be in the environment before the context is created, since the GL library picks
        // its driver then.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }
    void TearDown() override {
        // The context goes before its window, and SDL lets go of the X connection before the
        // server behind it is dropped. Both pointers are still null if OpenGl() failed early.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (display) {
            display.reset();
            // Without this the next test in the same process would find the name of a server that
            // is gone and would not start its own.
            unsetenv("DISPLAY");
        }
        GameFixture::TearDown();
    }
    // A private display of our own: the server picks a free number itself, so tests running
    // side by side never collide.
    void StartXvfb() {
        std::string error;
        // A failed start is not an error here: `display` stays null, DISPLAY stays unset, and
        // OpenGl() decides whether the test can run.
        display = engine::render::VirtualDisplay::Start(error, W, H);
        if (display) setenv("DISPLAY", display->name().c_str(), 1);
    }
    // Stops at the first failing step, so SDL_GetError() can explain the skip; whatever was
    // created by then is kept in the members for TearDown.
    bool OpenGl() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        // SDL applies these attributes when it creates the window and context, so they must come
        // first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("hud", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return false;
        context = SDL_GL_CreateContext(window);
        return context != nullptr;
    }

    // The pixels of the window's back buffer; GL rows start at the bottom.
    struct Picture {
        std::vector<unsigned char> px;
        // Takes x from the left and y from the top, both within the picture, and drops alpha.
        // At(0, 0) reads GL row 719, which starts at byte 719 * 1280 * 4 = 3,681,280.
        std::array<int, 3> At(int x, int y) const {
            const size_t i = (static_cast<size_t>(H - 1 - y) * W + static_cast<size_t>(x)) * 4;
            return {px[i], px[i + 1], px[i + 2]};
        }
    };
    // Needs a current context and a renderer that already has its GL objects and viewport. The
    // pixels are read before any buffer swap, after which the back buffer's content would be
    // undefined.
    static Picture DrawOnBlack(engine::ui::UiRenderer& renderer) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, W, H);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.Draw();
        Picture p{std::vector<unsigned char>(static_cast<size_t>(W * H * 4))};
        // A row is 5120 bytes, a multiple of GL's default pack alignment of 4, so no padding
        // creeps in between rows.
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, p.px.data());
        return p;
    }

    std::unique_ptr<engine::render::VirtualDisplay> display;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

TEST_F(HudScreenshotTest, TheHudIsDrawnWithTheJoystickWhereTheLayoutPutsIt) {
    if (!OpenGl()) GTEST_SKIP() << "no X server or GL context available: " << SDL_GetError();
    engine::Prefs::Instance().SetInt("TutorialLevel", 1);
    world->LoadSceneNow("MainScene");
    // Matches the renderer's viewport, so the joystick's screen rectangle can be used directly as
    // pixel positions further down.
    world->GetSystem<engine::input::InputSystem>().screenSize = {W, H};
    world->Advance(11.5, 0.02f);  // the controls are up
    auto& renderer = world->GetSystem<engine::ui::UiRenderer>();
    renderer.InitGl();
    renderer.SetViewport({W, H}, {W, H});

    // Drawing into a texture keeps the result independent of the hidden window. The framebuffer
    // stays bound through the clear, the draw and the read-back.
    GLuint fbo = 0, colour = 0;
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, W, H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glClearColor(0.2f, 0.3f, 0.2f, 1);  // stands in for the arena
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.Draw();
    EXPECT_GT(renderer.lastQuadCount(), 20u);
    std::vector<unsigned char> px(static_cast<size_t>(W * H * 4));
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL holds an error until it is asked for, so this also covers the setup calls above.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // GL rows start at the bottom.
    auto at = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(H - 1 - y) * W + static_cast<size_t>(x)) * 4;
        return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
    };
    // Optional dump for looking at the picture by eye. It comes before the pixel checks, so it is
    // written even when they fail; rows are reversed because PNG starts at the top.
    if (const char* out = std::getenv("WOB_HUD_SCREENSHOT")) {
        std::vector<unsigned char> flipped(px.size());
        for (int y = 0; y < H; ++y)
            std::copy_n(&px[static_cast<size_t>(H - 1 - y) * W * 4], W * 4,
                        &flipped[static_cast<size_t>(y) * W * 4]);
        stbi_write_png(out, W, H, 4, flipped.data(), W * 4);
    }
    // The clear colour in bytes: 0.2 * 255 = 51 and 0.3 * 255 = 76.5, taken as 77. The tolerance
    // below absorbs the rounding.
    const std::array<int, 3> background{51, 77, 51};
    // Sums the distance over the three channels: 13 off in each gives 39 and still counts as
    // background, 14 in each gives 42 and does not.
    auto differs = [&](std::array<int, 3> c) {
        return std::abs(c[0] - background[0]) + std::abs(c[1] - background[1]) +
                   std::abs(c[2] - background[2]) >
               40;
    };

    // Not blank: many colours, and plenty of pixels away from the background.
    std::set<int> colours;
    int changed = 0;
    // Every fourth pixel both ways gives 320 * 180 = 57,600 samples, so the 500 required below is
    // just under one percent.
    for (int y = 0; y < H; y += 4)
        for (int x = 0; x < W; x += 4) {
            const auto c = at(x, y);
            colours.insert(c[0] << 16 | c[1] << 8 | c[2]);
            changed += differs(c);
        }
    EXPECT_GT(colours.size(), 30u);
    EXPECT_GT(changed, 500);

    // The joystick: knob at the centre, ring near the edge, background between them and outside.
    engine::ui::Rect stick;
    GameplayHud& hud = *GameManager::instance->gameplayHud;
    ASSERT_TRUE(world->GetSystem<engine::ui::UiSystem>().ScreenRect(hud.joystick->gameObject(), stick));
    const int cx = static_cast<int>(stick.center().x), cy = static_cast<int>(stick.center().y);
    // Half the width serves as the radius in both directions, so the rectangle is taken to be
    // square.
    const int r = static_cast<int>(stick.w * 0.5f);
    EXPECT_LT(cx, W / 4);
    EXPECT_GT(cy, H * 6 / 10);
    EXPECT_TRUE(differs(at(cx, cy))) << "knob";
    // Multiplying before dividing matters in integers: r = 100 gives 90, while 9 / 10 * r would
    // give 0.
    EXPECT_TRUE(differs(at(cx + r * 9 / 10, cy))) << "ring";
    EXPECT_TRUE(differs(at(cx, cy - r * 9 / 10))) << "ring";
    // 42 percent along both axes is about 59 percent of the radius from the centre, on the
    // diagonal.
    EXPECT_FALSE(differs(at(cx + r * 42 / 100, cy + r * 42 / 100))) << "between knob and ring";
    EXPECT_FALSE(differs(at(cx + r + 20, cy - r - 20))) << "outside";

    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &colour);
    renderer.ReleaseGl();
}

TEST_F(HudScreenshotTest, AWorldSpaceBarFacingTheCameraIsDrawnWhereItStandsAndReadsLeftToRight) {
    if (!OpenGl()) GTEST_SKIP() << "no X server or GL context available: " << SDL_GetError();
    GameObject* bar = world->CreateGameObject("HealthBar");
    auto* canvas = bar->AddComponent<engine::ui::Canvas>();
    canvas->renderMode = engine::ui::CanvasMode::WorldSpace;
    // Turns the 200 by 40 rectangle into a bar 2 by 0.4 world units in size.
    canvas->worldUnitsPerUnit = 0.01f;
    bar->AddComponent<engine::ui::RectTransform>()->sizeDelta = {200, 40};
    bar->transform().SetPosition({0, 0, 5});
    // Facing back at the camera swaps the bar's own left and right as the viewer sees them, which
    // is why the checks insist on the side where the fill starts.
    bar->transform().LookAt({0, 0, 0});  // what the billboard components do
    auto layer = [&](const char* name, engine::Color c, float fill) {
        GameObject* o = world->CreateGameObject(name, &bar->transform());
        o->AddComponent<engine::ui::RectTransform>()->SetStretched();
        auto* img = o->AddComponent<engine::ui::Image>();
        img->color = c;
        img->fillMethod = engine::ui::FillMethod::Horizontal;
        img->fillAmount = fill;
    };
    layer("Back", engine::Color(1, 0, 0, 1), 1);
    // Added after the full red layer, which it has to cover on its half.
    layer("Fill", engine::Color(0, 1, 0, 1), 0.5f);

    auto& renderer = world->GetSystem<engine::ui::UiRenderer>();
    renderer.InitGl();
    renderer.SetViewport({W, H}, {W, H});
    const auto view = glm::lookAtLH(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    // Half the view height at distance 5 is 5 * tan(30°) = 2.89, so one unit is about 125 pixels
    // and the bar about 249 by 50. The float cast keeps the aspect at 1.78 instead of 1.
    const auto proj = glm::perspectiveLH_NO(glm::radians(60.0f), float(W) / H, 0.3f, 100.0f);
    renderer.SetWorldCamera(proj * view);
    const Picture picture = DrawOnBlack(renderer);
    auto at = [&](int x, int y) { return picture.At(x, y); };
    // 2 m wide at 5 m: about 250 pixels across the middle of the screen.
    EXPECT_GT(at(W / 2 - 60, H / 2)[1], 200) << "the filled half is on the viewer's left";
    EXPECT_LT(at(W / 2 - 60, H / 2)[0], 50);
    EXPECT_GT(at(W / 2 + 60, H / 2)[0], 200) << "the empty half is red";
    // 200 pixels out is past the bar's half width of about 125, and 60 down is past its half
    // height of about 25, so the black clear must be untouched.
    EXPECT_EQ(at(W / 2 + 200, H / 2)[0], 0) << "nothing beyond the bar";
    EXPECT_EQ(at(W / 2, H / 2 + 60)[0], 0);
    renderer.ReleaseGl();
}

TEST_F(HudScreenshotTest, APictureImageShowsItsSpritePixelsTinted) {
    if (!OpenGl()) GTEST_SKIP() << "no X server or GL context available: " << SDL_GetError();
    GameObject* c = world->CreateGameObject("Canvas");
    c->AddComponent<engine::ui::Canvas>();
    GameObject* o = world->CreateGameObject("Emoji", &c->transform());
    o->AddComponent<engine::ui::RectTransform>()->SetAnchored({0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* img = o->AddComponent<engine::ui::Image>();
    // Top row red, green; bottom row blue, transparent.
    img->texture = std::make_shared<engine::render::Sprite>(
        "quad", 2, 2, std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0});
    // A white tint leaves the sprite's own colours unchanged.
    img->color = engine::Color(1, 1, 1, 1);
    world->GetSystem<engine::input::InputSystem>().screenSize = {W, H};
    auto& renderer = world->GetSystem<engine::ui::UiRenderer>();
    renderer.InitGl();
    renderer.SetViewport({W, H}, {W, H});
    const Picture picture = DrawOnBlack(renderer);
    auto at = [&](int x, int y) { return picture.At(x, y); };
    // 400 canvas units are 267 pixels in a 720-high window: quadrant centres at about ±67.
    EXPECT_GT(at(W / 2 - 60, H / 2 - 60)[0], 200);  // red, top left
    // Samples sit 60 pixels off the centre lines, well inside a quadrant and away from the seams
    // where neighbouring texels may blend.
    EXPECT_GT(at(W / 2 + 60, H / 2 - 60)[1], 200);  // green, top right
    EXPECT_GT(at(W / 2 - 60, H / 2 + 60)[2], 200);  // blue, bottom left
    // The fourth texel has zero alpha, so blending has to leave the black clear colour showing.
    const auto clear = at(W / 2 + 60, H / 2 + 60);
    EXPECT_LT(clear[0] + clear[1] + clear[2], 30);  // transparent: the background shows
    renderer.ReleaseGl();
}

}  // namespace
