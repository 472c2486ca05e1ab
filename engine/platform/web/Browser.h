#pragma once
// What the page around the game offers (web/shell.js sets it up before main runs): the profile
// kept in IndexedDB, messages shown on the page, the query of the address, the page's
// visibility, fullscreen and the console and log element for match lines.
#include <string>

namespace engine::platform::web {

// The folder of the profile: the browser's storage, loaded before main() ran.
const char* ProfileDir();
// Empty when the browser's storage holds the profile; else why not (said on the page already).
std::string ProfileStoreProblem();
// Saves the profile to the browser's storage after the current call (several asks, one save;
// one asked while a save runs gives another after it). A failing save is said on the page once.
void SaveProfileSoon();

// The address's query ("?autoplay&seed=7" gives "autoplay&seed=7").
std::string Query();
// Shows one line on the page (bad parameters, a store that cannot be written, a stopped run).
void ShowNotice(const std::string& text);
// A line for the console's log (not its warnings).
void ConsoleLog(const std::string& line);
// True while the tab is hidden (another tab, the phone locked).
bool PageHidden();
// Milliseconds of the browser's clock.
double NowMs();
// Tells the page that the game drew its first frame / reached a state the tests wait for.
void SetPageState(const char* key, const std::string& value);

}  // namespace engine::platform::web
