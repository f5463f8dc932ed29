#pragma once

#include <QList>
#include <QObject>

namespace velmora {

class ChatStore;

// The estimated context use of one chat (the usage bar and the composer's meter read the same
// one): per message the estimate of its content plus that of its reasoning, kept per row and
// summed. A store change only marks the rows it touched; they are estimated again when used()
// is next read, so a streamed answer costs one estimate per read, not one per fragment. UI thread.
class ChatUsageEstimator : public QObject {
    Q_OBJECT
public:
    explicit ChatUsageEstimator(const ChatStore& store, QObject* parent = nullptr);

    qint64 used() const;
    int messageCount() const;

Q_SIGNALS:
    // A message came, went or changed: used() may differ.
    void changed();

private:
    void reset();
    void mark(int row);

    const ChatStore& _store;
    mutable QList<qint64> _rows;  // -1: to be estimated
    mutable qint64 _total = 0;
    mutable QList<int> _dirty;
};

}  // namespace velmora
