#pragma once

#include <QHash>
#include <QString>
#include <memory>

#include "framework/core/json/json.h"

namespace devserver {

class CardFlowScript;
struct GatewaySession;

// The stand-in's data entry rooms: a join whose data is the data entry page's plain map text
// (no JSON) for a template no other script runs. Its node assignment is followed by the room's
// table-info (11152, "数据录入") and the first card of the server questionnaire, which the card
// flow script then runs in the room. The room's user action "trigger_room_checks" answers with a
// table-info of another chat id, three option cards whose "id" is absent, "  " and 42, and then
// the session's end (11129). Rooms belong to the account that joined them. UI thread of the
// stand-in only.
class DataEntryScript {
public:
    static inline const QString kTitle = QStringLiteral("数据录入");
    static inline const QString kChecksAction = QStringLiteral("trigger_room_checks");

    explicit DataEntryScript(std::shared_ptr<CardFlowScript> questionnaire)
        : _questionnaire(std::move(questionnaire)) {}

    // After the node assignment of a join into room `chatId`; false when the join is not a data
    // entry's.
    bool joined(const GatewaySession& session, qint64 chatId, const framework::Json& body);
    // A user action (11121) of a verified session; false when it is not this script's.
    bool userAction(const GatewaySession& session, const framework::Json& body);

private:
    std::shared_ptr<CardFlowScript> _questionnaire;
    QHash<qint64, qint64> _owners;  // account by chat id
};

}  // namespace devserver
