#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace models {

// What a suite import did with one kind of entry.
struct HarnessImportSummary {
    qint64 inserted = 0;
    qint64 updated = 0;
    qint64 skipped = 0;
    QList<QString> errors;

    static HarnessImportSummary fromJson(const framework::Json& j);
    bool operator==(const HarnessImportSummary&) const = default;
};

// The outcome of a suite import; a kind missing from the reply reads as an empty summary.
struct HarnessManifestImportResult {
    HarnessImportSummary skills;
    HarnessImportSummary plugins;
    HarnessImportSummary scenarios;
    HarnessImportSummary agents;
    HarnessImportSummary kbs;

    static HarnessManifestImportResult fromJson(const framework::Json& j);
    bool operator==(const HarnessManifestImportResult&) const = default;
};

}  // namespace models
