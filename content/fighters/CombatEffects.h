#pragma once
// Effects of landed blows: the spark burst spawned where a blow strikes.
namespace content {

void RegisterCombatEffects();

}  // namespace content
