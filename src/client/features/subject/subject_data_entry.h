#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "chat/widgets/card/card_services.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/json/json.h"

namespace chat {
class CardView;
class ChatMgr;
}  // namespace chat

namespace framework {
class PageAppBar;
struct RouteState;
}  // namespace framework

namespace client {

// What opens a data entry page: the ten integers of its route and the extra's "phase".
struct SubjectDataEntryParams {
    qint64 tableType = 0;
    qint64 jsonId = 0;
    qint64 targetId = -1;
    qint64 parentId = -1;
    qint64 groupId = -1;
    qint64 nodeId = -1;
    qint64 revertId = -1;
    qint64 revertType = -1;
    qint64 revertNodeId = -1;
    qint64 twinId = -1;
    QString phase = QStringLiteral("0W");

    // None when a segment is not an integer. A phase that is not a code such as "4W" becomes
    // "0W" (the join data carries it unquoted), with a log line.
    static std::optional<SubjectDataEntryParams> from(const framework::RouteState& state);
    // The room's join data, in its key order.
    framework::Json joinData() const;
};

// The data entry of one task of a subject as a card conversation: joins the room one
// event-loop turn after it is made with the join data as plain map text, takes its title from
// the room's table-info frames (once the room's chat id is known, those of another room are
// ignored), joins again with "连接服务中..." when the server ends the session (11129), and on
// close leaves the room and asks task lists to reload ("needRefreshTask"). The room is spoken
// through the cards' chat manager. UI thread.
class SubjectDataEntry : public QWidget {
    Q_OBJECT
public:
    static inline const QString kInitialTitle = QStringLiteral("模块载入中");

    SubjectDataEntry(SubjectDataEntryParams params, chat::CardServices cards,
                     QWidget* parent = nullptr);
    ~SubjectDataEntry() override;

    QString title() const { return _title; }
    const QString& joinText() const { return _joinText; }
    chat::CardView* cardView() const { return _view; }

private:
    void join();
    void onChatMessage(const QVariant& argument);

    SubjectDataEntryParams _params;
    std::shared_ptr<chat::ChatMgr> _mgr;
    QString _joinText;
    QString _title = kInitialTitle;
    std::optional<qint64> _chatId;
    framework::PageAppBar* _appBar;
    chat::CardView* _view;
    framework::EventBus::Handle _handle = 0;
};

}  // namespace client
