#pragma once

#include <QString>
#include <QStringList>

#include "framework/core/json/json.h"
#include "framework/data/network/gateway_protocol.h"

namespace devserver {

struct GatewaySession;

// The stand-in's dialogue flow rooms of the clinical review, per connection. A join of table
// type 25 (the dialogue bench) gets the table info naming its chat, the model list {model
// "m-b", models ["m-a", "m-b"]} and the prompt configuration, whose system prompt holds "{age}"
// and "{gender}" (without them when DEVSERVER_DIALOGUE_PLAIN_PROMPT is "1"). There "text_selection"
// gets an edited dialogue of user, assistant and system turns (an empty one every third time),
// "temperature_update" outside 0 to 2 or not a number an error text, and "sys_prompt_update",
// "model_update" and "clear_context" are recorded. A join of table type 14 (the model chat) gets
// the table info, the model list and an input request (type 203, a typed question); each typed
// text is answered in type-132 pieces sharing one id on the stream command (the view already
// shows the question itself). UI thread of the stand-in.
class DialogueFlowScript {
public:
    static constexpr qint64 kDialogueRoom = 25;
    static constexpr qint64 kModelRoom = 14;

    // True when the join was one of these rooms' and was answered.
    bool onJoin(const GatewaySession& session, const framework::Json& body, qint64 chatId);
    // True when the action belonged to the connection's room and was handled.
    bool onUserAction(const GatewaySession& session, const framework::Json& body);

    // The actions recorded, as "type: text", oldest first.
    const QStringList& recorded() const { return _recorded; }

private:
    // On the chat node, as a card message unless another command is given.
    void send(const GatewaySession& session, framework::Json payload,
              int cmd = framework::gateway::kCardMessageCmd) const;

    qint64 _room = 0;
    qint64 _chatId = -1;
    int _selections = 0;
    QStringList _recorded;
};

}  // namespace devserver
