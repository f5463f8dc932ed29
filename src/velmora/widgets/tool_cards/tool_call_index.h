#pragma once

#include <QHash>
#include <QObject>
#include <QString>

namespace velmora {

class ChatStore;
struct ToolCallRecord;

// The tool-call history of one chat by answering message and call id (a server may reuse call
// ids across turns), with the first record of each call id for records that name no message;
// kept up to date on every append and reset of the store's history, so a lookup costs O(1)
// instead of a walk over the history. Returned pointers stay valid until the next change of
// the history. UI thread.
class ToolCallIndex : public QObject {
    Q_OBJECT
public:
    explicit ToolCallIndex(const ChatStore& store, QObject* parent = nullptr);

    // The record of the call `toolCallId` answered by the tool message `messageId`; else the
    // first record of that call id that names no message; else null.
    const ToolCallRecord* find(const QString& messageId, const QString& toolCallId) const;

Q_SIGNALS:
    // A record was added or the history was replaced: steps may resolve differently.
    void changed();

private:
    void rebuild();
    void appended(int row);
    void index(qsizetype row);
    const ToolCallRecord* at(qsizetype row) const;

    const ChatStore& _store;
    QHash<QString, qsizetype> _byMessage;
    QHash<QString, qsizetype> _unattached;  // first row of each call id without a message
};

}  // namespace velmora
