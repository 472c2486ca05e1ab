#pragma once
// The "Admob:" vocabulary of ad telemetry: every step of an advertisement's life becomes a
// design event "Admob:" + the code's text.
#include <map>
#include <string>

enum class AdsGAEvents {
    Initializing = 0,
    Initialized = 1,
    LoadInterstitialAd = 2,
    LoadInterstitialAdAtLoadingScreen = 3,
    LoadVideoAd = 4,
    LoadRewardedAd = 5,
    InterstitialAdLoaded = 6,
    InterstitialAdLoadedAtLoadingScreen = 7,
    VideoAdLoaded = 8,
    RewardedAdLoaded = 9,
    ShowInterstitialAd = 10,
    ShowInterstitialAdAtLoadingScreen = 11,
    ShowVideoAd = 12,
    ShowRewardedAd = 13,
    InterstitialAdWillDisplay = 14,
    InterstitialAdWillDisplayAtLoadingScreen = 15,
    VideoAdWillDisplay = 16,
    RewardedAdWillDisplay = 17,
    InterstitialAdDisplayed = 18,
    InterstitialAdDisplayedAtLoadingScreen = 19,
    VideoAdDisplayed = 20,
    RewardedAdDisplayed = 21,
    InterstitialAdNoInventory = 22,
    InterstitialAdNoInventoryAtLoadingScreen = 23,
    VideoAdNoInventory = 24,
    RewardedAdNoInventory = 25,
    RewardedAdStarted = 26,
    RewardedAdReward = 27,
    InterstitialAdClicked = 28,
    InterstitialAdClickedAtLoadingScreen = 29,
    VideoAdClicked = 30,
    RewardedAdClicked = 31,
    InterstitialAdClosed = 32,
    InterstitialAdClosedAtLoadingScreen = 33,
    VideoAdClosed = 34,
    RewardedAdClosed = 35,
    AdaptersInitialized = 36,
    AdaptersNotInitialized = 37,
    InterstitialAdPaidEvent = 38,
    RewardedAdPaidEvent = 39,
    InterstitialAd_AtLoadingScreen_PaidEvent = 40,
    RewardedAdFailedShow = 41,
};

enum class AdLogType {
    Request = 0,
    Loaded = 1,
    Show = 2,
    WillDisplay = 3,
    Displayed = 4,
    PaidEvent = 5,
    Closed = 6,
    NoInventory = 7,
    FailtoShow = 8,
    DidRecordImpression = 9,
};

// A parallel vocabulary kept for the ad SDK's integration; nothing sends it.
enum class AdmobGAEvents {
    Initializing = 0,
    Initialized = 1,
    LoadInterstitialAd = 2,
    LoadVideoAd = 3,
    LoadRewardedAd = 4,
    LoadRewardedInterstitial = 5,
    InterstitialAdLoaded = 6,
    VideoAdLoaded = 7,
    RewardedAdLoaded = 8,
    RewardedInterstitialLoaded = 9,
    ShowInterstitialAd = 10,
    ShowVideoAd = 11,
    ShowRewardedAd = 12,
    ShowRewardedInterstitial = 13,
    InterstitialAdWillDisplay = 14,
    VideoAdWillDisplay = 15,
    RewardedAdWillDisplay = 16,
    RewardedInterstitialWillDisplay = 17,
    InterstitialAdDisplayed = 18,
    VideoAdDisplayed = 19,
    RewardedAdDisplayed = 20,
    RewardedInterstitialDisplayed = 21,
    InterstitialAdNoInventory = 22,
    VideoAdNoInventory = 23,
    RewardedAdNoInventory = 24,
    RewardedInterstitialNoInventory = 25,
    RewardedAdStarted = 26,
    RewardedInterstitialStarted = 27,
    RewardedInterstitialReward = 28,
    RewardedAdReward = 29,
    RewardedInterstitialDismiss = 30,
    InterstitialAdClicked = 31,
    VideoAdClicked = 32,
    RewardedAdClicked = 33,
    InterstitialAdClosed = 34,
    VideoAdClosed = 35,
    RewardedAdClosed = 36,
    RewardedInterstitialAdClosed = 37,
    AdaptersInitialized = 38,
    AdaptersNotInitialized = 39,
    RewardedAdFailedToShow = 40,
    RewardedInterstitialFailedToShow = 41,
};

class AdsGA_Helper {
public:
    // The text of a code; empty for a value outside the vocabulary.
    static std::string TextOf(AdsGAEvents log);
    static std::string NameOf(AdLogType type);

    // Values outside the vocabulary send nothing; `fields` go with the event (a load failure's
    // message, so that the reason an ad failed is in the transcript and the stored events).
    static void GA_Log(AdsGAEvents log, std::map<std::string, std::string> fields = {});
    static void AppOpenAd_GA_Log(AdLogType adLogType);
    static void LogGAEvent(const std::string& log, std::map<std::string, std::string> fields = {});
};
