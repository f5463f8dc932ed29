#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "velmora/widgets/chat_panel/chat_list_item.h"

namespace velmora {

class ChatStore;

// What changed in the stores since the last frame, as the frame coalescer collected it.
struct ChatListChanges {
    QSet<QString> messages;  // ids whose content or fields changed, or that were appended
    bool structure = false;  // rows were appended or removed
    bool reset = false;      // the whole transcript was replaced
    bool todos = false;      // the todo list changed
};

// The display items of a chat's message list: the store's renderable messages
// (isRenderableChatMessage), grouped into bubbles, tool groups and the todo card
// (_groupToolMessages), under keys that stay while items come and go. update() brings the items
// to the store's state with the fewest inserts, removes and dataChanged: renderability is
// recomputed only for changed messages (cached per id and revision), and a change that moves
// nothing only bumps the revision of the item holding it. Answers VirtualListView's key,
// revision and kind roles. The store must outlive the model. UI thread only.
class ChatListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { MessageIdsRole = Qt::UserRole + 1 };

    static inline const QString kTodoKey = QStringLiteral("todo_group");
    static QString toolGroupKey(const QString& firstMessageId);

    explicit ChatListModel(const ChatStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QList<ChatDisplayItem>& items() const { return _items; }
    // The row of a key, -1 when no item has it.
    int rowOfKey(const QString& key) const { return _rowOfKey.value(key, -1); }
    // The row of the item that shows a message, -1 when none does.
    int rowOfMessage(const QString& id) const { return _rowOfMessage.value(id, -1); }
    void update(const ChatListChanges& changes);
    // A first guess at a row's height from its kind and text length.
    int estimateHeight(int row, int width) const;

private:
    // What the model knows of one message: its revision (bumped by every change the frame
    // reports) and renderability as of the revision it was last computed at (0: never).
    struct Tracked {
        quint64 revision = 0;
        quint64 renderedAt = 0;
        bool shown = false;
    };

    Tracked& tracked(const QString& id);
    quint64 revisionOf(const QString& id) { return tracked(id).revision; }
    bool isRenderable(Tracked& message, int storeRow);
    bool updateInPlace(const ChatListChanges& changes);
    void rebuild();
    void applyItems(QList<ChatDisplayItem> fresh, QList<quint64> stamps);
    void reindex();

    const ChatStore& _store;
    QList<ChatDisplayItem> _items;
    // Per item: the newest revision among what it shows, to tell whether it changed.
    QList<quint64> _stamps;
    QHash<QString, int> _rowOfKey;
    QHash<QString, int> _rowOfMessage;
    QHash<QString, Tracked> _tracked;
    quint64 _clock = 0;
    quint64 _todoRevision = 0;
};

}  // namespace velmora
