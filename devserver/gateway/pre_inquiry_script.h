#pragma once

#include "framework/core/json/json.h"

namespace devserver {

struct GatewaySession;

// The stand-in's pre-consultation room (chat id 77). A join whose data carries
// "workbenchContext" "pre_inquiry" gets the table info {title, chatId 77}, the status
// "SESSION_CREATED" on the lobby node, a stage and the first question; each "text_input" gets
// the next question, and "trigger_report" or "save" get the triage, the summary (type 512) and
// the completed table status (type 552, status 3). Per connection; UI thread of the stand-in.
class PreInquiryScript {
public:
    // True when the join was a pre-consultation join and was answered.
    bool onJoin(const GatewaySession& session, const framework::Json& body);
    // True when the action belonged to the room and was answered.
    bool onUserAction(const GatewaySession& session, const framework::Json& body);

    static constexpr qint64 kChatId = 77;

private:
    void sendQuestion(const GatewaySession& session);

    int _asked = 0;
    qint64 _revision = 0;
};

}  // namespace devserver
