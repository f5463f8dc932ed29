#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/session/session_message.h"
#include "velmora/core/session/session_summary.h"

namespace velmora {

// One stored chat conversation of an agent sandbox. Two sessions are equal when their ids are.
struct Session {
    QString id;
    QString title;
    QDateTime createdAt;  // local time, to the millisecond
    QDateTime updatedAt;
    std::optional<QString> parentId;  // the session this one was forked from
    QList<SessionMessage> messages;
    bool isArchived = false;
    std::optional<SessionSummary> summary;
    qint64 product = 0;
    qint64 twinId = 0;
    qint64 userId = 0;
    std::optional<QString> workspacePath;
    std::optional<QString> currentAgentId;
    std::optional<QString> currentModelId;
    std::optional<framework::Json> sandboxConfig;  // an object
    QList<framework::Json> toolExecutionHistory;   // objects
    QList<framework::Json> toolCallHistory;        // objects

    // A new empty session with a fresh id, both times now and the title given, else
    // "New Session - " and the current local time.
    static Session create(const std::optional<QString>& title = std::nullopt);

    // Appends the message and moves updatedAt to now.
    void addMessage(const SessionMessage& message);
    // Replaces the summary by fresh counts of the messages.
    void updateSummary();
    // A copy under a new id with new message ids, the next fork title, both times now, this
    // session as parent, not archived and without summary. This session is not changed.
    Session fork() const;

    // All seventeen keys in field order, absent values as null.
    framework::Json toJson() const;
    // "Session(id: …, title: …, messages: n)".
    QString toString() const;

    bool operator==(const Session& other) const { return id == other.id; }

    // A new random version-4 UUID in its 36-character lower-case text form.
    static QString _generateId();

private:
    static QString _getForkedTitle(const QString& title);
};

inline size_t qHash(const Session& session, size_t seed = 0) { return qHash(session.id, seed); }

}  // namespace velmora
