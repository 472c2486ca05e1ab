#pragma once
// Starts app analytics: checks its dependencies and, when they are there, switches
// collection on.
#include "engine/core/Component.h"
#include "engine/sdk/AppAnalytics.h"

class FirebaseHandler : public engine::Behaviour {
public:
    bool dependenciesAvailable = false;

protected:
    void Awake() override;
    void Start() override;

private:
    void OnDependencies(engine::sdk::DependencyStatus status);
};
