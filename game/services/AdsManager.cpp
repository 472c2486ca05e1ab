#include "game/services/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

// Without an advertising service, requests are only announced and shows end at once
// without a reward: nothing is ever granted that was not watched.

void AdsManager::Awake() {
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void AdsManager::LoadRewardedAd() { engine::Transcript::Say("ads", "rewarded ad requested"); }

void AdsManager::LoadInterstitialAd(const std::string& placement) {
    engine::Transcript::Say("ads", "interstitial requested (" + placement + ")");
}

void AdsManager::ShowInterstitialAd(std::function<void()> onDone) {
    engine::Transcript::Say("ads", "no interstitial to show");
    if (onDone) onDone();
}

void AdsManager::ShowRewardedAd(std::function<void()>) { engine::Transcript::Say("ads", "no rewarded ad to show"); }
