#pragma once
// The start-up and main-menu interface: the consent pop-up, the main menu with its panels,
// the character-selection stage, the menu's scenery with the showcase bots, and the
// leaderboard panel with its row template.
#include "engine/core/GameObject.h"

class LeaderBoard;
class MainMenuhud;
class Splash;

namespace content {

inline constexpr const char* kPrivacyPolicyUrl = "https://wobbleton.example.com/privacy";
inline constexpr const char* kLeaderBoardRowPath = "Hud/LeaderBoardRow";

void RegisterMenuTemplates();
// The start-up scene's picture behind the consent pop-up, and its loading cover.
void BuildSplashBackdrop(engine::World& w, Splash& splash);
// The menu of the main scene; `driver` is the match driver's (inactive) object.
MainMenuhud* BuildMainMenu(engine::World& w, engine::GameObject& driver);
// The leaderboard's panel, hidden until the table is built.
void BuildLeaderBoardPanel(engine::World& w, LeaderBoard& board);

}  // namespace content
