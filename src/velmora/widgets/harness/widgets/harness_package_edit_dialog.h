#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "velmora/widgets/harness/widgets/harness_package_registry_tab.h"

namespace velmora {

// The package editor's working values, filled from the edited record or for a new version.
struct HarnessPackageDraft {
    int kind = 0;  // 0 plugin, 1 skill, 2 scenario
    bool editing = false;
    std::optional<qint64> id;
    QString packageId;
    QString version;
    QString groupId;
    QString scenario;
    QString artifactUrl;
    QString digest;
    std::optional<qint64> sizeBytes;
    qint64 status = 1;
    QString outputJson;
    QString uiJson;
    QString workflowJson;
    QString dependenciesJson;
    QString extensionJson;
    // Ordered, without duplicates.
    QList<QString> capabilities;
    QList<QString> platforms;

    // `record`'s values, or a new version of `selectedKind`.
    static HarnessPackageDraft from(const std::optional<HarnessPackageRecord>& record,
                                    int selectedKind);
    // The toast that keeps the editor open, or empty text when the values may be saved. Versions
    // that clients install or list (statuses 1 and 3) need an allowed download address and a
    // SHA-256 digest.
    QString problem() const;
};

// The members as a JSON array of strings without blanks, e.g. ["shell","local_fs"].
QString harnessPackageListText(const QList<QString>& members);

}  // namespace velmora
