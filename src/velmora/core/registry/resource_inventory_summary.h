#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace velmora {

// The counts of one bucket.
struct NamespaceStats {
    int agents = 0;
    int skills = 0;
    int plugins = 0;
    int scenarios = 0;

    bool operator==(const NamespaceStats&) const = default;
};

// What the registry holds, counted on demand.
struct ResourceInventorySummary {
    int namespaceCount = 0;
    int totalAgents = 0;  // runtime agents included
    int totalSkills = 0;
    int totalPlugins = 0;
    int totalScenarios = 0;
    QString activeLanguage;
    std::optional<QString> activeMurn;
    QList<std::pair<QString, NamespaceStats>> perNamespace;  // in bucket order

    // "ResourceInventorySummary(<n> namespaces, <n> agents, <n> skills, <n> plugins,
    // <n> scenarios, active: <language> / <Murn id or "no murn">)".
    QString toString() const;
};

}  // namespace velmora
