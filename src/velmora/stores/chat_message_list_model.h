#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>

namespace velmora {

class ChatStore;

// A list model over a chat store's messages, one row per message, that follows the store's row
// signals: appended rows are inserted, grown or changed rows report data changed, removals and
// resets pass through. The store must outlive the model or be destroyed first. UI thread only.
class ChatMessageListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        RoleRole,
        ContentRole,
        ReasoningRole,
        IsStreamingRole,
        IsThinkingRole,
        TimestampRole,
        ToolCallIdRole,
    };

    explicit ChatMessageListModel(ChatStore* store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QPointer<ChatStore> _store;
};

}  // namespace velmora
