// The match's opening cinematic: shown only outside the tutorial, its camera over the arena and
// the fighters that lands on the follow camera behind the player on "Fight!", its spotlights lit
// one by one, its sounds, and the debug aid of its dummies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/bots/AiBotsManager.h"
#include "game/fighters/CinematicAnimationEvents.h"
#include "game/fighters/Controller.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/camera/CinematicCamera.h"
#include "game/match/DummySpawnManager.h"
#include "game/match/GameManager.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
namespace math = engine::math;

// Runs the real main scene while a transcript sink stores every line with the game time it came
// at. Tests then look lines up by their exact text, "channel message", so a changed wording in the
// game shows up here as a line that was never said. StartMatch fills in `cinematic` and
// `director`, so it has to run before a test touches either.
class CinematicTest : public testing_support::GameFixture {
protected:
    // The base set-up goes first and the sink after it. The sink keeps `this`, so it must not
    // outlive the fixture. A line that comes while there is no world is stamped 0.
    void SetUp() override {
        GameFixture::SetUp();
        engine::Transcript::SetSink([this](std::string_view ch, std::string_view what) {
            transcript.emplace_back(world ? world->time() : 0, std::string(ch) + " " + std::string(what));
        });
    }
    // The sinks go before the base tears the fixture down: the transcript's writes into this
    // object and reads the world's clock. The log's is cleared too, so one set in a test body does
    // not carry over into the next test.
    void TearDown() override {
        engine::Transcript::SetSink(nullptr);
        engine::Log::SetSink(nullptr);
        GameFixture::TearDown();
    }
    // The stored value is the reverse of the argument: 0 means the tutorial is still to be played,
    // 1 that it is done. It must be stored before the scene loads, because the match reads it
    // while setting up.
    void StartMatch(bool tutorial) {
        engine::Prefs::Instance().SetInt("TutorialLevel", tutorial ? 0 : 1);
        world->LoadSceneNow("MainScene");
        ASSERT_TRUE(GameManager::instance);
        cinematic = GameManager::instance->startCinematic;
        ASSERT_TRUE(cinematic);
        // In the tutorial the cinematic is inactive, yet its test still needs the director's
        // camera to compare with, so the search takes in inactive objects.
        director = cinematic->GetComponentInChildren<CinematicCamera>(true);
        ASSERT_TRUE(director);
    }
    // The channel's lines in the order they came, prefix included. The space belongs to the match,
    // so "text" does not pick up a channel whose name merely begins that way.
    std::vector<std::string> Lines(const std::string& channel) const {
        std::vector<std::string> out;
        for (auto& [t, l] : transcript)
            if (l.rfind(channel + " ", 0) == 0) out.push_back(l);
        return out;
    }
    // The time of the first such line, or -1 if there was none. Said relies on that: a real stamp
    // is 0 or more.
    double TimeOf(const std::string& line) const {
        for (auto& [t, l] : transcript)
            if (l == line) return t;
        return -1;
    }
    bool Said(const std::string& line) const { return TimeOf(line) >= 0; }
    engine::render::Camera* FollowCamera() const {
        return GameManager::instance->playerCamera->gameObject()
            .GetComponentInChildren<engine::render::Camera>();
    }

    std::vector<std::pair<double, std::string>> transcript;
    // References rather than raw pointers: they turn false once the object is destroyed, which is
    // how the clean-up is checked.
    engine::Ref<GameObject> cinematic;
    engine::Ref<CinematicCamera> director;
};

// Steps frame by frame rather than in one long advance, since the view has to be compared on both
// sides of the hand-over.
TEST_F(CinematicTest, OverTheArenaToEachFighterThenBehindThePlayerOnFight) {
    StartMatch(false);
    EXPECT_TRUE(cinematic->activeSelf());
    auto* own = director->gameObject().GetComponent<engine::render::Camera>();
    bool shownDuringCountDown = false;
    Vector3 lastPosition{0, 0, 0};
    engine::Quaternion lastRotation{1, 0, 0, 0};
    // The pose is read before each frame, so when the loop ends it holds the cinematic's view from
    // one frame before "Fight!". The 14 s limit ends the loop if the label never comes, and the
    // assertion below reports that.
    while (!Said("text CountDownText: Fight!") && world->time() < 14) {
        lastPosition = own->transform().position();
        lastRotation = own->transform().rotation();
        world->AdvanceFrames(1);
        // Between "9" and "Fight!" one frame with the cinematic's camera active is enough; from
        // "5" on it must be active in every frame.
        if (Said("text CountDownText: 9") && !Said("text CountDownText: Fight!"))
            shownDuringCountDown = shownDuringCountDown || engine::render::Camera::Active() == own;
        if (Said("text CountDownText: 5") && !Said("text CountDownText: Fight!")) {
            EXPECT_EQ(engine::render::Camera::Active(), own) << "at " << world->time();
        }
    }
    ASSERT_TRUE(Said("text CountDownText: Fight!"));
    EXPECT_TRUE(shownDuringCountDown);

    // The shots in order: the arena, every bot in the order it came, the player, the glide.
    auto& bots = GameManager::instance->aiBotsManager->activatedAnimalBots;
    ASSERT_FALSE(bots.empty());
    // With the first level's two bots this makes six lines: the arena, two fighters, the player,
    // the glide and the hand-over. The whole list is compared, so an extra or repeated shot fails
    // too.
    std::vector<std::string> expected{"cinematic over the arena"};
    for (auto& b : bots) expected.push_back("cinematic fighter " + b->name());
    expected.push_back("cinematic player " + GameManager::instance->playerController->name());
    expected.push_back("cinematic behind the player");
    expected.push_back("cinematic the follow camera takes over");
    EXPECT_EQ(Lines("cinematic"), expected);
    // Exactly equal, not merely close: both lines must come in the same frame, where the clock
    // reads the same.
    EXPECT_DOUBLE_EQ(TimeOf("cinematic the follow camera takes over"), TimeOf("text CountDownText: Fight!"));

    // On "Fight!" the follow camera has the view, and the cinematic's last view was the same one.
    engine::render::Camera* follow = FollowCamera();
    ASSERT_TRUE(follow);
    EXPECT_EQ(engine::render::Camera::Active(), follow);
    EXPECT_FALSE(own->enabled());
    // The saved pose is a frame older than the follow camera's, so the two may differ by a little
    // movement: under 0.3 units and 3 degrees.
    EXPECT_LT(math::Distance(lastPosition, follow->transform().position()), 0.3f);
    EXPECT_LT(math::Angle(lastRotation, follow->transform().rotation()), 3.0f);
    // Behind the player, looking the way it faces.
    const engine::Transform& player = GameManager::instance->playerController->transform();
    // `back` runs from the player to the camera, flattened to the ground. Straight behind gives a
    // dot product of -1 with the player's forward; below -0.5 means within 60 degrees of that.
    Vector3 back = lastPosition - player.position();
    back.y = 0;
    EXPECT_LT(glm::dot(math::Normalized(back), player.forward()), -0.5f);

    // Its sounds came on the clip's events, and it is cleared away after its time.
    EXPECT_TRUE(Said("sound cinematicSwoop"));
    EXPECT_TRUE(Said("sound cinematicDrumRoll"));
    EXPECT_TRUE(Said("sound cinematicRise"));
    for (auto& spot : director->spotlights) EXPECT_FALSE(spot->activeSelf()) << "put out on \"Fight!\"";
    // Advance takes a duration, so the time already spent is taken off to land on 15.9 s. The next
    // 0.2 s crosses the 16 s at which the cinematic is removed.
    world->Advance(15.9 - world->time());
    EXPECT_TRUE(cinematic);
    world->Advance(0.2);
    EXPECT_FALSE(cinematic);
}

TEST_F(CinematicTest, SpotlightsComeOnOneByOneOverTheFighters) {
    StartMatch(false);
    auto* dummies = cinematic->GetComponent<DummySpawnManager>();
    ASSERT_TRUE(dummies);
    // Counts the spotlights that are on; an empty slot counts as off.
    auto lit = [&] {
        int n = 0;
        for (auto& c : dummies->characters) n += c && c->activeSelf() ? 1 : 0;
        return n;
    };
    // Stopping 0.05 s short of the first light keeps every later check away from a switching
    // moment: after k further repeats the clock stands 0.05 s before light k + 1, so exactly k are
    // lit.
    world->Advance(dummies->startTime - 0.05);
    EXPECT_EQ(lit(), 0);
    for (int k = 1; k <= 3; ++k) {  // the first level's two bots and the player
        world->Advance(dummies->repeatTime);
        EXPECT_EQ(lit(), k);
        // The k-th spotlight stands at the feet of its fighter: bots in order, then the player.
        Controller* f = CinematicCamera::FighterShown(static_cast<size_t>(k - 1));
        ASSERT_TRUE(f);
        const Vector3 at = dummies->characters[static_cast<size_t>(k - 1)]->transform().position();
        // Only the place on the ground is compared; the height may differ.
        EXPECT_LT(std::abs(at.x - f->transform().position().x), 0.01f);
        EXPECT_LT(std::abs(at.z - f->transform().position().z), 0.01f);
    }
}

TEST_F(CinematicTest, ASlowStartStillHandsOverOnFight) {
    StartMatch(false);
    // At ten frames a second the fade, which counts frames, takes two seconds: "Fight!" comes
    // after the controls, and the cinematic keeps to it.
    world->Advance(14, 0.1f);
    const double fight = TimeOf("text CountDownText: Fight!");
    // At the usual frame rate "Fight!" comes before 11 s, so a time past 11.5 s shows that the
    // start really was slow. A label that never came gives -1 and fails here as well.
    ASSERT_GT(fight, 11.5);
    EXPECT_DOUBLE_EQ(TimeOf("cinematic the follow camera takes over"), fight);
    EXPECT_LT(TimeOf("cinematic behind the player"), fight - 1.5);
}

TEST_F(CinematicTest, TheTutorialHasNoCinematic) {
    StartMatch(true);
    EXPECT_FALSE(cinematic->activeSelf());
    world->Advance(6);
    EXPECT_TRUE(Lines("cinematic").empty());
    EXPECT_NE(engine::render::Camera::Active(),
              director->gameObject().GetComponent<engine::render::Camera>());
}

TEST_F(CinematicTest, APauseHoldsTheCinematicWithTheCountDown) {
    StartMatch(false);
    world->Advance(5);
    ASSERT_TRUE(Said("cinematic over the arena"));
    // The counts catch a shot or a count-down number that comes during the pause, the position a
    // camera that keeps gliding.
    const size_t shots = Lines("cinematic").size();
    const size_t texts = Lines("text").size();
    const Vector3 at = director->transform().position();
    world->SetTimeScale(0);  // a full-screen ad is up
    world->Advance(3);
    EXPECT_EQ(director->transform().position(), at);
    EXPECT_EQ(Lines("cinematic").size(), shots);
    EXPECT_EQ(Lines("text").size(), texts);
    world->SetTimeScale(1);
    world->Advance(10);  // "Fight!" about 10.7 s into the match, the clean-up at 16 s of game time
    // 5 s and 10 s make 15 s of game time, short of the clean-up at 16 s. Had the 3 s of pause
    // counted, it would be 18 s and the director would be gone.
    ASSERT_TRUE(director);
    EXPECT_TRUE(director->handedOver());
    EXPECT_TRUE(Said("text CountDownText: Fight!"));
}

// ---------------------------------------------------------------- its sounds

class CinematicSoundTest : public testing_support::GameFixture {};

// Both sinks write into vectors local to this test, so they are taken off again at its end.
TEST_F(CinematicSoundTest, NumberedSoundsPlayAndANumberOffTheListIsSaidOnce) {
    std::vector<std::string> played, warnings;
    engine::Transcript::SetSink([&](std::string_view ch, std::string_view what) {
        if (ch == "sound") played.emplace_back(what);
    });
    engine::Log::SetSink([&](engine::Log::Level l, std::string_view m) {
        if (l == engine::Log::Level::Warn) warnings.emplace_back(m);
    });
    GameObject* o = world->CreateGameObject("Cinematic");
    auto* events = o->AddComponent<CinematicAnimationEvents>();
    for (const char* name : {"swoop", "roll", "rise"}) {
        auto clip = std::make_shared<engine::audio::AudioClip>();
        clip->name = name;
        clip->samples.assign(100, 0.1f);
        events->cinematicSounds.push_back(clip);
    }
    // The clips are there but no source is set yet: the call must pass silently, and it adds no
    // warning to the one counted at the end.
    events->PlaySound(0);
    EXPECT_TRUE(played.empty()) << "no audio source: nothing plays";
    events->sfxAudioSource = o->AddComponent<engine::audio::AudioSource>();
    struct Case {
        int index;
        const char* plays;  // null: nothing
    };
    // Three clips make 0 to 2 the valid numbers. 3 is the first miss and so the one the warning
    // names; -1 and 99 come later and must add no second one.
    for (const Case c : {Case{0, "swoop"}, Case{2, "rise"}, Case{3, nullptr}, Case{-1, nullptr},
                         Case{1, "roll"}, Case{99, nullptr}}) {
        SCOPED_TRACE(c.index);
        played.clear();
        events->PlaySound(c.index);
        if (c.plays)
            EXPECT_EQ(played, std::vector<std::string>{c.plays});
        else
            EXPECT_TRUE(played.empty());
    }
    ASSERT_EQ(warnings.size(), 1u) << "said once, however many events miss";
    EXPECT_NE(warnings[0].find("\"Cinematic\" has no sound 3 (it has 3)"), std::string::npos) << warnings[0];
    engine::Transcript::SetSink(nullptr);
    engine::Log::SetSink(nullptr);
}

// ---------------------------------------------------------------- the dummies' debug aid

class DummyDebugTest : public testing_support::GameFixture {};

// spawnPlayers works only while canspawnPlayers is set. G sets it, and a spawn that reaches
// playerTospawn clears it again.
TEST_F(DummyDebugTest, GArmsTheSpawnerUntilEnoughDummiesStand) {
    auto script = std::make_shared<engine::input::ScriptedInputSource>();
    world->GetSystem<engine::input::InputSystem>().AddSource(script);
    engine::Prefabs::Register("Test/Dummy", [](GameObject& root) { root.name = "Dummy"; });
    GameObject* o = world->CreateGameObject("Dummies");
    auto* d = o->AddComponent<DummySpawnManager>();
    d->playerObj = engine::Prefab{"Test/Dummy"};
    d->playerTospawn = 2;
    d->dummyPlayerParent = &o->transform();
    for (float x : {-2.0f, 2.0f}) {
        GameObject* p = world->CreateGameObject("Point");
        p->transform().SetPosition({x, 0, 0});
        d->spawnPoints.emplace_back(&p->transform());
    }
    world->AdvanceFrames(2);
    d->spawnPlayers();
    EXPECT_EQ(d->playerSpawned, 0) << "not armed: spawns nothing";
    // Press and release are both queued before the next frame, so a quick tap has to be noticed
    // although the key is already up again.
    script->PressKey(engine::input::Key::G);
    script->ReleaseKey(engine::input::Key::G);
    world->AdvanceFrames(2);
    EXPECT_TRUE(d->canspawnPlayers);
    // One call fills up to the target of two. The spawn points were created without a parent, so
    // the two children counted below are the dummies themselves.
    d->spawnPlayers();
    EXPECT_EQ(d->playerSpawned, 2);
    EXPECT_EQ(o->transform().children().size(), 2u);
    EXPECT_FALSE(d->canspawnPlayers);
    // With as many as it should stand, G arms it no more.
    script->PressKey(engine::input::Key::G);
    script->ReleaseKey(engine::input::Key::G);
    world->AdvanceFrames(2);
    EXPECT_FALSE(d->canspawnPlayers);
}

}  // namespace
