#include "velmora/stores/chat_message_list_model.h"

#include "velmora/stores/chat_store.h"

namespace velmora {

namespace {

const QList<int> kContentRoles{Qt::DisplayRole, ChatMessageListModel::ContentRole,
                               ChatMessageListModel::ReasoningRole};

}  // namespace

ChatMessageListModel::ChatMessageListModel(ChatStore* store, QObject* parent)
    : QAbstractListModel(parent), _store(store) {
    connect(store, &ChatStore::messageAppended, this, [this](int row) {
        // The store has appended already: the insertion is announced and closed at once.
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    connect(store, &ChatStore::messageContentChanged, this, [this](int row) {
        const QModelIndex at = index(row);
        Q_EMIT dataChanged(at, at, kContentRoles);
    });
    connect(store, &ChatStore::messageChanged, this, [this](int row) {
        const QModelIndex at = index(row);
        Q_EMIT dataChanged(at, at);
    });
    connect(store, &ChatStore::messagesRemoved, this, [this](int first, int count) {
        beginRemoveRows({}, first, first + count - 1);
        endRemoveRows();
    });
    connect(store, &ChatStore::messagesReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(store, &QObject::destroyed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int ChatMessageListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !_store) return 0;
    return _store->messages().size();
}

QVariant ChatMessageListModel::data(const QModelIndex& index, int role) const {
    if (!_store || !index.isValid() || index.row() >= _store->messages().size()) return {};
    const ChatMessage& message = _store->messages()[index.row()];
    switch (role) {
        case Qt::DisplayRole:
        case ContentRole:
            return message.content;
        case IdRole:
            return message.id;
        case RoleRole:
            return message.role;
        case ReasoningRole:
            return message.reasoningContent.value_or(QString());
        case IsStreamingRole:
            return message.isStreaming;
        case IsThinkingRole:
            return message.isThinking;
        case TimestampRole:
            return message.timestamp;
        case ToolCallIdRole:
            return message.toolCallId.value_or(QString());
        default:
            return {};
    }
}

QHash<int, QByteArray> ChatMessageListModel::roleNames() const {
    return {{IdRole, "id"},
            {RoleRole, "role"},
            {ContentRole, "content"},
            {ReasoningRole, "reasoningContent"},
            {IsStreamingRole, "isStreaming"},
            {IsThinkingRole, "isThinking"},
            {TimestampRole, "timestamp"},
            {ToolCallIdRole, "toolCallId"}};
}

}  // namespace velmora
