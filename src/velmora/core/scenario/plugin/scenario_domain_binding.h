#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace velmora {

struct ScenarioPluginManifest;

// A manifest domain and the subject profile types it accepts.
struct ScenarioDomainBinding {
    QString domain;
    QSet<QString> profileTypes;

    // Whether the trimmed profile type is accepted.
    bool supports(const QString& profileType) const;
};

// The fixed catalogue of domains every resolver uses.
class ScenarioDomainBindingCatalog {
public:
    // clinical, counseling, business, creative-studio, zareve-bench, research, family.
    ScenarioDomainBindingCatalog();

    // A binding whose domain equals the manifest's exactly and which supports its profile type.
    bool supports(const ScenarioPluginManifest& manifest) const;
    const QList<ScenarioDomainBinding>& bindings() const { return _bindings; }

private:
    QList<ScenarioDomainBinding> _bindings;
};

}  // namespace velmora
