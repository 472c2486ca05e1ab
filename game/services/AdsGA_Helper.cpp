/*
 * Turns ad step codes into text through two tables indexed by the enum's numeric value, then
 * passes the text to Constant as a design event. Both typed senders end in LogGAEvent, which alone
 * adds the "Admob:" prefix, so the lookups return text without it. A code that has no text stops
 * before that call.
 */
#include "game/services/AdsGA_Helper.h"

#include <array>

#include "game/shared/Constant.h"

namespace {
// Entry order must follow the numbering of AdsGAEvents: code 9 picks "rAd:Loaded" and code 41
// "rAd:FailedShow". An entry inserted in the middle would relabel the events after it, and one too
// few would leave a null pointer at the end that passes TextOf's range check.
constexpr std::array<const char*, 42> kTexts = {
    "Initializing",
    "Initialized",
    "iAd:Request",
    "iAdOnLoading:Request",
    "vAd:Request",
    "rAd:Request",
    "iAd:Loaded",
    "iAdOnLoading:Loaded",
    "vAd:Loaded",
    "rAd:Loaded",
    "iAd:ShowCall",
    "iAdOnLoading:ShowCall",
    "vAd:ShowCall",
    "rAd:ShowCall",
    "iAd:WillDisplay",
    "iAdOnLoading:WillDisplay",
    "vAd:WillDisplay",
    "rAd:WillDisplay",
    "iAd:Displayed",
    "iAdOnLoading:Displayed",
    "vAd:Displayed",
    "rAd:Displayed",
    "iAd:NoInventory",
    "iAdOnLoading:NoInventory",
    "vAd:NoInventory",
    "rAd:NoInventory",
    "rAd:Started",
    "rAd:Reward",
    "iAd:Clicked",
    "iAdOnLoading:Clicked",
    "vAd:Clicked",
    "rAd:Clicked",
    "iAd:Closed",
    "iAdOnLoading:Closed",
    "vAd:Closed",
    "rAd:Closed",
    "Adapters:Initialized",
    "Adapters:NotInitialized",
    "iAd:adRevenueEvent",
    "rAd:adRevenueEvent",
    "iAdOnLoading:PaidEvent",
    "rAd:FailedShow",
};
constexpr std::array<const char*, 10> kLogTypes = {
    "Request",   "Loaded", "Show",        "WillDisplay", "Displayed",
    "PaidEvent", "Closed", "NoInventory", "FailtoShow",  "DidRecordImpression"};
}  // namespace

std::string AdsGA_Helper::TextOf(AdsGAEvents log) {
    const int v = static_cast<int>(log);
    if (v < 0 || v >= static_cast<int>(kTexts.size())) return "";
    return kTexts[v];
}

std::string AdsGA_Helper::NameOf(AdLogType type) {
    const int v = static_cast<int>(type);
    if (v < 0 || v >= static_cast<int>(kLogTypes.size())) return "";
    return kLogTypes[v];
}

void AdsGA_Helper::GA_Log(AdsGAEvents log, std::map<std::string, std::string> fields) {
    const std::string text = TextOf(log);
    if (!text.empty()) LogGAEvent(text, std::move(fields));
}

void AdsGA_Helper::AppOpenAd_GA_Log(AdLogType adLogType) {
    const std::string name = NameOf(adLogType);
    // AdLogType 8, for example, goes out as "Admob:AppOpenAd:FailtoShow".
    if (!name.empty()) LogGAEvent("AppOpenAd:" + name);
}

void AdsGA_Helper::LogGAEvent(const std::string& log, std::map<std::string, std::string> fields) {
    Constant::LogDesignEvent("Admob:" + log, std::move(fields));
}
