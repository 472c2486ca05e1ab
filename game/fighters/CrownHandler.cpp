/*
 * Start launches a routine that waits, then switches the sparkle object off.
 */
#include "game/fighters/CrownHandler.h"

void CrownHandler::Start() {
    StartRoutine(SparkleOut());
}

engine::Routine CrownHandler::SparkleOut() {
    co_await engine::WaitForSeconds(2);
    if (vfxParticles) vfxParticles->SetActive(false);
}
