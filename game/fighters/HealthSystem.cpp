/*
 * Keeps a fighter's health through damage, knock-down, regeneration and death. Health at zero sets
 * the neutral flag and schedules RegenerateHealth, whose routine refills health and clears the
 * flag at healthToRevive. Zone damage runs as a second routine through the same TakeDamage, but it
 * alone goes on to call Die.
 */
#include "game/fighters/HealthSystem.h"

#include "engine/core/Callables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/fighters/Controller.h"

ENGINE_CALLABLE(HealthSystem, RegenerateHealth);

void HealthSystem::Start() {
    if (auto* controller = GetComponent<Controller>(); controller && playerName) {
        playerName->SetText(controller->playerName());
        playerName->color = controller->nameColour;
    }
    currentHealth = maxHealth;
    zoneDamageControllerInstance = ZoneDamageTiming{};
    UpdateHealthBar();
}

void HealthSystem::UpdateHealthBar() {
    if (!healthBar) return;
    const float f = maxHealth > 0 ? currentHealth / maxHealth : 0;
    healthBar->fillAmount = f;
    healthBar->color = healthBarGradient.Evaluate(f);
}

void HealthSystem::TakeDamage(float damage) {
    if (isDead) return;
    currentHealth -= damage;
    if (currentHealth <= 0) {
        currentHealth = 0;
        KnockedDown();
    }
    UpdateHealthBar();
}

void HealthSystem::KnockedDown() {
    isNeutral = true;
    // With the default values the flag clears about 10 seconds after the blow: 4 here, 3 of
    // regenDelay, then 3 to reach 30 health at 5 * 2 = 10 per second.
    Invoke("RegenerateHealth", timeToReviveAfterNeutrailized);
}

void HealthSystem::Die() {
    isDead = true;
}

void HealthSystem::Revived() {
    isNeutral = false;
}

void HealthSystem::RegenerateHealth() {
    if (!gameObject().activeInHierarchy()) return;
    // Ends the previous run first, so two routines never add health together and the pause starts
    // over.
    StopRoutine(_regenrateHealth);
    _regenrateHealth = StartRoutine(_RegenerateHealth());
}

void HealthSystem::StopRegenrateHealth() {
    if (_regenrateHealth) StopRoutine(_regenrateHealth);
}

engine::Routine HealthSystem::_RegenerateHealth() {
    co_await engine::WaitForSeconds(regenDelay);
    while (currentHealth < maxHealth && !isDead) {
        currentHealth += regenAmount * regenRate * engine::Time::deltaTime();
        // Clamp before showing, so the bar never reads more than full.
        if (currentHealth > maxHealth) currentHealth = maxHealth;
        UpdateHealthBar();
        if (currentHealth >= healthToRevive && isNeutral) Revived();
        co_await engine::NextFrame();
    }
    StopRegenrateHealth();
}

void HealthSystem::DealDamageWithZone() {
    _dealDamageWithZone = StartRoutine(_DealDamageWithZone());
}

void HealthSystem::StopsDealDamageWithZone() {
    if (_dealDamageWithZone) StopRoutine(_dealDamageWithZone);
}

engine::Routine HealthSystem::_DealDamageWithZone() {
    auto& z = zoneDamageControllerInstance;
    while (true) {
        const double now = engine::Time::time();
        // lastDamageTime outlives the routine, so stopping and restarting zone damage does not
        // bring the next hit forward.
        if (now > z.lastDamageTime + z.damageDelay) {
            TakeDamage(z.damageDelay * z.damagePerSecond);
            // Turns the knock-down into a final death: isDead ends the regeneration loop and makes
            // later TakeDamage calls return early.
            if (currentHealth <= 0) Die();
            z.lastDamageTime = static_cast<float>(now);
        }
        co_await engine::NextFrame();
    }
}

void HealthSystem::StopHealthSystemRoutines() {
    StopAllRoutines();
}
