#pragma once

#include <optional>

#include "framework/core/json/json.h"

namespace devserver {

struct GatewaySession;

// The stand-in's pre-consultation room (chat id 77). A join whose data carries
// "workbenchContext" "pre_inquiry" gets the table info {title, chatId 77}, the table status 0,
// "SESSION_CREATED" with its session id on the lobby node, another session's "BLOCKED" there,
// the table status 1, a stage and the first question, then a stage repeating a seen revision,
// a question and the room-destroyed command of another room (chat id 78) and this room's
// keep-alive (11199); each "text_input" gets the next question
// (the second also the table statuses 7 and one without a status), and "trigger_report" or
// "save" get the triage, the summary (type 512) and the table statuses 2 and 3 (type 552).
// Per connection; UI thread of the stand-in.
class PreInquiryScript {
public:
    // True when the join was a pre-consultation join and was answered.
    bool onJoin(const GatewaySession& session, const framework::Json& body);
    // True when the action belonged to the room and was answered.
    bool onUserAction(const GatewaySession& session, const framework::Json& body);

    static constexpr qint64 kChatId = 77;

private:
    void sendQuestion(const GatewaySession& session);
    // A type-552 payload with the status, or none.
    void sendTableStatus(const GatewaySession& session, std::optional<qint64> status);
    void sendLobbyStatus(const GatewaySession& session, const framework::Json& status);

    int _asked = 0;
    qint64 _revision = 0;
    qint64 _sessions = 0;
};

}  // namespace devserver
