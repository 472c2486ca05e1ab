#pragma once
// What fighters tell the floors above them (the match driver first). Raised with
// engine::Raise on the fighter's world; nothing happens when nobody listens (the main menu,
// a test scene without a match).
class Controller;

// The fighter is out of the match: its own Dead, or a bot the player threw out. Raised once a
// fighter (isAlreadyLeaderBoardListUpdated guards it).
struct FighterOut {
    Controller& fighter;
};

// The shark has taken the fighter in its mouth.
struct FighterTakenByShark {
    Controller& fighter;
};

// A fighter with more than one kill asks who wears the crown now.
struct CrownContest {
    Controller& fighter;
};
