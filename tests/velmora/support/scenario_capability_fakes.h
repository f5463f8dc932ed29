#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "velmora/core/scenario/plugin/capability/scenario_capability_provider.h"
#include "velmora/core/scenario/plugin/capability/scenario_capability_registry.h"

namespace velmora_testing {

// What the fake providers did, in order: "activate <id>" and "release <id>".
using CapabilityJournal = std::shared_ptr<QStringList>;

velmora::ScenarioCapabilityDescriptor capabilityDescriptor(const QString& id,
                                                           velmora::ScenarioCapabilityKind kind,
                                                           QSet<QString> domains = {
                                                               QStringLiteral("research")});

// A provider whose activation and release are written to the journal; `failActivation`, when
// set, runs (and throws) instead of granting a lease; `failRelease` makes its lease's release
// throw std::runtime_error "release of <id> failed".
class FakeCapabilityProvider : public velmora::ScenarioCapabilityProvider {
public:
    FakeCapabilityProvider(velmora::ScenarioCapabilityDescriptor descriptor,
                           CapabilityJournal journal);

    const velmora::ScenarioCapabilityDescriptor& descriptor() const override { return _descriptor; }
    QCoro::Task<std::unique_ptr<velmora::ScenarioResourceLease>> activate() override;

    std::function<void()> failActivation;
    bool failRelease = false;

private:
    velmora::ScenarioCapabilityDescriptor _descriptor;
    CapabilityJournal _journal;
};

// A policy provider with a fixed decision, journalled like the plain fake.
class FakePolicyProvider : public velmora::SideEffectPolicyProvider {
public:
    FakePolicyProvider(velmora::ScenarioCapabilityDescriptor descriptor,
                       velmora::ScenarioPolicyDecision decision, CapabilityJournal journal);

    const velmora::ScenarioCapabilityDescriptor& descriptor() const override { return _descriptor; }
    QCoro::Task<std::unique_ptr<velmora::ScenarioResourceLease>> activate() override;
    QCoro::Task<velmora::ScenarioPolicyDecision> evaluate() override;

private:
    velmora::ScenarioCapabilityDescriptor _descriptor;
    velmora::ScenarioPolicyDecision _decision;
    CapabilityJournal _journal;
};

// A lease whose release is journalled and, with `fails`, throws "release of <id> failed".
std::unique_ptr<velmora::ScenarioResourceLease> journalledLease(const QString& id,
                                                                CapabilityJournal journal,
                                                                bool fails = false);

}  // namespace velmora_testing
