#include "client/features/map/dizore_registration.h"

#include "dizore/apps/cognitive/base/cognitive_registry_bootstrap.h"

namespace client {

namespace {

QCoro::Task<> bootstrapCognitiveTests(const QString&) {
    dizore::bootstrapCognitiveRegistry();
    co_return;
}

}  // namespace

RegistrationModule dizoreRegistration() {
    return {.subsystem = QStringLiteral("research map scene and test registry"),
            .postLogin = {{PostLoginPhase::cognitiveRegistry, bootstrapCognitiveTests, true,
                           QStringLiteral("Cognitive registry bootstrap failed: ")}}};
}

}  // namespace client
