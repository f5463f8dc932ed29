#include "velmora/widgets/tool_call_index.h"

#include "velmora/stores/chat_store.h"
#include "velmora/stores/tool_call_record.h"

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

const ToolCallRecord* ToolCallIndex::find(const QString& toolCallId) const {
    const auto found = _rows.constFind(toolCallId);
    if (found == _rows.constEnd()) return nullptr;
    const QList<ToolCallRecord>& history = _store.toolCallHistory();
    return *found < history.size() ? &history[*found] : nullptr;
}

void ToolCallIndex::rebuild() {
    _rows.clear();
    const QList<ToolCallRecord>& history = _store.toolCallHistory();
    for (qsizetype i = 0; i < history.size(); ++i)
        if (!_rows.contains(history[i].id)) _rows.insert(history[i].id, i);
}

void ToolCallIndex::appended(int row) {
    const QList<ToolCallRecord>& history = _store.toolCallHistory();
    if (row < 0 || row >= history.size()) {
        rebuild();
    } else if (!_rows.contains(history[row].id)) {
        _rows.insert(history[row].id, row);
    }
    Q_EMIT changed();
}

}  // namespace velmora
