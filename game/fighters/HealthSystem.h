#pragma once
// A fighter's health: the bar and name over it, damage from blows and from standing outside
// the safe circle, regeneration after a pause, and the two flags the fighter acts on:
// `isNeutral` (knocked down until health is back at `healthToRevive`) and `isDead` (final).
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/fighters/ColorGradient.h"

class HealthSystem : public engine::Behaviour {
public:
    ColorGradient healthBarGradient = ColorGradient::HealthDefault();
    engine::Ref<engine::ui::Image> healthBar;
    engine::Ref<engine::ui::Text> playerName;
    float maxHealth = 100;
    float currentHealth = 100;
    float healthToRevive = 30;
    float regenDelay = 3;
    float regenRate = 2;
    float regenAmount = 5;  // per second per unit of regenRate
    bool isDead = false;
    bool isNeutral = false;
    float timeToReviveAfterNeutrailized = 4;

    bool isNeutrailized() const { return isNeutral; }
    void SetIsNeutrailized(bool v) { isNeutral = v; }

    void TakeDamage(float damage);
    void UpdateHealthBar();
    void Die();
    void KnockedDown();
    void Revived();
    bool isHealthNuetralized() const { return isNeutral; }
    // Restarts the pause before regeneration; also reachable by name ("RegenerateHealth").
    void RegenerateHealth();
    void StopRegenrateHealth();
    void DealDamageWithZone();
    void StopsDealDamageWithZone();
    // A thrown fighter: every routine stopped, the scheduled restart cancelled.
    void StopHealthSystemRoutines();

    // Zone damage timing of this fighter (the zone's defaults, not the placed zone's).
    struct ZoneDamageTiming {
        float damagePerSecond = 10;
        float damageDelay = 1;
        float lastDamageTime = 0;
    };
    const ZoneDamageTiming& zoneDamageTiming() const { return zoneDamageControllerInstance; }
    bool isRegenerating() const { return IsRunning(_regenrateHealth); }
    bool isTakingZoneDamage() const { return IsRunning(_dealDamageWithZone); }

protected:
    void Start() override;

private:
    engine::Routine _RegenerateHealth();
    engine::Routine _DealDamageWithZone();

    engine::RoutineHandle _regenrateHealth;
    engine::RoutineHandle _dealDamageWithZone;
    ZoneDamageTiming zoneDamageControllerInstance;
};
