#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include "framework/platform/stream_frame_clock.h"
#include "velmora/widgets/chat_panel/chat_list_model.h"

namespace velmora {

class ChatStore;
class ExecutionStore;
class TodoListStore;

// Everything dirty at one frame.
struct ChatFrame {
    ChatListChanges list;
    bool typing = false;     // the typing flag changed
    bool streaming = false;  // the streamed answer or reasoning text grew
    bool tokens = false;     // the round's token counts changed
    bool toolRecords = false;
};

// Collects a chat's granular store signals into frames on a framework::StreamFrameClock: a
// streamed text's growth is drawn at most once per kStreamFrameMs, every other change in the
// next kFrameMs frame, and the clock's tick emits frame() once with everything collected.
// Nothing runs while nothing changes. The stores must outlive the coalescer or be destroyed
// first. UI thread only.
class ChatFrameCoalescer : public QObject {
    Q_OBJECT

public:
    ChatFrameCoalescer(ChatStore& chat, ExecutionStore* execution, QObject* parent = nullptr);

    // The todo list whose changes count; none to stop listening.
    void setTodoListStore(TodoListStore* todos);
    bool isPending() const { return _clock.isPending(); }
    const framework::StreamFrameClock& clock() const { return _clock; }
    // Emits the pending frame now, if there is one.
    void flush();

Q_SIGNALS:
    void frame(const velmora::ChatFrame& frame);

private:
    void markMessage(int row, bool grown);
    void markStructure();
    template <class Mark>
    void mark(Mark mark, bool grown = false);

    QPointer<ChatStore> _chat;
    QPointer<TodoListStore> _todos;
    QList<QMetaObject::Connection> _todoConnections;
    framework::StreamFrameClock _clock{this};
    ChatFrame _pending;
};

}  // namespace velmora
