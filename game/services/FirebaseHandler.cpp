/*
 * Checks the analytics dependencies at start and deals with the answer in a main-thread update,
 * where collection is switched on or an error is logged. Awake asks for MainThreadSystem before
 * Start queues any work.
 */
#include "game/services/FirebaseHandler.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/MainThreadExecutor.h"
#include "engine/sdk/MainThreadSystem.h"

void FirebaseHandler::Awake() {
    world().GetSystem<engine::sdk::MainThreadSystem>();
}

void FirebaseHandler::Start() {
    engine::Ref<FirebaseHandler> self(this);
    engine::sdk::AppAnalytics::CheckAndFixDependenciesAsync([self](engine::sdk::DependencyStatus status) {
        // The component may be gone by the time the queued call runs, so it is looked up again
        // there.
        engine::sdk::MainThreadExecutor::ExecuteInUpdate([self, status] {
            if (auto* h = self.get()) h->OnDependencies(status);
        });
    });
}

void FirebaseHandler::OnDependencies(engine::sdk::DependencyStatus status) {
    if (status == engine::sdk::DependencyStatus::Available) {
        dependenciesAvailable = true;
        engine::sdk::AppAnalytics::SetAnalyticsCollectionEnabled(true);
        return;
    }
    engine::Log::Error(std::string("Could not resolve all app analytics dependencies: ") +
                       engine::sdk::ToString(status));
}
