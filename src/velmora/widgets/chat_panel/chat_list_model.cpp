#include "velmora/widgets/chat_panel/chat_list_model.h"

#include <algorithm>

#include "framework/platform/virtual_list_view.h"
#include "velmora/records/chat_message.h"
#include "velmora/stores/chat_store.h"
#include "velmora/widgets/chat_panel/chat_list_diff.h"
#include "velmora/widgets/chat_panel/chat_message_tools.h"
#include "velmora/widgets/chat_panel/chat_panel_detail.h"

namespace velmora {

namespace {

using framework::VirtualListView;

// Consecutive runs of ascending rows, as (first, last) pairs.
QList<std::pair<int, int>> runsOf(const QList<int>& rows) {
    QList<std::pair<int, int>> runs;
    for (const int row : rows) {
        if (!runs.isEmpty() && runs.last().second + 1 == row) {
            runs.last().second = row;
        } else {
            runs.append({row, row});
        }
    }
    return runs;
}

}  // namespace

QString ChatListModel::toolGroupKey(const QString& firstMessageId) {
    return QStringLiteral("tool_group_") + firstMessageId;
}

ChatListModel::ChatListModel(const ChatStore& store, QObject* parent)
    : QAbstractListModel(parent), _store(store) {
    rebuild();
}

int ChatListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_items.size());
}

QVariant ChatListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _items.size()) return {};
    const ChatDisplayItem& item = _items[index.row()];
    switch (role) {
        case VirtualListView::KeyRole:
            return item.key;
        case VirtualListView::RevisionRole:
            return item.revision;
        case VirtualListView::KindRole:
            return static_cast<int>(item.kind);
        case MessageIdsRole:
            return QStringList(item.messageIds);
        default:
            return {};
    }
}

ChatListModel::Tracked& ChatListModel::tracked(const QString& id) {
    auto it = _tracked.find(id);
    if (it == _tracked.end()) it = _tracked.insert(id, Tracked{++_clock});
    return *it;
}

bool ChatListModel::isRenderable(Tracked& message, int storeRow) {
    if (message.renderedAt != message.revision) {
        message.shown = isRenderableChatMessage(_store.messages()[storeRow]);
        message.renderedAt = message.revision;
    }
    return message.shown;
}

void ChatListModel::update(const ChatListChanges& changes) {
    if (changes.reset) _tracked.clear();
    for (const QString& id : changes.messages) tracked(id).revision = ++_clock;
    if (changes.todos) _todoRevision = ++_clock;
    if (changes.reset || changes.structure || !updateInPlace(changes)) rebuild();
}

// A change that keeps every message as shown or hidden as it was, and touches no tool message
// (whose content decides its group), moves no item: only revisions change.
bool ChatListModel::updateInPlace(const ChatListChanges& changes) {
    QList<int> touched;
    for (const QString& id : changes.messages) {
        const int storeRow = _store.rowOf(id);
        if (storeRow < 0) return false;
        const ChatMessage& message = _store.messages()[storeRow];
        if (message.role == u"tool") return false;
        const auto shownAt = _rowOfMessage.constFind(id);
        const bool wasShown = shownAt != _rowOfMessage.constEnd();
        if (isRenderable(tracked(id), storeRow) != wasShown) return false;
        if (wasShown) touched.append(*shownAt);
    }
    if (changes.todos) {
        if (const int row = rowOfKey(kTodoKey); row >= 0) touched.append(row);
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (const int row : touched) {
        _items[row].revision = ++_clock;
        _stamps[row] = _clock;
    }
    for (const auto& [first, last] : runsOf(touched)) {
        Q_EMIT dataChanged(index(first), index(last));
    }
    return true;
}

void ChatListModel::rebuild() {
    const QList<ChatMessage>& messages = _store.messages();
    QList<const ChatMessage*> renderable;
    renderable.reserve(messages.size());
    for (int row = 0; row < messages.size(); ++row) {
        if (isRenderable(tracked(messages[row].id), row)) renderable.append(&messages[row]);
    }
    const QList<ChatListItem> grouped = _groupToolMessages(renderable);
    QList<ChatDisplayItem> fresh;
    QList<quint64> stamps;
    fresh.reserve(grouped.size());
    stamps.reserve(grouped.size());
    for (const ChatListItem& g : grouped) {
        ChatDisplayItem item;
        quint64 stamp = 0;
        if (const auto* single = std::get_if<SingleMessage>(&g)) {
            item.kind = ChatItemKind::bubble;
            item.key = single->messageId;
            item.messageIds = {single->messageId};
            stamp = revisionOf(single->messageId);
        } else if (const auto* group = std::get_if<ToolGroup>(&g)) {
            item.kind = ChatItemKind::toolTimeline;
            item.key = toolGroupKey(group->messageIds.first());
            item.messageIds = group->messageIds;
            for (const QString& id : group->messageIds) stamp = qMax(stamp, revisionOf(id));
        } else {
            item.kind = ChatItemKind::todoCard;
            item.key = kTodoKey;
            stamp = _todoRevision;
        }
        fresh.append(std::move(item));
        stamps.append(stamp);
    }
    applyItems(std::move(fresh), std::move(stamps));
}

void ChatListModel::applyItems(QList<ChatDisplayItem> fresh, QList<quint64> stamps) {
    QList<QString> oldKeys;
    QList<QString> newKeys;
    oldKeys.reserve(_items.size());
    newKeys.reserve(fresh.size());
    for (const ChatDisplayItem& item : std::as_const(_items)) oldKeys.append(item.key);
    for (const ChatDisplayItem& item : std::as_const(fresh)) newKeys.append(item.key);
    const KeyedListDiff diff = diffKeyedLists(oldKeys, newKeys);

    // Revisions: a kept item keeps its own unless what it shows changed.
    QList<bool> changed(fresh.size(), false);
    for (int i = 0; i < fresh.size(); ++i) {
        const int old = diff.oldRowOf[i];
        if (old >= 0 && _items[old].messageIds == fresh[i].messageIds &&
            _items[old].kind == fresh[i].kind && _stamps[old] == stamps[i]) {
            fresh[i].revision = _items[old].revision;
        } else {
            fresh[i].revision = ++_clock;
            changed[i] = old >= 0;
        }
    }

    const auto removedRuns = runsOf(diff.removed);
    for (auto run = removedRuns.crbegin(); run != removedRuns.crend(); ++run) {
        beginRemoveRows({}, run->first, run->second);
        _items.remove(run->first, run->second - run->first + 1);
        _stamps.remove(run->first, run->second - run->first + 1);
        endRemoveRows();
    }
    // What remains is the kept items in their new relative order; inserting in ascending new
    // positions lands every item on its row.
    for (const auto& [first, last] : runsOf(diff.inserted)) {
        beginInsertRows({}, first, last);
        for (int i = first; i <= last; ++i) {
            _items.insert(i, fresh[i]);
            _stamps.insert(i, stamps[i]);
        }
        endInsertRows();
    }
    QList<int> changedRows;
    for (int i = 0; i < fresh.size(); ++i) {
        if (!changed[i]) continue;
        _items[i] = fresh[i];
        _stamps[i] = stamps[i];
        changedRows.append(i);
    }
    reindex();
    for (const auto& [first, last] : runsOf(changedRows)) {
        Q_EMIT dataChanged(index(first), index(last));
    }
}

void ChatListModel::reindex() {
    _rowOfKey.clear();
    _rowOfMessage.clear();
    for (int row = 0; row < _items.size(); ++row) {
        _rowOfKey.insert(_items[row].key, row);
        for (const QString& id : _items[row].messageIds) _rowOfMessage.insert(id, row);
    }
}

int ChatListModel::estimateHeight(int row, int width) const {
    const ChatDisplayItem& item = _items[row];
    switch (item.kind) {
        case ChatItemKind::toolTimeline:
            return 56;
        case ChatItemKind::todoCard:
            return 120;
        case ChatItemKind::bubble:
            break;
    }
    const ChatMessage* message = _store._findMessage(item.messageIds.first());
    if (!message) return 48;
    // About eight pixels a character on a line that leaves room for the avatar and padding; by
    // length only, since estimates are asked for often and a long answer is not read for them.
    const qsizetype chars = message->content.size();
    const int perLine = qMax(1, (width - 96) / 8);
    const qsizetype lines = 1 + chars / perLine;
    return static_cast<int>(qMin<qsizetype>(40 + 22 * lines, 20000));
}

}  // namespace velmora
