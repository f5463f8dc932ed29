#include "velmora/core/scenario/plugin/capability/built_in_scenario_capability_providers.h"

#include <utility>

namespace velmora {

namespace {

std::unique_ptr<ScenarioResourceLease> builtInLease(const QString& id) {
    return std::make_unique<ScenarioResourceLease>(id, []() -> QCoro::Task<> { co_return; });
}

}  // namespace

BuiltInScenarioCapabilityProvider::BuiltInScenarioCapabilityProvider(
    ScenarioCapabilityDescriptor descriptor)
    : _descriptor(std::move(descriptor)) {}

QCoro::Task<std::unique_ptr<ScenarioResourceLease>> BuiltInScenarioCapabilityProvider::activate() {
    co_return builtInLease(_descriptor.id);
}

BuiltInSideEffectPolicyProvider::BuiltInSideEffectPolicyProvider(
    ScenarioCapabilityDescriptor descriptor, ScenarioPolicyDecision decision)
    : _descriptor(std::move(descriptor)), _decision(std::move(decision)) {}

QCoro::Task<std::unique_ptr<ScenarioResourceLease>> BuiltInSideEffectPolicyProvider::activate() {
    co_return builtInLease(_descriptor.id);
}

QCoro::Task<ScenarioPolicyDecision> BuiltInSideEffectPolicyProvider::evaluate() {
    co_return ScenarioPolicyDecision(_decision);
}

}  // namespace velmora
