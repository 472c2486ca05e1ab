#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "content/dev/CameraFollowScene.h"
#include "content/scenes/CameraRig.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/fighters/CameraRequests.h"
#include "game/fighters/Controller.h"
#include "game/interface/camera/CameraController.h"
#include "game/interface/camera/CameraShake.h"
#include "game/interface/camera/DisableMeshRendererBetweenPlayerAndCamera.h"
#include "game/interface/camera/LookToTarget.h"
#include "game/interface/camera/ManualCameraClipping.h"
#include "game/interface/camera/MouseOrbitImproved.h"
#include "game/interface/camera/VehicleCameraController.h"
#include "game/interface/hud/GameplayHud.h"
#include "support/GameFixture.h"

using namespace engine;
using engine::input::InputEvent;
using engine::input::Key;
using Mode = VehicleCameraController::Mode;

namespace {

// Heading in degrees, 0 along +z and 90 along +x, taken from the flattened forward vector so that
// pitch does not disturb it. The result runs from -180 to 180: a rotation of 200 reads as -160,
// which is why headings are compared through HeadingGap.
float Yaw(const Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * math::Rad2Deg;
}

// Angle between two headings, in [0, 180].
float HeadingGap(float a, float b) {
    // Removes whole turns first, then takes the shorter way round: 350 and 10 differ by 340, which
    // becomes 20, while -160 and 200 differ by 360, which becomes 0.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

// A target walked about by the test, a rig behind it with the camera as its child, and
// the gameplay HUD whose touch pad the rig reads. Keys come through a scripted source.
class CameraRigTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        world->GetSystem<render::RenderSystem>().watched = true;  // scenery fades for a viewer
        script = std::make_shared<input::ScriptedInputSource>();
        world->GetSystem<input::InputSystem>().AddSource(script);
        world->GetSystem<ui::UiSystem>();
        hud = world->Instantiate("Hud/GameplayHUD")->GetComponent<GameplayHud>();
        hud->loadingScreen->SetActive(false);  // no match driver fades it out here

        targetObj = world->CreateGameObject("Target");
        fighter = targetObj->AddComponent<Controller>();
        rigObj = world->CreateGameObject("CameraRig");
        rigObj->transform().SetPosition({0, 5, -10});
        rig = rigObj->AddComponent<VehicleCameraController>();
        rig->target = &targetObj->transform();
        rig->touchpad = hud->touchPad;
        camObj = world->CreateGameObject("Main Camera", &rigObj->transform());
        camObj->SetTag("MainCamera");
        camObj->AddComponent<render::Camera>();
        shake = camObj->AddComponent<CameraShake>();
        world->AdvanceFrames(2);
    }
    // Moves the target by `velocity` every frame for `seconds`.
    void Walk(const Vector3& velocity, double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            targetObj->transform().Translate(velocity / 60.0f);
            world->AdvanceFrames(1);
        }
    }
    void HoldKey(Key k, double seconds) {
        script->PressKey(k);
        world->Advance(seconds);
        script->ReleaseKey(k);
        world->AdvanceFrames(1);
    }

    std::shared_ptr<input::ScriptedInputSource> script;
    GameplayHud* hud = nullptr;
    GameObject* targetObj = nullptr;
    Controller* fighter = nullptr;
    GameObject* rigObj = nullptr;
    VehicleCameraController* rig = nullptr;
    GameObject* camObj = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraRigTest, FollowSettlesBehindARunningTargetAndKeepsItInView) {
    const auto& s = rig->smoothFollowSettings;
    Walk({6, 0, 0}, 4);  // running along +x: the rig swings round behind, at yaw 90
    const Vector3 target = targetObj->transform().position();
    const Vector3 rigPos = rigObj->transform().position();
    EXPECT_LT(HeadingGap(Yaw(rigObj->transform()), 90), 5);
    // The horizontal distance is held to a centimetre even while the target is running; the height
    // gets a looser tolerance because it is damped.
    EXPECT_NEAR(std::hypot(rigPos.x - target.x, rigPos.z - target.z), s.distance, 0.01f);
    EXPECT_NEAR(rigPos.y, target.y + s.height, 0.05f);
    EXPECT_LT(rigPos.x, target.x);
    // It looks at the point above the target.
    const Vector3 look = target + Vector3(0, s.height * s.viewHeightRatio, 0) - rigPos;
    EXPECT_LT(math::Angle(rigObj->transform().forward(), look), 0.1f);
}

TEST_F(CameraRigTest, StandingStillKeepsTheHeadingTurningOnTheSpotIsFollowedOnlyWithoutVelocity) {
    Walk({6, 0, 0}, 3);
    const float heading = Yaw(rigObj->transform());
    EXPECT_LT(HeadingGap(heading, 90), 3);
    // Standing, then creeping slower than 1 m/s, then turning on the spot: the view stays.
    world->Advance(1);
    // Creeping along +z is at right angles to the current view, so a rig that took its heading
    // from this motion would visibly swing from 90 towards 0.
    Walk({0, 0, 0.5f}, 1);
    targetObj->transform().SetRotation(math::Euler(0, 200, 0));
    world->Advance(2);
    EXPECT_LT(HeadingGap(Yaw(rigObj->transform()), heading), 0.5f);
    // Following the facing instead of the motion, the rig turns to the target's yaw.
    rig->smoothFollowSettings.followVelocity = false;
    // The turn is damped, so it is given 3 seconds to arrive instead of being checked on the next
    // frame.
    world->Advance(3);
    EXPECT_LT(HeadingGap(Yaw(rigObj->transform()), 200), 2);
}

TEST_F(CameraRigTest, ATargetPutElsewhereIsLookedAtFromBehindAtOnceAFastOneIsFollowed) {
    Walk({0, 0, 6}, 2);
    // Flung 8 m sideways in one long frame (a trap's launch on a slow machine): followed as usual.
    targetObj->transform().Translate({8, 0, 0});
    world->Frame(0.2);
    EXPECT_GT(HeadingGap(Yaw(rigObj->transform()), 0), 20) << "swinging after it, not cut";
    EXPECT_LT(HeadingGap(Yaw(rigObj->transform()), 0), 80);
    // Put 30 m away in one ordinary frame: the view is behind it at once, facing its way.
    targetObj->transform().SetPositionAndRotation({-30, 0, 10}, math::Euler(0, -90, 0));
    world->AdvanceFrames(1);
    EXPECT_LT(HeadingGap(Yaw(rigObj->transform()), -90), 0.5f);
    EXPECT_NEAR(math::Distance(rigObj->transform().position(), Vector3(-30 + 10, 5, 10)), 0, 0.01f);
}

TEST_F(CameraRigTest, HeightIsDampedAfterAJump) {
    Walk({0, 0, 6}, 2);
    const float before = rigObj->transform().position().y;
    // The jump happens within a single frame. At a damping of 2 per second that frame closes about
    // 2/60 of the 3 m, or 0.1 m, which fits under the limit of 0.2. After 4 seconds about a
    // millimetre is left.
    targetObj->transform().Translate({0, 3, 0});
    world->AdvanceFrames(1);
    const float rise = rigObj->transform().position().y - before;
    EXPECT_GT(rise, 0);
    EXPECT_LT(rise, 0.2f);  // a frame's worth of the 2 per second damping, not the whole 3 m
    world->Advance(4);
    EXPECT_NEAR(rigObj->transform().position().y, targetObj->transform().position().y + 5, 0.01f);
}

TEST_F(CameraRigTest, ThePausedFrameMovesNothing) {
    Walk({0, 0, 6}, 1);
    const Vector3 at = rigObj->transform().position();
    world->SetTimeScale(0);
    // The target is moved while no game time passes. The first frame after the pause then sees a
    // jump that built up over frames of zero length, and the finiteness check would catch a speed
    // computed by dividing by that zero.
    targetObj->transform().Translate({3, 0, 0});
    world->AdvanceFrames(5);
    world->SetTimeScale(1);
    EXPECT_EQ(rigObj->transform().position(), at);
    world->AdvanceFrames(1);
    const Vector3 p = rigObj->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(CameraRigTest, TheRigsCameraTakesTheViewFromAnOverviewCamera) {
    GameObject* overview = world->CreateGameObject("Overview");
    overview->SetTag("MainCamera");
    auto* overviewCam = overview->AddComponent<render::Camera>();
    GameObject* other = world->CreateGameObject("CloseUp");  // not the main camera: left alone
    auto* otherCam = other->AddComponent<render::Camera>();
    GameObject* secondRig = world->CreateGameObject("LaterRig");
    secondRig->AddComponent<VehicleCameraController>();
    GameObject* secondCam = world->CreateGameObject("RigCamera", &secondRig->transform());
    secondCam->SetTag("MainCamera");
    auto* rigCam = secondCam->AddComponent<render::Camera>();
    world->AdvanceFrames(1);
    EXPECT_FALSE(overviewCam->enabled());
    EXPECT_TRUE(otherCam->enabled());
    EXPECT_TRUE(rigCam->enabled());
    EXPECT_EQ(render::Camera::main(), rigCam);
}

TEST_F(CameraRigTest, TheCameraKeyAndButtonCycleTheModes) {
    struct Case {
        Mode from;
        int byButton;  // mode after CameraButtonClicked
    };
    // Modes are compared as numbers because stepping on from Front gives 4. SmoothFollow and
    // MouseOrbit alternate, and Fixed leads into that pair.
    for (const Case c : {Case{Mode::Fixed, 1}, Case{Mode::SmoothFollow, 2}, Case{Mode::MouseOrbit, 1},
                         Case{Mode::Front, 4}}) {
        rig->mode = c.from;
        rig->CameraButtonClicked();
        EXPECT_EQ(static_cast<int>(rig->mode), c.byButton) << static_cast<int>(c.from);
    }
    rig->mode = Mode::SmoothFollow;
    world->AdvanceFrames(1);
    script->PressKey(Key::C);
    world->AdvanceFrames(1);
    EXPECT_EQ(rig->mode, Mode::MouseOrbit);
    script->ReleaseKey(Key::C);
    script->PressKey(Key::C);
    // The release and the new press are queued together, so two frames are given for the key to
    // count as pressed afresh.
    world->AdvanceFrames(2);
    EXPECT_EQ(rig->mode, Mode::SmoothFollow);
    // A controller's Back button is the same action.
    script->Push(InputEvent::PadPress(input::PadButton::Back));
    world->AdvanceFrames(1);
    EXPECT_EQ(rig->mode, Mode::MouseOrbit);

    // From Front the key gives mode 4, and the rig no longer moves.
    rig->mode = Mode::Front;
    world->AdvanceFrames(1);
    EXPECT_EQ(rigObj->transform().position(),
              targetObj->transform().position());  // Front without a viewpoint
    script->ReleaseKey(Key::C);
    script->PressKey(Key::C);
    world->AdvanceFrames(2);
    EXPECT_EQ(static_cast<int>(rig->mode), 4);
    const Vector3 at = rigObj->transform().position();
    // The target walks 6 m away while the rig has to stay exactly where it was.
    Walk({6, 0, 0}, 1);
    EXPECT_EQ(rigObj->transform().position(), at);
}

TEST_F(CameraRigTest, FixedAndFrontCopyTheirViewpoints) {
    GameObject* fixedPoint = world->CreateGameObject("Fixed");
    fixedPoint->transform().SetPositionAndRotation({4, 8, 4}, math::Euler(30, 200, 0));
    rig->targetFixedPosition = &fixedPoint->transform();
    rig->mode = Mode::Fixed;
    // A single frame is enough because this mode copies the viewpoint outright, with no damping.
    world->AdvanceFrames(1);
    EXPECT_EQ(rigObj->transform().position(), fixedPoint->transform().position());
    EXPECT_LT(math::Angle(rigObj->transform().rotation(), fixedPoint->transform().rotation()), 0.01f);
}

TEST_F(CameraRigTest, OrbitTurnsUnderTheTouchPadAndQEWithinThePitchLimits) {
    rig->mode = Mode::MouseOrbit;
    // The first frame in orbit mode comes before the starting angle is read, so that the angle
    // compared below belongs to this mode.
    world->AdvanceFrames(1);
    const float x0 = rig->m_orbitX;
    HoldKey(Key::E, 0.5);
    EXPECT_GT(rig->m_orbitX, x0 + 20);  // E turns right
    const float x1 = rig->m_orbitX;
    HoldKey(Key::Q, 0.5);
    EXPECT_LT(rig->m_orbitX, x1 - 20);
    EXPECT_NEAR(rig->m_orbitX, x0, 3);  // Q turns back as far

    // Dragging a finger up and down the pad pitches the view, never past the limits.
    ui::Rect pad;
    ASSERT_TRUE(world->GetSystem<ui::UiSystem>().ScreenRect(hud->touchPad->gameObject(), pad));
    const Vector2 start = pad.center();
    // The drags are far longer than needed, one down and one up the screen, so that the pitch is
    // pushed against its limits and not just near them.
    for (float dy : {6000.0f, -3000.0f}) {
        script->Push(InputEvent::Pointer(input::InputEventType::PointerDown, 7, start));
        for (int i = 1; i <= 10; ++i)
            script->At(
                world->unscaledTime() + i * 0.02,
                InputEvent::Pointer(input::InputEventType::PointerMove, 7, start + Vector2(0, dy * i / 10)));
        // The ten moves are timed 0.02 s apart and end at 0.2 s, the finger lifts at 0.25 s, and
        // advancing by 0.4 s covers them all before the next drag starts.
        script->At(world->unscaledTime() + 0.25,
                   InputEvent::Pointer(input::InputEventType::PointerUp, 7, start));
        world->Advance(0.4);
        EXPECT_GE(rig->m_orbitY, -20);
        EXPECT_LE(rig->m_orbitY, 80);
    }
    EXPECT_EQ(rig->m_orbitY, -20);  // the last drag went up the screen: looking up, to the limit

    // The rig sits at the damped distance from the point above the target, looking along its rotation.
    world->Advance(3);
    const auto& s = rig->smoothFollowSettings;
    const Vector3 pivot = targetObj->transform().position() + Vector3(0, s.height * s.viewHeightRatio, 0);
    EXPECT_NEAR(math::Distance(rigObj->transform().position(), pivot), rig->orbitSettings.distance, 0.05f);
    EXPECT_LT(math::Angle(rigObj->transform().rotation(), math::Euler(rig->m_orbitY, rig->m_orbitX, 0)), 1);
}

TEST_F(CameraRigTest, QAndETurnTheMatchViewAtAHundredDegreesASecondOnAnyScreenAndStopWhenLetGo) {
    content::TuneFollowRig(*rig);
    auto& in = world->GetSystem<input::InputSystem>();
    for (const Vector2 screen : {Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{2400, 1080}}) {
        in.screenSize = screen;
        for (const Mode m : {Mode::SmoothFollow, Mode::MouseOrbit}) {
            rig->mode = m;
            world->Advance(1);
            const float before = Yaw(rigObj->transform());
            HoldKey(Key::E, 1);
            const float held = Yaw(rigObj->transform());
            world->Advance(1);
            const float after = Yaw(rigObj->transform());
            // The follow view turns with the key; the orbit view a few degrees behind it.
            EXPECT_NEAR(std::fmod(held - before + 360, 360), 100, m == Mode::SmoothFollow ? 3 : 12)
                << screen.x << "x" << screen.y << " mode " << static_cast<int>(m);
            EXPECT_NEAR(std::fmod(after - before + 360, 360), 100, 3) << "and stops where it was let go";
            HoldKey(Key::Q, 1);
            world->Advance(1);
            EXPECT_LT(HeadingGap(Yaw(rigObj->transform()), before), 3) << "Q turns back as far";
        }
    }
}

// With rotation off, the key must leave the rig's rotation untouched, yet the rig still moves
// along with its target, keeping the orbit distance along the old viewing direction.
TEST_F(CameraRigTest, OrbitWithoutRotationKeepsTheRotationButFollowsAtTheDistance) {
    rig->mode = Mode::MouseOrbit;
    rig->RotationEnabler(false);
    world->AdvanceFrames(1);
    const Quaternion kept = rigObj->transform().rotation();
    HoldKey(Key::E, 0.5);
    rig->orbitSettings.distance = 100;  // clamped to maxDistance 50
    Walk({3, 0, 0}, 1);
    EXPECT_EQ(rigObj->transform().rotation(), kept);
    EXPECT_EQ(rig->orbitSettings.distance, 50);
    // The wanted distance is clamped to 50 at once, while the distance in use eases towards it.
    // After one second it lies between 45 and 49.9, which shows both that it is on its way and
    // that it did not jump. The rig's position must agree with the eased value.
    EXPECT_GT(rig->m_orbitDistance, 45);
    EXPECT_LT(rig->m_orbitDistance, 49.9f);
    const auto& s = rig->smoothFollowSettings;
    const Vector3 pivot = targetObj->transform().position() + Vector3(0, s.height * s.viewHeightRatio, 0);
    EXPECT_NEAR(math::Distance(rigObj->transform().position(), pivot), rig->m_orbitDistance, 0.01f);
}

TEST_F(CameraRigTest, OrbitDoesNothingWhileThePlayersFighterIsInactive) {
    rig->mode = Mode::MouseOrbit;
    world->AdvanceFrames(1);
    // An inactive fighter freezes the orbit completely: neither the key nor the target's walk of 3
    // m may change the angle or the position.
    fighter->isActive = false;
    const Vector3 at = rigObj->transform().position();
    const float x = rig->m_orbitX;
    HoldKey(Key::E, 0.5);
    Walk({3, 0, 0}, 1);
    EXPECT_EQ(rigObj->transform().position(), at);
    EXPECT_EQ(rig->m_orbitX, x);
}

TEST_F(CameraRigTest, TheFollowHeadingSwingsUnderThePadOnlyWhileTheTargetStands) {
    Walk({0, 0, 6}, 2);
    // The swing is allowed while the target stands, so the test waits a second after the walk
    // before holding the key.
    world->Advance(1);
    HoldKey(Key::E, 0.5);
    world->Advance(2);
    const float swung = Yaw(rigObj->transform());
    EXPECT_GT(HeadingGap(swung, 0), 30);
    // Running takes the lead again.
    Walk({0, 0, 6}, 3);
    EXPECT_LT(HeadingGap(Yaw(rigObj->transform()), 0), 3);
    // With the swing switched off the pad does not reach follow mode.
    rig->orbitInSmoothFollow = false;
    world->Advance(1);
    HoldKey(Key::E, 0.5);
    world->Advance(2);
    // The last run left the heading at 0; the same key press that swung it by more than 30 degrees
    // before must now leave it there.
    EXPECT_LT(HeadingGap(Yaw(rigObj->transform()), 0), 3);
}

TEST_F(CameraRigTest, ASwitchedTargetIsFollowedInstead) {
    Walk({0, 0, 6}, 2);
    GameObject* holder = world->CreateGameObject("Holder");
    holder->transform().SetPosition(targetObj->transform().position() + Vector3(1, 0, 0));
    rig->SetTargetAndRotation(&holder->transform(), false);
    EXPECT_FALSE(rig->rotation);
    for (int i = 0; i < 120; ++i) {
        // Steps of 0.1 m for 120 frames make 12 m along -x at 6 m/s, fast enough for the rig to
        // take its heading from the motion. The old target stands still, so a rig that kept
        // following it would fail the distance check.
        holder->transform().Translate({-0.1f, 0, 0});
        world->AdvanceFrames(1);
    }
    const Vector3 gap = holder->transform().position() - rigObj->transform().position();
    EXPECT_NEAR(std::hypot(gap.x, gap.z), rig->smoothFollowSettings.distance, 0.01f);
    EXPECT_LT(gap.x, -5);  // swung round behind the holder, which runs along -x
}

TEST_F(CameraRigTest, ShakeJittersUntilItsDurationRunsDownThenRestsAtTheOriginalPlace) {
    camObj->transform().SetLocalPosition({0, 0.5f, 0});
    // The fixture switched the shake on while the camera was at its old local place. Switching it
    // off and on again makes it take the new place as the one to return to.
    shake->SetEnabled(false);
    shake->SetEnabled(true);  // takes the resting place when switched on
    EXPECT_EQ(shake->originalPos, Vector3(0, 0.5f, 0));
    shake->shakeAmount = 0.2f;
    shake->ShakeDuaration(0.5f);
    float furthest = 0;
    // Twenty frames are a third of a second, still inside the 0.5 second shake. The bound must
    // hold on each of them, while the largest offset shows that the camera really moved. Another
    // 0.4 s then runs past the end.
    for (int i = 0; i < 20; ++i) {
        world->AdvanceFrames(1);
        const float d = math::Distance(camObj->transform().localPosition(), shake->originalPos);
        EXPECT_LE(d, 0.2f + 1e-5f);
        furthest = std::max(furthest, d);
    }
    EXPECT_GT(furthest, 0.02f);
    world->Advance(0.4);
    EXPECT_EQ(shake->shakeDuration, 0);
    EXPECT_EQ(camObj->transform().localPosition(), shake->originalPos);
    // The trap camera's setter stops the shake whatever it is given.
    shake->ShakeDuaration(3);
    shake->CameraShakeValueSetter(2, 1);
    EXPECT_EQ(shake->shakeDuration, 0);
    EXPECT_EQ(shake->shakeAmount, 0);
}

TEST_F(CameraRigTest, AKickJoltsTheRigsCameraAndFadesOut) {
    // Kick is static and finds its camera through the current rig, which is why the test needs no
    // reference to the shake to start it.
    CameraShake::Kick(0.2f, 0.15f);
    EXPECT_GT(shake->kickRemaining(), 0);
    world->AdvanceFrames(1);
    const float first = math::Distance(camObj->transform().localPosition(), shake->originalPos);
    EXPECT_GT(first, 0.05f);
    // The jolt may exceed the requested amplitude a little: 0.15 with the factor 1.2 allows 0.18
    // m.
    EXPECT_LE(first, 0.15f * 1.2f);
    // A weaker kick while a strong one runs does not cut it short.
    CameraShake::Kick(0.05f, 0.01f);
    // By now 7 frames, about 0.117 s, have passed since the strong kick, leaving roughly 0.083 of
    // its 0.2 s. Had the weak kick replaced it, its 0.05 s would already be over.
    world->AdvanceFrames(6);
    EXPECT_GT(shake->kickRemaining(), 0.05f);
    world->Advance(0.2);
    EXPECT_EQ(shake->kickRemaining(), 0);
    EXPECT_EQ(camObj->transform().localPosition(), shake->originalPos);
    // The camera is still where the rig puts it: the jolt is only the child's offset.
    EXPECT_LT(math::Distance(camObj->transform().position(), rigObj->transform().position()), 1e-4f);
    // Without a rig a kick is harmless.
    VehicleCameraController::Instance = nullptr;
    // There is nothing to compare here; the test passes if the call returns.
    CameraShake::Kick(0.2f, 0.2f);
}

TEST_F(CameraRigTest, TheFightersCameraRequestsReachTheRigWhileItLives) {
    CameraRequests::RequestKick(0.2f, 0.1f);
    EXPECT_GT(shake->kickRemaining(), 0);
    GameObject* holder = world->CreateGameObject("Holder");
    CameraRequests::RequestFollow(&holder->transform(), false);
    EXPECT_EQ(rig->target.get(), &holder->transform());
    EXPECT_FALSE(rig->rotation);
    CameraRequests::RequestFollow(&targetObj->transform(), true);
    EXPECT_EQ(rig->target.get(), &targetObj->transform());
    EXPECT_TRUE(rig->rotation);
    world->Destroy(rigObj);
    world->AdvanceFrames(1);
    EXPECT_FALSE(VehicleCameraController::Instance);
    EXPECT_EQ(world->signals().Of<CameraKick>().listenerCount(), 0u);
    CameraRequests::RequestKick(0.2f, 0.1f);  // nothing left to shake: harmless
    CameraRequests::RequestFollow(&holder->transform(), true);
}

TEST_F(CameraRigTest, SceneryInTheLineOfSightFadesAndComesBackOnlyThat) {
    // A wall across the view between the player at the origin and the camera behind it, a
    // boulder of two pieces (static, as the arenas' props are) off to the side on the camera's
    // side, and a wall beyond the player.
    auto piece = [&](GameObject& on, const Vector3& at, const Vector3& size) {
        GameObject* o = world->CreateGameObject("Piece", &on.transform());
        o->transform().SetLocalPosition(at);
        auto* mesh = o->AddComponent<render::MeshRenderer>();
        mesh->mesh = render::MeshBuilder::Box(size);
        mesh->material = std::make_shared<render::Material>();
        mesh->isStatic = true;
        return mesh;
    };
    GameObject* front = world->CreateGameObject("FrontWall");
    front->transform().SetPosition({0, 0, -4});
    auto* frontMesh = piece(*front, {0, 1.5f, 0}, {4, 3, 0.3f});
    GameObject* side = world->CreateGameObject("SideBoulder");
    side->transform().SetPosition({6, 0, -4});
    auto* sideA = piece(*side, {0, 0.6f, 0}, {1.5f, 1.2f, 1.5f});
    piece(*side, {0.6f, 0.4f, 0.4f}, {0.8f, 0.8f, 0.8f});
    GameObject* back = world->CreateGameObject("BackWall");
    back->transform().SetPosition({0, 0, 4});
    auto* backMesh = piece(*back, {0, 1.5f, 0}, {4, 3, 0.3f});
    std::vector<DisableMeshRendererBetweenPlayerAndCamera*> faders;
    for (GameObject* o : {front, side, back}) {
        faders.push_back(o->AddComponent<DisableMeshRendererBetweenPlayerAndCamera>());
        faders.back()->playerTransform = &targetObj->transform();
    }
    const render::MaterialPtr frontOwn = frontMesh->material;
    auto drawn = [&](const render::MeshRenderer* m, bool transparent) {
        const auto frame = world->GetSystem<render::RenderSystem>().Collect();
        for (const auto& d : transparent ? frame.transparent : frame.opaque)
            if (d.mesh == m->mesh) return true;
        return false;
    };
    world->Advance(0.5);
    EXPECT_TRUE(faders[0]->blocking());
    EXPECT_NEAR(faders[0]->alpha(), faders[0]->fadedAlpha, 1e-4f);
    EXPECT_TRUE(drawn(frontMesh, true)) << "a ghost of itself, still there";
    EXPECT_FALSE(drawn(frontMesh, false));
    EXPECT_EQ(frontOwn->color.a, 1) << "the shared material is left alone";
    // Only what is in the way: the boulder on the camera's side, off the line, and the wall
    // beyond the player are drawn as built.
    EXPECT_FALSE(faders[1]->blocking());
    EXPECT_FALSE(faders[2]->blocking());
    EXPECT_TRUE(drawn(sideA, false));
    EXPECT_TRUE(drawn(backMesh, false));

    // The view from the other side: the back wall is in the way now, the front one back as built.
    GameObject* viewpoint = world->CreateGameObject("OtherSide");
    viewpoint->transform().SetPosition({0, 5, 10});
    viewpoint->transform().LookAt({0, 0, 0});
    rig->targetFixedPosition = &viewpoint->transform();
    rig->mode = Mode::Fixed;
    world->Advance(0.5);
    EXPECT_TRUE(faders[2]->blocking());
    EXPECT_EQ(faders[0]->alpha(), 1);
    EXPECT_EQ(frontMesh->material, frontOwn);
    EXPECT_TRUE(drawn(frontMesh, false));
    EXPECT_TRUE(drawn(backMesh, true));

    // Set to hide instead of fading, the piece is not drawn at all while it is in the way.
    faders[2]->fade = false;
    world->AdvanceFrames(1);
    EXPECT_FALSE(drawn(backMesh, true));
    EXPECT_FALSE(drawn(backMesh, false));
    rig->mode = Mode::SmoothFollow;
    world->Advance(1);
    EXPECT_TRUE(drawn(backMesh, false));
}

TEST_F(CameraRigTest, WhatCountsAsInTheWayOfTheView) {
    // The fighter stands at the origin, its middle 0.7 above its feet; the camera is at
    // (0, 5, -10) looking at it. Each piece is a box of the size given, on the ground at `at`.
    targetObj->transform().SetPosition({0, 0.7f, 0});
    struct Case {
        const char* what;
        Vector3 at, size;
        bool inTheWay;
    };
    const Case cases[] = {
        {"a wall across the line", {0, 0, -4}, {4, 3, 0.3f}, true},
        {"a low rock right in front, hiding the feet", {0, 0, -1.2f}, {1.2f, 0.5f, 0.6f}, true},
        {"the same rock two metres off the line", {2.5f, 0, -1.2f}, {1.2f, 0.5f, 0.6f}, false},
        {"a low rock half-way, under the line", {0, 0, -5}, {1.5f, 1.2f, 1.5f}, false},
        {"a post beside the lens", {1.8f, 0, -10}, {0.4f, 6, 0.4f}, true},
        {"a tree whose crown is over the fighter", {0, 2.2f, 0}, {2, 1.5f, 2}, true},
        {"a wall beyond the fighter", {0, 0, 4}, {4, 3, 0.3f}, false},
        {"a boulder on the camera's side, off to the side", {6, 0, -4}, {1.5f, 1.2f, 1.5f}, false},
    };
    for (const Case& c : cases) {
        GameObject* o = world->CreateGameObject("Piece");
        o->transform().SetPosition(c.at + Vector3(0, c.size.y / 2, 0));
        auto* mesh = o->AddComponent<render::MeshRenderer>();
        mesh->mesh = render::MeshBuilder::Box(c.size);
        mesh->material = std::make_shared<render::Material>();
        auto* fader = o->AddComponent<DisableMeshRendererBetweenPlayerAndCamera>();
        fader->playerTransform = &targetObj->transform();
        world->AdvanceFrames(2);
        EXPECT_EQ(fader->blocking(), c.inTheWay) << c.what;
        world->Destroy(o);
        world->AdvanceFrames(1);
    }
}

TEST_F(CameraRigTest, ManualClippingCopiesEveryLayerDistanceIntoTheCamera) {
    auto* cam = camObj->GetComponent<render::Camera>();
    GameObject* other = world->CreateGameObject("Clipped");
    auto* clipCam = other->AddComponent<render::Camera>();
    auto* clip = other->AddComponent<ManualCameraClipping>();
    // Each layer gets a different distance, 0, 3, 6 and so on, so that a shifted or repeated index
    // would show. Layer 5 holds 15 here, against 0 on the main camera below.
    for (size_t i = 0; i < 32; ++i) clip->layerClipDistances[i].clipDistance = static_cast<float>(i) * 3;
    world->AdvanceFrames(1);
    for (size_t i = 0; i < 32; ++i) EXPECT_EQ(clipCam->layerCullDistances[i], static_cast<float>(i) * 3);
    EXPECT_EQ(cam->layerCullDistances[5], 0);  // a camera without the component keeps its own
}

TEST_F(CameraRigTest, LookToTargetFindsItsTargetByNameAndSplitsHeadingAndPitchOverThePivot) {
    GameObject* pivot = world->CreateGameObject("Pivot");
    pivot->transform().SetPosition({0, 10, 0});
    GameObject* head = world->CreateGameObject("Head", &pivot->transform());
    auto* look = head->AddComponent<LookToTarget>();
    look->shouldAutoDetectTarget = true;
    look->targetName = "Target";
    look->isCamPivotOnParent = true;
    // The target lies diagonally from the pivot, giving a heading of 45 degrees, and 10 m below
    // it, giving a downward pitch of about 35. The pivot must take the heading alone and the head
    // the pitch alone.
    targetObj->transform().SetPosition({10, 0, 10});
    world->AdvanceFrames(2);
    ASSERT_EQ(look->target.get(), &targetObj->transform());
    const Vector3 to = targetObj->transform().position() - head->transform().position();
    EXPECT_LT(math::Angle(head->transform().forward(), to), 0.5f);
    const Vector3 pivotEuler = pivot->transform().eulerAngles();
    // HeadingGap is used because an angle a hair below zero may be reported as almost 360.
    EXPECT_LT(HeadingGap(pivotEuler.x, 0), 0.01f);
    EXPECT_LT(HeadingGap(pivotEuler.y, 45), 0.5f);
    EXPECT_LT(HeadingGap(head->transform().localEulerAngles().y, 0), 0.01f);
}

TEST_F(CameraRigTest, DesktopOrbitCameraTurnsRoundTheTargetWhileTheButtonIsHeldAndZoomsInItsLimits) {
    // The fixture's rig and its camera are switched off, leaving the desktop camera to work alone.
    rigObj->SetActive(false);
    GameObject* cam = world->CreateGameObject("DesktopCamera");
    cam->transform().SetPosition({0, 0, -8});
    cam->transform().LookAt({0, 0, 0});
    auto* orbit = cam->AddComponent<MouseOrbitImproved>();
    orbit->target = &targetObj->transform();
    world->AdvanceFrames(1);
    script->Push(InputEvent::Pointer(input::InputEventType::PointerDown, input::MousePointer, {60, 500}));
    world->AdvanceFrames(1);
    EXPECT_TRUE(orbit->isActivated);
    // The pointer moves 75 pixels, which the next comment's 7.5 units make 0.1 per pixel; at 12
    // degrees a unit that is a quarter turn. The distance of 8 m must not change with it.
    script->Push(InputEvent::Pointer(input::InputEventType::PointerMove, input::MousePointer, {135, 500}));
    world->AdvanceFrames(1);
    EXPECT_NEAR(math::Distance(cam->transform().position(), {0, 0, 0}), 8, 1e-3f);
    EXPECT_NEAR(Yaw(cam->transform()), 90, 0.5f);  // 7.5 units of "Mouse X" x 12 degrees
    script->Push(InputEvent::Pointer(input::InputEventType::PointerUp, input::MousePointer, {135, 500}));
    world->AdvanceFrames(1);
    EXPECT_FALSE(orbit->isActivated);
    // The first step zooms by one notch, the second is far too large, so the camera must stop at
    // the upper limit. A frame after each event keeps the two from being handled together.
    for (float wheel : {1.0f, -50.0f}) {
        InputEvent e{input::InputEventType::Wheel};
        e.value = wheel;
        script->Push(e);
        world->AdvanceFrames(1);
    }
    EXPECT_NEAR(math::Distance(cam->transform().position(), {0, 0, 0}), orbit->zoomMax, 1e-3f);
}

TEST_F(CameraRigTest, DesktopFollowCameraEasesBehindThePlayerAndEscapeQuits) {
    rigObj->SetActive(false);
    GameObject* cam = world->CreateGameObject("DesktopCamera");
    auto* follow = cam->AddComponent<CameraController>();
    follow->player = &targetObj->transform();
    follow->cam = &cam->transform();
    world->Advance(2);
    // Pitch held at the closest limit (-10 for no input), 10 m out and 1 up, before the rotation.
    const Vector3 wanted = math::Euler(10, 0, 0) * Vector3(0, 1, -10);
    EXPECT_LT(math::Distance(cam->transform().position(), wanted), 0.01f);
    auto& in = world->GetSystem<input::InputSystem>();
    // Checked before the key is pressed, so that the request seen afterwards can be put down to
    // Escape.
    EXPECT_FALSE(in.quitRequested());
    script->PressKey(Key::Escape);
    world->AdvanceFrames(1);
    EXPECT_TRUE(in.quitRequested());
}

}  // namespace

namespace {

// A fighter running a course of straights, turns, a stop, a reversal and a zigzag: the rig
// turns smoothly and the fighter never leaves the middle of the picture.
TEST_F(CameraRigTest, TheFollowCameraNeverLosesARunningFighterAndTurnsSmoothly) {
    world->LoadSceneNow(content::kCameraFollowScene);
    world->AdvanceFrames(1);
    auto* rigNow = world->FindObjectOfType<VehicleCameraController>();
    ASSERT_TRUE(rigNow && rigNow->target);
    auto* cam = render::Camera::main();
    ASSERT_TRUE(cam);
    float previousYaw = Yaw(rigNow->transform());
    float worstTurn = 0, worstX = 0, lowest = 1, highest = -1;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        world->AdvanceFrames(1);
        const float yaw = Yaw(rigNow->transform());
        worstTurn = std::max(worstTurn, HeadingGap(yaw, previousYaw));
        previousYaw = yaw;
        const Vector4 clip =
            cam->ProjectionMatrix(16.0f / 9.0f) * cam->ViewMatrix() * Vector4(rigNow->target->position(), 1);
        ASSERT_GT(clip.w, 0) << "behind the camera at frame " << frame;
        const Vector3 ndc = Vector3(clip) / clip.w;
        worstX = std::max(worstX, std::fabs(ndc.x));
        lowest = std::min(lowest, ndc.y);
        highest = std::max(highest, ndc.y);
    }
    EXPECT_LT(worstTurn, 6.5f);  // degrees in one frame at 60 frames a second, on the reversal
    EXPECT_LT(worstX, 0.05f);
    EXPECT_GT(lowest, -0.5f);
    EXPECT_LT(highest, 0.1f);
    std::printf("worst turn %.2f deg/frame, x %.3f, y [%.3f, %.3f]\n", worstTurn, worstX, lowest, highest);
}

}  // namespace
