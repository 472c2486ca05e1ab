/*
 * Declares a component that holds clips as public fields and plays them on request. Callers reach
 * it through a static reference set when it wakes. Sounds with several variants are lists, from
 * which one is drawn for each play; the others are single clips. Sounds that belong to the match
 * and not to a fighter play on the component's own source.
 */
#pragma once
// The match scene's store of sound-effect clips. Callers pass the source that must play
// the clip, so the sound comes from the fighter or trap that caused it.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class SoundManager : public engine::Behaviour {
public:
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Sound; }
    using Clip = engine::audio::AudioClipPtr;
    using Source = engine::audio::AudioSource;

    // Set in Awake, so it is empty before then, and a manager that wakes later takes the place of
    // the earlier one.
    static inline engine::Ref<SoundManager> instance;

    std::vector<Clip> jumpAudios;
    std::vector<Clip> getHitAudio;
    std::vector<Clip> tauntSounds;
    std::vector<Clip> diveIn;
    std::vector<Clip> diveOut;
    std::vector<Clip> sharkBite;
    Clip CollisionSfx;
    // Looked up on this same object in Awake; the three methods without a source parameter play on
    // it.
    engine::Ref<Source> audioSource;
    Clip LeaderBoardShown;
    Clip simpleAttackAudio;
    Clip flyingAttackAudio;
    Clip RollBackHit;
    Clip achivementSound;
    Clip countDown;
    Clip fight;
    Clip screamAudio;
    Clip springTrapSound;

    void PlayJumpSound(Source* source);
    void PlayGetHitSound(Source* source);
    void PlaySimpleAttackSound(Source* source);
    void PlayFlyingAttackSound(Source* source);
    void PlayTauntSound(Source* source);
    void PlayRollBackHit(Source* source);
    void PlayAchievementSound(Source* source);
    void DiveInSfx(Source* source);
    void DiveOutSfx(Source* source);
    void SharkBite(Source* source);
    void ScreamSound(Source* source);
    void SpringTrapSound(Source* source);
    void CollisionWithGround(Source* source);
    void LeaderBoardShownPlay();
    void countDownSfx();
    void FightSfx();

protected:
    void Awake() override;

private:
    static void PlayRandom(Source* source, const std::vector<Clip>& clips);
    static void PlayOne(Source* source, const Clip& clip);
};
