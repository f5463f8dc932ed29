#include "velmora/core/scenario/plugin/scenario_app_activator.h"

#include <exception>
#include <utility>

#include "framework/core/errors.h"
#include "velmora/core/scenario/plugin/capability/scenario_app_failure.h"
#include "velmora/core/scenario/plugin/scenario_app_composition.h"

namespace velmora {

QCoro::Task<ScenarioAppActivation> ScenarioAppActivator::activate(
    ScenarioAppComposition composition) const {
    auto handle = std::make_unique<ScenarioRunHandle>();
    std::exception_ptr failure;
    try {
        for (const auto& [kind, provider] : composition.providers) {
            QCoro::Task<std::unique_ptr<ScenarioResourceLease>> activation = provider->activate();
            handle->add(co_await std::move(activation));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        try {
            QCoro::Task<> release = handle->dispose();
            co_await std::move(release);
        } catch (...) {
            // The activation's own failure is the one to report.
        }
        try {
            std::rethrow_exception(failure);
        } catch (const ScenarioAppFailure&) {
            throw;
        } catch (...) {
            throw ScenarioAppFailure(
                ScenarioAppFailureCode::activationFailed,
                QStringLiteral("Scenario activation failed: ") + framework::errorText(failure));
        }
    }
    ScenarioActivationReceipt receipt;
    for (const auto& [kind, provider] : composition.providers) {
        receipt.activatedProviders.append(provider->descriptor().id);
    }
    co_return ScenarioAppActivation{.handle = std::move(handle), .receipt = std::move(receipt)};
}

}  // namespace velmora
