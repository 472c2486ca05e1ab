/*
 * Explicit 32-bit values for a fighter's control, player or bot, and its kind.
 */
#pragma once
#include <cstdint>

enum class PlayerType : int32_t { Player = 0, Bot = 1 };
enum class CharacterType : int32_t { Dino = 0, Panda = 1, Penguin = 2 };
