#pragma once

#include <QHash>
#include <QList>

#include "framework/core/json/json.h"

namespace devserver {

struct DevSettings;
struct GatewaySession;

// The stand-in's scripted card conversations over the chat node. The join of template 9001 runs
// a server-driven questionnaire, one step per accepted action: "trigger_back" returns to the
// previous step, any other action moves on, except "trigger_refresh" and actions the step does
// not advance on, which resend it; confirming the last step's dialog sends the redirect that
// closes the page. The join of 9002 hands a small flow to the client's local engine and shows
// its start card; once the engine has passed its finish step, its "trigger_next" is answered with
// the closing card. The join of 9003 runs the media questionnaire (media_flow_steps.h) the same
// way, moving on from its calendar by itself: its collection card's "speech_stream" actions are
// answered with the growing demo transcript, and its answer ("text_input") sends the redirect.
// The join of 9004 runs the exercise questionnaire (exercise_flow_steps.h): each action is
// judged against the shown step; its answer moves on, a repeated "trigger_next" of an earlier
// node is dropped and counted, anything else is dropped and logged. Uploaded pieces are put
// together at "upload_stop" and must make a JPEG 1024 px wide: the form's recognition (unless
// `DevSettings::ocrSilent`) or the picture's receipt follows. The end card's "完成" sends the
// redirect that closes the page.
// The join of 9101 runs the biosignal assessment (biosignal_flow_steps.h): its report card answers
// the flow action "trigger_report", and "trigger_next" ends the room. Rooms belong to the account
// that joined them; another account's actions are ignored. UI thread of
// the stand-in only.
class CardFlowScript {
public:
    static constexpr qint64 kServerQuizId = 9001;
    static constexpr qint64 kLocalQuizId = 9002;
    static constexpr qint64 kMediaQuizId = 9003;
    static constexpr qint64 kExerciseQuizId = 9004;

    explicit CardFlowScript(const DevSettings& settings) : _settings(settings) {}

    // After the node assignment of a join with template `tplId` into room `chatId`.
    void joined(const GatewaySession& session, qint64 chatId, qint64 tplId);
    // Runs the server questionnaire in room `chatId` of the session's account from its first
    // card, with no table-info of its own (the room's joiner sends that).
    void runServerQuiz(const GatewaySession& session, qint64 chatId);
    // A user action (11121) of a verified session.
    void userAction(const GatewaySession& session, const framework::Json& body);
    // A flow action (11198) of a verified session.
    void flowAction(const GatewaySession& session, const framework::Json& body);

    // The answers of a server questionnaire's room by the question's node id: the "data" of
    // its "next_ques" (one answer record, or a list of them for a multiple choice).
    using Answers = QHash<qint64, framework::Json>;

    // The frames of step `index` of the server questionnaire, for room `chatId`: a question
    // answered before comes with that answer selected, as the server sends it after a back step
    // or on the way forward again, and the summary and the scores are those of the answers.
    QList<framework::Json> step(int index, qint64 chatId, const Answers& answers = {}) const;
    int stepCount() const;

private:
    struct Room {
        qint64 accountId = -1;
        int step = 0;
        qint64 tplId = kServerQuizId;
        int words = 0;  // transcript words sent on the collection card
        Answers answers;
        QString upload;  // the exercise flow's Base64 pieces since the last "upload_stop"
        int repeatedNexts = 0;
    };

    // The media questionnaire's answer to an action; false when it is not one of its own.
    bool mediaAction(const GatewaySession& session, qint64 chatId, Room& room, const QString& type);

    // The exercise questionnaire's answer to a user action.
    void exerciseAction(const GatewaySession& session, qint64 chatId, Room& room,
                        const framework::Json& body);

    void sendStep(const GatewaySession& session, qint64 chatId, const Room& room);

    const DevSettings& _settings;
    QHash<qint64, Room> _rooms;              // by chat id
    QHash<qint64, qint64> _latestByAccount;  // the room an account joined last
};

}  // namespace devserver
