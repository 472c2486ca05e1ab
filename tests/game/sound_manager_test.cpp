/*
 * Checks the sound manager against the audio system's log of played clips. The fixture makes two
 * sources, one on the manager's own object and one on a fighter; the tests call an operation and
 * read the log for the clip's name and the object it came from. One test looks at the clips
 * themselves, measuring length, loudness and mutual difference from their samples. The last builds
 * a world of its own to follow the static instance pointer through the manager's creation and
 * destruction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/sounds/SoundClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/shared/SoundManager.h"

using engine::audio::AudioClipPtr;

namespace {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the random clip choices repeatable, so the coverage test cannot fail
        // by chance now and then.
        engine::Random::InitState(7);
        auto* o = world.CreateGameObject("SoundManager");
        // The manager's own source; sounds that take no source argument, such as the leaderboard
        // one, play through it.
        o->AddComponent<engine::audio::AudioSource>();
        manager = o->AddComponent<SoundManager>();
        content::AssignSoundClips(*manager);
        fighter = world.CreateGameObject("Fighter")->AddComponent<engine::audio::AudioSource>();
    }
    // Returns the log since the world was made. The tests do not clear it, so one that wants
    // recent plays counts from the end.
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const auto& p : world.GetSystem<engine::audio::AudioSystem>().played()) out.push_back(p.clip);
        return out;
    }
    engine::World world;
    SoundManager* manager = nullptr;
    engine::audio::AudioSource* fighter = nullptr;
};

TEST_F(SoundTest, EveryOperationPlaysItsClipOnTheRightSource) {
    struct Case {
        std::function<void(SoundManager&, engine::audio::AudioSource*)> op;
        std::string clipPrefix;
    };
    const Case cases[] = {{[](SoundManager& m, auto* s) { m.PlayJumpSound(s); }, "jumpAudios"},
                          {[](SoundManager& m, auto* s) { m.PlayGetHitSound(s); }, "getHitAudio"},
                          {[](SoundManager& m, auto* s) { m.PlaySimpleAttackSound(s); }, "simpleAttackAudio"},
                          {[](SoundManager& m, auto* s) { m.PlayFlyingAttackSound(s); }, "flyingAttackAudio"},
                          {[](SoundManager& m, auto* s) { m.PlayTauntSound(s); }, "tauntSounds"},
                          {[](SoundManager& m, auto* s) { m.PlayRollBackHit(s); }, "RollBackHit"},
                          {[](SoundManager& m, auto* s) { m.PlayAchievementSound(s); }, "achivementSound"},
                          {[](SoundManager& m, auto* s) { m.DiveInSfx(s); }, "diveIn"},
                          {[](SoundManager& m, auto* s) { m.DiveOutSfx(s); }, "diveOut"},
                          {[](SoundManager& m, auto* s) { m.SharkBite(s); }, "sharkBite"},
                          {[](SoundManager& m, auto* s) { m.ScreamSound(s); }, "screamAudio"},
                          {[](SoundManager& m, auto* s) { m.SpringTrapSound(s); }, "springTrapSound"},
                          {[](SoundManager& m, auto* s) { m.CollisionWithGround(s); }, "CollisionSfx"}};
    for (const auto& c : cases) {
        c.op(*manager, fighter);
        const auto& last = world.GetSystem<engine::audio::AudioSystem>().played().back();
        // rfind with position 0 matches only at the start. This accepts a numbered variant such as
        // "jumpAudios2", since which one is drawn is random.
        EXPECT_EQ(last.clip.rfind(c.clipPrefix, 0), 0u) << c.clipPrefix << " got " << last.clip;
        EXPECT_EQ(last.source, "Fighter");
    }
    manager->countDownSfx();
    manager->FightSfx();
    manager->LeaderBoardShownPlay();
    const auto& played = world.GetSystem<engine::audio::AudioSystem>().played();
    const size_t n = played.size();
    // Each of the three calls adds one entry, so they fill the last three places in call order.
    EXPECT_EQ(played[n - 3].clip, "countDown");
    EXPECT_EQ(played[n - 2].clip, "fight");
    EXPECT_EQ(played[n - 1].clip, "LeaderBoardShown");
    EXPECT_EQ(played[n - 1].source, "SoundManager");
}

TEST_F(SoundTest, RandomDrawsCoverEveryClipAndNeverPastTheEnd) {
    std::set<std::string> seen;
    // With even odds a draw misses a given clip two times in three, so 200 draws make leaving one
    // out practically impossible.
    for (int i = 0; i < 200; ++i) manager->PlayJumpSound(fighter);
    for (const auto& c : Played()) seen.insert(c);
    EXPECT_EQ(seen, (std::set<std::string>{"jumpAudios0", "jumpAudios1", "jumpAudios2"}));
    // One clip: always that one.
    manager->sharkBite.resize(1);
    for (int i = 0; i < 20; ++i) manager->SharkBite(fighter);
    const auto all = Played();
    // The log still holds the 200 jump sounds, so only the last 20 entries belong to this loop.
    for (size_t i = all.size() - 20; i < all.size(); ++i) EXPECT_EQ(all[i], "sharkBite0");
}

TEST_F(SoundTest, TwoSoundsOnOneSourceInOneFrameBothPlay) {
    manager->PlaySimpleAttackSound(fighter);
    manager->PlayGetHitSound(fighter);
    EXPECT_EQ(Played().size(), 2u);
}

TEST_F(SoundTest, ClipsAreDistinctAudibleAndNotTooLong) {
    std::vector<AudioClipPtr> clips = {manager->CollisionSfx,      manager->LeaderBoardShown,
                                       manager->simpleAttackAudio, manager->flyingAttackAudio,
                                       manager->RollBackHit,       manager->achivementSound,
                                       manager->countDown,         manager->fight,
                                       manager->screamAudio,       manager->springTrapSound};
    for (auto* arr : {&manager->jumpAudios, &manager->getHitAudio, &manager->tauntSounds, &manager->diveIn,
                      &manager->diveOut, &manager->sharkBite}) {
        EXPECT_GE(arr->size(), 2u);
        clips.insert(clips.end(), arr->begin(), arr->end());
    }
    std::set<std::string> names;
    for (const auto& c : clips) {
        // ASSERT, because a missing clip would be dereferenced on the next line.
        ASSERT_TRUE(c);
        names.insert(c->name);
        EXPECT_GT(c->length(), 0.1f) << c->name;
        EXPECT_LT(c->length(), 2.0f) << c->name;
        double energy = 0;
        float peak = 0;
        for (float x : c->Samples()) {
            energy += x * x;
            peak = std::max(peak, std::abs(x));
        }
        // Root of the mean square: a clip held at 0.1 gives 0.1 and passes, while near silence
        // falls under 0.02.
        EXPECT_GT(std::sqrt(energy / c->Samples().size()), 0.02) << c->name;
        EXPECT_LE(peak, 1.0f) << c->name;
    }
    // The set drops repeated names, so equal sizes mean no two clips share one.
    EXPECT_EQ(names.size(), clips.size());
    // No two clips are the same sound: compare a coarse loudness envelope and brightness.
    auto signature = [](const AudioClipPtr& c) {
        std::vector<double> s;
        // The clip is cut into 16 parts by whole-number division, which leaves no gap: with 100
        // samples part 0 is 0 to 5, part 1 is 6 to 11 and part 3 is 18 to 24. Each part gives two
        // numbers, so with the length a signature has 33 for any clip, and two can be compared
        // place by place.
        const size_t bins = 16, n = c->Samples().size();
        for (size_t b = 0; b < bins; ++b) {
            double e = 0, z = 0;
            for (size_t i = b * n / bins; i < (b + 1) * n / bins; ++i) {
                e += std::abs(c->Samples()[i]);
                // Counts sign changes, which come more often in a brighter sound. The very first
                // sample has none before it and is skipped.
                if (i > 0 && (c->Samples()[i] > 0) != (c->Samples()[i - 1] > 0)) ++z;
            }
            s.push_back(e / (n / bins));
            s.push_back(z / (n / bins));
        }
        s.push_back(c->length());
        return s;
    };
    for (size_t i = 0; i < clips.size(); ++i)
        for (size_t j = i + 1; j < clips.size(); ++j) {
            const auto a = signature(clips[i]), b = signature(clips[j]);
            double d = 0;
            for (size_t k = 0; k < a.size(); ++k) d += std::abs(a[k] - b[k]);
            // The sum of the differences over all 33 places; two identical clips would give 0.
            EXPECT_GT(d, 0.05) << clips[i]->name << " vs " << clips[j]->name;
        }
}

TEST(SoundWithoutManagerTest, TheSingletonReadsAbsentOnceTheSceneLetsGoOfIt) {
    engine::World world;
    auto* o = world.CreateGameObject("SoundManager");
    o->AddComponent<engine::audio::AudioSource>();
    auto* m = o->AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::instance.get(), m);
    EXPECT_EQ(m->audioSource.get(), o->GetComponent<engine::audio::AudioSource>());
    world.Destroy(o);
    // One frame lets the destruction take effect before the pointer is read.
    world.AdvanceFrames(1);
    // Callers test the singleton, so a scene without one stays silent.
    EXPECT_FALSE(SoundManager::instance);
    EXPECT_TRUE(world.GetSystem<engine::audio::AudioSystem>().played().empty());
}

}  // namespace
