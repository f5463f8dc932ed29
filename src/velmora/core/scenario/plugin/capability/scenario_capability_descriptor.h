#pragma once

#include <QSet>
#include <QString>

#include "velmora/core/scenario/plugin/capability/scenario_capability_kind.h"

namespace velmora {

// Who a capability provider is: the id that manifests name, the one kind it serves, its
// contract version, who supplies it and the manifest domains it may be used for.
struct ScenarioCapabilityDescriptor {
    QString id;
    ScenarioCapabilityKind kind = ScenarioCapabilityKind::subject;
    int apiVersion = 1;
    QString owner;
    QSet<QString> domains;

    // Exact comparison: no trimming, no case folding.
    bool supportsDomain(const QString& domain) const { return domains.contains(domain); }

    bool operator==(const ScenarioCapabilityDescriptor&) const = default;
};

}  // namespace velmora
