#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include "framework/core/json/json.h"

namespace quintarel {

// A push that failed and waits for the next poll tick: an activity in its database-row form, or
// a memory scope of a Murn whose current text is pushed again.
struct MurnOutboxEntry {
    enum class Kind { activity, memory };
    Kind kind = Kind::activity;
    qint64 murnId = 0;
    framework::Json activityRow;  // Kind::activity: MurnActivity::toDbMap
    QString scope;                // Kind::memory: "personal", "organizational" or "global"

    bool operator==(const MurnOutboxEntry&) const = default;
};

// What the cloud sync keeps across restarts in "murns/.sync_state.json": the outbox, per Murn
// the MD5 of the MEMORY.md text last pushed or pulled, and the ids of deleted Murns.
struct MurnSyncState {
    QList<MurnOutboxEntry> outbox;
    QMap<qint64, QString> memoryHashes;
    QSet<qint64> deletedMurns;

    QString toJsonText() const;
    // Lenient: a text that is no JSON object gives the empty state; broken entries are dropped.
    // Never throws.
    static MurnSyncState fromJsonText(const QString& text);

    bool operator==(const MurnSyncState&) const = default;
};

}  // namespace quintarel
