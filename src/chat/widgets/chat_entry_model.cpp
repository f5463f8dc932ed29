#include "chat/widgets/chat_entry_model.h"

#include "framework/platform/list_diff.h"
#include "framework/platform/virtual_list_view.h"
#include "models/messages/message_body.h"

namespace chat {

namespace {

using View = framework::VirtualListView;

int kindOf(const ChatEntry& entry) {
    if (std::holds_alternative<DateHeader>(entry)) return ChatEntryModel::dateHeaderKind;
    if (std::holds_alternative<MessageSpacer>(entry)) return ChatEntryModel::spacerKind;
    if (std::holds_alternative<UnreadHeaderData>(entry)) return ChatEntryModel::unreadHeaderKind;
    const auto& message = std::get<MessageEntry>(entry).message;
    return ChatEntryModel::messageKindBase + int(message ? message->type : 0);
}

// The same item, shown otherwise: its widget is bound again.
bool shownAlike(const ChatEntry& a, const ChatEntry& b) {
    if (a.index() != b.index()) return false;
    if (const auto* m = std::get_if<MessageEntry>(&a)) {
        const auto& n = std::get<MessageEntry>(b);
        return m->message == n.message && m->nextMessageInGroup == n.nextMessageInGroup &&
               m->showName == n.showName;
    }
    return a == b;
}

}  // namespace

ChatEntryModel::ChatEntryModel(QObject* parent) : QAbstractListModel(parent) {}

QString ChatEntryModel::messageKey(const MessageEntry& entry) {
    if (!entry.message) return QStringLiteral("-0");
    return entry.message->id + QLatin1Char('-') + QString::number(entry.message->type);
}

QStringList ChatEntryModel::keysOf(const QList<ChatEntry>& displayOrder) {
    QStringList keys;
    keys.reserve(displayOrder.size());
    const auto messageKeyAt = [&](qsizetype i) -> QString {
        if (i < 0 || i >= displayOrder.size()) return QString();
        const auto* m = std::get_if<MessageEntry>(&displayOrder[i]);
        return m ? messageKey(*m) : QString();
    };
    for (qsizetype i = 0; i < displayOrder.size(); ++i) {
        const ChatEntry& entry = displayOrder[i];
        if (const auto* m = std::get_if<MessageEntry>(&entry)) {
            keys.append(messageKey(*m));
        } else if (std::holds_alternative<DateHeader>(entry)) {
            // The message below the header is the one it heads.
            qsizetype j = i + 1;
            while (j < displayOrder.size() &&
                   !std::holds_alternative<MessageEntry>(displayOrder[j]))
                ++j;
            keys.append(QStringLiteral("date-") + messageKeyAt(j));
        } else if (std::holds_alternative<UnreadHeaderData>(entry)) {
            // The list finds it under this key to scroll to it.
            keys.append(QStringLiteral("unread_header"));
        } else {
            qsizetype j = i - 1;
            while (j >= 0 && !std::holds_alternative<MessageEntry>(displayOrder[j])) --j;
            keys.append(QStringLiteral("spacer-") + messageKeyAt(j));
        }
    }
    QHash<QString, int> seen;
    for (QString& key : keys) {
        const int count = seen[key]++;
        if (count > 0) key += QLatin1Char('#') + QString::number(count);
    }
    return keys;
}

int ChatEntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_entries.size());
}

QVariant ChatEntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _entries.size()) return {};
    switch (role) {
        case View::KeyRole:
            return _keys[index.row()];
        case View::RevisionRole:
            return _revisions[index.row()];
        case View::KindRole:
            return kindOf(_entries[index.row()]);
        default:
            return {};
    }
}

int ChatEntryModel::setEntries(QList<ChatEntry> displayOrder, int maxEdits) {
    QStringList keys = keysOf(displayOrder);
    const QList<framework::ListEdit> edits = framework::listDiff(_keys, keys);
    if (edits.size() > maxEdits) {
        beginResetModel();
        _entries = std::move(displayOrder);
        _keys = std::move(keys);
        _revisions.clear();
        for (qsizetype i = 0; i < _entries.size(); ++i) _revisions.append(nextRevision());
        endResetModel();
        return int(edits.size());
    }
    for (const framework::ListEdit& edit : edits) {
        if (edit.kind == framework::ListEdit::Kind::removal) {
            beginRemoveRows({}, edit.position, edit.position);
            _entries.removeAt(edit.position);
            _keys.removeAt(edit.position);
            _revisions.removeAt(edit.position);
            endRemoveRows();
        } else {
            beginInsertRows({}, edit.position, edit.position);
            _entries.insert(edit.position, displayOrder[edit.newIndex]);
            _keys.insert(edit.position, keys[edit.newIndex]);
            _revisions.insert(edit.position, nextRevision());
            endInsertRows();
        }
    }
    // The rows that stayed take the new entries; a changed grouping is a new revision.
    int firstChanged = -1;
    int lastChanged = -1;
    for (qsizetype i = 0; i < displayOrder.size(); ++i) {
        if (!shownAlike(_entries[i], displayOrder[i])) {
            _revisions[i] = nextRevision();
            if (firstChanged < 0) firstChanged = int(i);
            lastChanged = int(i);
        }
        _entries[i] = std::move(displayOrder[i]);
    }
    if (firstChanged >= 0) Q_EMIT dataChanged(index(firstChanged), index(lastChanged));
    return int(edits.size());
}

void ChatEntryModel::touchMessage(const QString& id) {
    for (qsizetype i = 0; i < _entries.size(); ++i) {
        const auto* m = std::get_if<MessageEntry>(&_entries[i]);
        if (!m || !m->message || m->message->id != id) continue;
        _revisions[i] = nextRevision();
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

void ChatEntryModel::touchAll() {
    if (_entries.isEmpty()) return;
    for (quint64& revision : _revisions) revision = nextRevision();
    Q_EMIT dataChanged(index(0), index(int(_entries.size()) - 1));
}

}  // namespace chat
