#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "chat/widgets/message_grouping.h"

namespace chat {

// The display entries of a conversation as a list model, oldest at the top, under the keys the
// list tells entries apart by: a message entry's is its id, "-" and its type; a date header
// takes "date-" and the key of the message it heads, a spacer "spacer-" and the key of the
// message it closes; a repeated key gets "#" and a count. Answers VirtualListView's key,
// revision and kind roles and EntryRole (the row's index into entries()). UI thread only.
class ChatEntryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Kind { dateHeaderKind = 1, spacerKind = 2, unreadHeaderKind = 3, messageKindBase = 1000 };

    explicit ChatEntryModel(QObject* parent = nullptr);

    // The key of a message entry: "<id>-<type>".
    static QString messageKey(const MessageEntry& entry);
    // The keys of `displayOrder` (oldest first) by the rule above.
    static QStringList keysOf(const QList<ChatEntry>& displayOrder);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QList<ChatEntry>& entries() const { return _entries; }
    const QStringList& keys() const { return _keys; }
    const ChatEntry& entry(int row) const { return _entries[row]; }
    int rowOfKey(const QString& key) const { return _keys.indexOf(key); }

    // Brings the rows to `displayOrder` with the shortest edit script of single removals and
    // insertions (from the end towards the start); rows that stay but show another grouping get
    // a new revision. More than `maxEdits` edits reset the model instead. Answers the number of
    // edits.
    int setEntries(QList<ChatEntry> displayOrder, int maxEdits);
    // A message's content changed in place (a stream grew): its rows get a new revision.
    void touchMessage(const QString& id);
    // Every message row gets a new revision (the bubbles' width changed).
    void touchAll();

private:
    quint64 nextRevision() { return ++_clock; }

    QList<ChatEntry> _entries;
    QStringList _keys;
    QList<quint64> _revisions;
    quint64 _clock = 0;
};

}  // namespace chat
