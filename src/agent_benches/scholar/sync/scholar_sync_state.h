#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace agent_benches {

// When a research data type was last written for a subject, and how many rows that sync added.
struct ScholarTypeWatermark {
    qint64 lastSyncAt = 0;  // end of that sync's window, epoch ms; above 0
    qint64 rowCount = 0;    // rows that sync added; not below 0

    static ScholarTypeWatermark fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ScholarTypeWatermark&) const = default;
};

// One synced subject; `perType` keeps its types in the order they were first written.
struct ScholarSubjectSyncRecord {
    QString subjectNo;
    qint64 groupId = 0;
    qint64 updatedAt = 0;  // end of the window of its latest sync that wrote a batch
    QList<QPair<QString, ScholarTypeWatermark>> perType;

    const ScholarTypeWatermark* watermark(const QString& type) const;
    static ScholarSubjectSyncRecord fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ScholarSubjectSyncRecord&) const = default;
};

// "sync_state.json" of a workspace: the subjects synced into it, in insertion order.
struct ScholarSyncStateDocument {
    qint64 projectId = 0;
    std::optional<qint64> lastFetchedAt;
    QList<QPair<qint64, ScholarSubjectSyncRecord>> subjects;

    const ScholarSubjectSyncRecord* subject(qint64 subjectId) const;
    // A copy with the record set for the id (an existing id keeps its place, a new one goes last).
    ScholarSyncStateDocument withSubject(qint64 subjectId, ScholarSubjectSyncRecord record) const;
    ScholarSyncStateDocument withLastFetchedAt(qint64 epochMs) const;

    // Throws ScholarSyncException "scholar.sync.state_corrupted" with the message of the first
    // failing check; keys it does not know are ignored.
    static ScholarSyncStateDocument fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ScholarSyncStateDocument&) const = default;
};

// Reads and writes a workspace's "sync_state.json". Stateless.
class ScholarSyncStateStore {
public:
    // None when the file does not exist. Throws ScholarSyncException
    // "scholar.sync.state_unreadable" or "scholar.sync.state_corrupted".
    QCoro::Task<std::optional<ScholarSyncStateDocument>> load(QString workspaceRoot) const;
    // Replaces the file whole (through a temporary file). Throws ScholarSyncException
    // "scholar.sync.state_write_failed"; the previous file is then kept.
    QCoro::Task<void> save(QString workspaceRoot, ScholarSyncStateDocument document) const;

    // The document of a file's bytes, checked as load checks them. Pure.
    static ScholarSyncStateDocument decode(const QByteArray& bytes);
    // Two-space indented JSON and one line feed.
    static QByteArray encode(const ScholarSyncStateDocument& document);
};

}  // namespace agent_benches
