#include "velmora/widgets/chat_panel/chat_frame_coalescer.h"

#include <utility>

#include "velmora/stores/chat_store.h"
#include "velmora/stores/execution_store.h"
#include "velmora/stores/todo_list_store.h"

namespace velmora {

ChatFrameCoalescer::ChatFrameCoalescer(ChatStore& chat, ExecutionStore* execution, QObject* parent)
    : QObject(parent), _chat(&chat) {
    connect(&_clock, &framework::StreamFrameClock::due, this, &ChatFrameCoalescer::flush);

    connect(&chat, &ChatStore::messageAppended, this, [this](int row) {
        markMessage(row, false);
        markStructure();
    });
    connect(&chat, &ChatStore::messageContentChanged, this,
            [this](int row) { markMessage(row, true); });
    connect(&chat, &ChatStore::messageChanged, this, [this](int row) { markMessage(row, false); });
    connect(&chat, &ChatStore::messagesRemoved, this, &ChatFrameCoalescer::markStructure);
    connect(&chat, &ChatStore::messagesReset, this,
            [this] { mark([](ChatFrame& f) { f.list.reset = true; }); });
    const auto records = [this] { mark([](ChatFrame& f) { f.toolRecords = true; }); };
    connect(&chat, &ChatStore::toolCallHistoryAppended, this, records);
    connect(&chat, &ChatStore::toolCallHistoryReset, this, records);
    if (!execution) return;
    connect(execution, &ExecutionStore::isTypingChanged, this,
            [this] { mark([](ChatFrame& f) { f.typing = true; }); });
    const auto streaming = [this] { mark([](ChatFrame& f) { f.streaming = true; }, true); };
    connect(execution, &ExecutionStore::currentStreamingResponseChanged, this, streaming);
    connect(execution, &ExecutionStore::currentStreamingReasoningChanged, this, streaming);
    const auto tokens = [this] { mark([](ChatFrame& f) { f.tokens = true; }); };
    connect(execution, &ExecutionStore::roundOutputTokensChanged, this, tokens);
    connect(execution, &ExecutionStore::roundInputTokensChanged, this, tokens);
}

void ChatFrameCoalescer::setTodoListStore(TodoListStore* todos) {
    if (todos == _todos) return;
    for (const auto& c : _todoConnections) disconnect(c);
    _todoConnections.clear();
    _todos = todos;
    if (!todos) return;
    _todoConnections.append(connect(todos, &TodoListStore::itemsChanged, this,
                                    [this] { mark([](ChatFrame& f) { f.list.todos = true; }); }));
    mark([](ChatFrame& f) { f.list.todos = true; });
}

template <class Mark>
void ChatFrameCoalescer::mark(Mark mark, bool grown) {
    mark(_pending);
    _clock.mark(grown);
}

void ChatFrameCoalescer::markMessage(int row, bool grown) {
    if (!_chat || row < 0 || row >= _chat->messages().size()) return;
    const QString& id = _chat->messages()[row].id;
    mark([&id](ChatFrame& f) { f.list.messages.insert(id); }, grown);
}

void ChatFrameCoalescer::markStructure() {
    mark([](ChatFrame& f) { f.list.structure = true; });
}

void ChatFrameCoalescer::flush() {
    _clock.takeFrame();
    const bool dirty = _pending.list.structure || _pending.list.reset || _pending.list.todos ||
                       !_pending.list.messages.isEmpty() || _pending.typing || _pending.streaming ||
                       _pending.tokens || _pending.toolRecords;
    if (!dirty) return;
    const ChatFrame ready = std::exchange(_pending, ChatFrame{});
    Q_EMIT frame(ready);
}

}  // namespace velmora
