#include "velmora/widgets/tool_cards/tool_call_index.h"

#include "velmora/records/tool_call_record.h"
#include "velmora/stores/chat_store.h"

namespace velmora {

ToolCallIndex::ToolCallIndex(const ChatStore& store, QObject* parent)
    : QObject(parent), _store(store) {
    connect(&store, &ChatStore::toolCallHistoryAppended, this, &ToolCallIndex::appended);
    connect(&store, &ChatStore::toolCallHistoryReset, this, [this] {
        rebuild();
        Q_EMIT changed();
    });
    rebuild();
}

const ToolCallRecord* ToolCallIndex::at(qsizetype row) const {
    const QList<ToolCallRecord>& history = _store.toolCallHistory();
    return row >= 0 && row < history.size() ? &history[row] : nullptr;
}

const ToolCallRecord* ToolCallIndex::find(const QString& messageId,
                                          const QString& toolCallId) const {
    if (const auto found = _byMessage.constFind(messageId); found != _byMessage.constEnd()) {
        const ToolCallRecord* record = at(*found);
        if (record && record->id == toolCallId) return record;
    }
    const auto found = _unattached.constFind(toolCallId);
    return found == _unattached.constEnd() ? nullptr : at(*found);
}

void ToolCallIndex::index(qsizetype row) {
    const ToolCallRecord& record = _store.toolCallHistory()[row];
    if (record.messageId) {
        if (!_byMessage.contains(*record.messageId)) _byMessage.insert(*record.messageId, row);
    } else if (!_unattached.contains(record.id)) {
        _unattached.insert(record.id, row);
    }
}

void ToolCallIndex::rebuild() {
    _byMessage.clear();
    _unattached.clear();
    for (qsizetype i = 0; i < _store.toolCallHistory().size(); ++i) index(i);
}

void ToolCallIndex::appended(int row) {
    if (row < 0 || row >= _store.toolCallHistory().size()) {
        rebuild();
    } else {
        index(row);
    }
    Q_EMIT changed();
}

}  // namespace velmora
