#pragma once

#include <QHash>
#include <QObject>
#include <QString>

namespace velmora {

class ChatStore;
struct ToolCallRecord;

// The tool-call history of one chat by call id: the first record of each id, kept up to date on
// every append and reset of the store's history, so a lookup costs O(1) instead of a walk over
// the history. Returned pointers stay valid until the next change of the history. UI thread.
class ToolCallIndex : public QObject {
    Q_OBJECT
public:
    explicit ToolCallIndex(const ChatStore& store, QObject* parent = nullptr);

    // The first record whose id is `toolCallId`, or null.
    const ToolCallRecord* find(const QString& toolCallId) const;

Q_SIGNALS:
    // A record was added or the history was replaced: steps may resolve differently.
    void changed();

private:
    void rebuild();
    void appended(int row);

    const ChatStore& _store;
    QHash<QString, qsizetype> _rows;
};

}  // namespace velmora
