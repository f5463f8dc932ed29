#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"

namespace agent_benches {

// "manifest.json" of a batch folder: what the folder's "data.csv" holds and the sync window of
// its latest write.
struct ScholarBatchManifest {
    qint64 schemaVersion = 1;
    QString type;
    QString name;  // the title for quiz and summary, else empty
    qint64 rowCount = 0;
    qint64 startTime = 0;  // epoch ms
    qint64 endTime = 0;    // epoch ms
    QDateTime syncedAt;    // UTC
    QString recordKeysSha256;
    QStringList recordKeys;

    // Throws ScholarSyncException "scholar.sync.batch_manifest_corrupted" for a schemaVersion
    // other than 1, a missing or mistyped key, or a syncedAt that is no ISO-8601 time. Keys that
    // are not texts are taken in their text form; the digest is not checked.
    static ScholarBatchManifest fromJson(const framework::Json& j);
    // The same read of a value of simdjson's tree, the keys taken from it in place.
    static ScholarBatchManifest fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    // Two-space indented JSON and one line feed.
    QByteArray toFileBytes() const;
    bool operator==(const ScholarBatchManifest&) const = default;
};

}  // namespace agent_benches
