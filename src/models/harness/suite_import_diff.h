#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace models {

enum class SuiteImportAction { create, upgrade, unchanged, conflict };

// One operation a suite import plans; `selected` is the wizard's choice.
struct SuiteImportDiffItem {
    SuiteImportAction action = SuiteImportAction::create;
    QString kind;  // "plugin", "skill", "scenario", "kb", "agentPolicy", "globalPolicy",
                   // "agentResource"
    QString id;
    std::optional<QString> existingVersion;
    std::optional<QString> incomingVersion;
    std::optional<QString> conflictReason;
    std::optional<QString> groupId;
    bool selected = true;

    bool operator==(const SuiteImportDiffItem&) const = default;
};

// The plan of a suite import in comparison order; counts and kind lists are worked out on each
// call.
struct SuiteImportDiff {
    QList<SuiteImportDiffItem> items;

    qsizetype createCount() const { return countOf(SuiteImportAction::create); }
    qsizetype upgradeCount() const { return countOf(SuiteImportAction::upgrade); }
    qsizetype unchangedCount() const { return countOf(SuiteImportAction::unchanged); }
    qsizetype conflictCount() const { return countOf(SuiteImportAction::conflict); }

    QList<SuiteImportDiffItem> pluginItems() const { return ofKind(u"plugin"); }
    QList<SuiteImportDiffItem> skillItems() const { return ofKind(u"skill"); }
    QList<SuiteImportDiffItem> scenarioItems() const { return ofKind(u"scenario"); }
    QList<SuiteImportDiffItem> kbItems() const { return ofKind(u"kb"); }
    QList<SuiteImportDiffItem> agentPolicyItems() const { return ofKind(u"agentPolicy"); }
    QList<SuiteImportDiffItem> globalPolicyItems() const { return ofKind(u"globalPolicy"); }
    QList<SuiteImportDiffItem> agentResourceItems() const { return ofKind(u"agentResource"); }

private:
    qsizetype countOf(SuiteImportAction action) const;
    QList<SuiteImportDiffItem> ofKind(QStringView kind) const;
};

}  // namespace models
