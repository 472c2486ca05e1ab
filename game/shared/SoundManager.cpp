/*
 * Plays the match's sound effects as one-shots on an audio source. The public methods each pair a
 * clip, or a list of variants, with one of two helpers: PlayRandom picks from a list and PlayOne
 * plays a single clip. Both helpers do nothing when the source or the sound is absent, so callers
 * need no checks of their own.
 */
#include "game/shared/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void SoundManager::Awake() {
    instance = this;
    audioSource = GetComponent<Source>();
}

void SoundManager::PlayRandom(Source* source, const std::vector<Clip>& clips) {
    if (!source || clips.empty()) return;
    // The index stays inside the list only as long as Range leaves out its upper bound.
    source->PlayOneShot(clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

void SoundManager::PlayOne(Source* source, const Clip& clip) {
    if (source && clip) source->PlayOneShot(clip);
}

void SoundManager::PlayJumpSound(Source* s) {
    PlayRandom(s, jumpAudios);
}
void SoundManager::PlayGetHitSound(Source* s) {
    PlayRandom(s, getHitAudio);
}
void SoundManager::PlaySimpleAttackSound(Source* s) {
    PlayOne(s, simpleAttackAudio);
}
void SoundManager::PlayFlyingAttackSound(Source* s) {
    PlayOne(s, flyingAttackAudio);
}
void SoundManager::PlayTauntSound(Source* s) {
    PlayRandom(s, tauntSounds);
}
void SoundManager::PlayRollBackHit(Source* s) {
    PlayOne(s, RollBackHit);
}
void SoundManager::PlayAchievementSound(Source* s) {
    PlayOne(s, achivementSound);
}
void SoundManager::DiveInSfx(Source* s) {
    PlayRandom(s, diveIn);
}
void SoundManager::DiveOutSfx(Source* s) {
    PlayRandom(s, diveOut);
}
void SoundManager::SharkBite(Source* s) {
    PlayRandom(s, sharkBite);
}
void SoundManager::ScreamSound(Source* s) {
    PlayOne(s, screamAudio);
}
void SoundManager::SpringTrapSound(Source* s) {
    PlayOne(s, springTrapSound);
}
void SoundManager::CollisionWithGround(Source* s) {
    PlayOne(s, CollisionSfx);
}
void SoundManager::LeaderBoardShownPlay() {
    // The caller gives no source, so this plays on the manager's own, found in Awake.
    PlayOne(audioSource.get(), LeaderBoardShown);
}
void SoundManager::countDownSfx() {
    PlayOne(audioSource.get(), countDown);
}
void SoundManager::FightSfx() {
    PlayOne(audioSource.get(), fight);
}
