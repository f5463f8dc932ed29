#include "velmora/support/scenario_capability_fakes.h"

#include <stdexcept>
#include <utility>

namespace velmora_testing {

using velmora::ScenarioCapabilityDescriptor;
using velmora::ScenarioResourceLease;

ScenarioCapabilityDescriptor capabilityDescriptor(const QString& id,
                                                  velmora::ScenarioCapabilityKind kind,
                                                  QSet<QString> domains) {
    return {.id = id,
            .kind = kind,
            .apiVersion = 1,
            .owner = QStringLiteral("bench"),
            .domains = std::move(domains)};
}

std::unique_ptr<ScenarioResourceLease> journalledLease(const QString& id, CapabilityJournal journal,
                                                       bool fails) {
    return std::make_unique<ScenarioResourceLease>(id, [id, journal, fails]() -> QCoro::Task<> {
        journal->append(QStringLiteral("release ") + id);
        if (fails) throw std::runtime_error(("release of " + id + " failed").toStdString());
        co_return;
    });
}

FakeCapabilityProvider::FakeCapabilityProvider(ScenarioCapabilityDescriptor descriptor,
                                               CapabilityJournal journal)
    : _descriptor(std::move(descriptor)), _journal(std::move(journal)) {}

QCoro::Task<std::unique_ptr<ScenarioResourceLease>> FakeCapabilityProvider::activate() {
    _journal->append(QStringLiteral("activate ") + _descriptor.id);
    if (failActivation) failActivation();
    co_return journalledLease(_descriptor.id, _journal, failRelease);
}

FakePolicyProvider::FakePolicyProvider(ScenarioCapabilityDescriptor descriptor,
                                       velmora::ScenarioPolicyDecision decision,
                                       CapabilityJournal journal)
    : _descriptor(std::move(descriptor)),
      _decision(std::move(decision)),
      _journal(std::move(journal)) {}

QCoro::Task<std::unique_ptr<ScenarioResourceLease>> FakePolicyProvider::activate() {
    _journal->append(QStringLiteral("activate ") + _descriptor.id);
    co_return journalledLease(_descriptor.id, _journal);
}

QCoro::Task<velmora::ScenarioPolicyDecision> FakePolicyProvider::evaluate() {
    co_return velmora::ScenarioPolicyDecision(_decision);
}

}  // namespace velmora_testing
