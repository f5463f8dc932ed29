#pragma once

#include <QVariant>
#include <QWidget>
#include <memory>

#include "chat/widgets/card/card_services.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/json/json.h"

namespace chat {
class CardView;
class ChatMgr;
}  // namespace chat

namespace framework {
class PageAppBar;
}

namespace client {

// What opens a task card page: the table type and template from the path, the rest from the
// route's extra map (integers; a missing key or a non-map extra keeps the default).
struct TaskCardParams {
    qint64 tableType = 0;
    qint64 tplId = 0;
    qint64 taskId = -1;
    qint64 twinId = -1;
    qint64 userId = -1;
    qint64 nodeId = 0;
    qint64 productLine = 1;
    qint64 groupId = 0;
    qint64 parentId = 0;
    qint64 flowType = 0;

    static TaskCardParams from(qint64 tableType, qint64 tplId, const QVariant& extra);
    // The join data of the room, in its key order.
    framework::Json joinData() const;
};

// One questionnaire or tool template run as a card conversation for a subject: joins the room
// one event-loop turn after it is made, takes its title from the first table-info frame, and on
// close leaves the room and asks task lists to reload ("needRefreshTask"). The room is spoken
// through the cards' chat manager. UI thread only.
class TaskCardScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString kInitialTitle = QStringLiteral("问卷填写");

    TaskCardScreen(TaskCardParams params, chat::CardServices cards, QWidget* parent = nullptr);
    ~TaskCardScreen() override;

    QString title() const { return _title; }
    chat::CardView* cardView() const { return _view; }

private:
    void joinChat();
    void onChatMessage(const QVariant& argument);
    void cancelEvent();

    TaskCardParams _params;
    std::shared_ptr<chat::ChatMgr> _mgr;
    QString _title = kInitialTitle;
    framework::PageAppBar* _appBar;
    chat::CardView* _view;
    framework::EventBus::Handle _handle = 0;
};

}  // namespace client
