#pragma once

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "framework/core/event/event_bus.h"
#include "framework/core/json/json.h"

namespace chat {
class ChatMgr;
}
namespace framework {
struct SocketData;
}
namespace models {
struct AdvancedChatStatusMessage;
class StatusChangeMessage;
class InquirySummaryMessage;
}  // namespace models

namespace agent {

// Declaration order gives the labels and colours of the screen.
enum class PreInquiryUiState { idle, joining, active, waiting, completed, blocked };

// "未开始", "接入中", "进行中", "等待处理", "已完成", "高风险熔断".
QString statusLabelOf(PreInquiryUiState state);

// What the route hands the screen.
struct PreInquiryParams {
    QString title = QStringLiteral("AI 预问诊");
    int tableType = 25;
    int tplId = -1;
    int modeType = 1;
    int productLine = 3;
    std::optional<qint64> twinId;
    std::optional<qint64> doctorId;
    framework::Json extra = framework::Json::object();  // merged into the join payload
};

// The session fields the screen shows; their initial values are the fresh ones.
struct PreInquiryState {
    QString sessionTitle = QStringLiteral("AI 预问诊");
    qint64 chatId = -1;
    QString stage = QStringLiteral("ENTRY");
    QString statusLabel = QStringLiteral("未开始");
    QString riskLevel = QStringLiteral("GREEN");
    QString currentQuestion = QStringLiteral("等待服务端推送首轮问题");
    QString department = QStringLiteral("待生成");
    QString timeframe = QStringLiteral("待生成");
    QString triageReason = QStringLiteral("完成预问诊后显示导诊依据");
    QString qualityStatus = QStringLiteral("未知");
    QString reviewStatus = QStringLiteral("未知");
    QString reportId = QStringLiteral("-");
    QString lockHint = QStringLiteral("暂无锁定提示");
    QString source = QStringLiteral("-");
    QString safetyReason = QStringLiteral("暂无风控信息");
    QString actionTaken = QStringLiteral("-");
    QString safetyType = QStringLiteral("-");
    QString safetyStatus = QStringLiteral("安全");
    QString waitReason = QStringLiteral("-");
    bool blocked = false;
    QStringList missingSlots;
    QString summary = QStringLiteral("暂无总结");
    int progress = 0;
    PreInquiryUiState uiState = PreInquiryUiState::idle;
};

// The headless side of the pre-consultation screen: joins the server-driven session over the
// chat node, mirrors its frames into PreInquiryState and sends the user's text and the two
// closing actions. Subscribes to the chat node's general event, the lobby node, socket close
// and "reconnected" on construction and removes all four in its destructor, which also clears
// the chat manager's messages (the room is not left). Frames of another room are ignored: once
// the chat id is known a frame carrying another one is dropped, and a table-info frame is taken
// only while this session's join waits for it. UI thread only.
class PreInquirySession : public QObject {
    Q_OBJECT

public:
    using UserIdSource = std::function<qint64()>;

    static constexpr int kMaxNotes = 8;
    static constexpr qint64 kRecoveryGapMs = 2000;

    PreInquirySession(PreInquiryParams params, std::shared_ptr<chat::ChatMgr> chatMgr,
                      UserIdSource userId, QObject* parent = nullptr);
    ~PreInquirySession() override;

    // The first join, not forced: a second call does nothing.
    void start() { joinSession(); }
    void joinSession(bool force = false, bool preserveState = false);
    // The join's data: "workbenchContext", "twinId", "doctorId", then the extra map.
    QString buildJoinPayload() const;
    // Re-joins (preserving state) after a disconnect; single-flight, at most once per 2 s,
    // never for a destroyed room or in result mode.
    void maybeRecoverSession();
    // The composer's send: only while sending is allowed; blank text sends nothing.
    void sendTextAction(const QString& type, const QString& text, const framework::Json& data);
    // "save" or "trigger_report", once until the server answers.
    void sendTerminalAction(const QString& action);
    // The answer to the restart question after the server destroyed the room.
    void answerRestart(bool restart);

    const PreInquiryParams& params() const { return _params; }
    const PreInquiryState& state() const { return _state; }
    const QStringList& notes() const { return _notes; }
    bool joined() const { return _joined; }
    bool roomNeedsReopen() const { return _roomNeedsReopen; }
    bool disconnected() const { return _disconnected; }
    bool recoveryPending() const { return _recoveryPending; }
    bool recovering() const { return _recovering; }
    bool terminalSent() const { return _terminalSent; }
    bool endDialogShown() const { return _endDialogShown; }

    bool isResultMode() const;
    bool isInputLocked() const;
    bool canSend() const;

    // The handlers of the bus events, public for the screen's tests.
    void onChatMessage(const framework::SocketData& frame);
    void onLobbyMessage(const framework::SocketData& frame);
    void onSocketClose();
    void onReconnected() { maybeRecoverSession(); }

Q_SIGNALS:
    // The state, the notes or a flag changed; the screen redraws.
    void changed();
    // The server destroyed the room: the screen asks "当前预问诊会话已结束，是否重新开始？" and
    // answers through answerRestart.
    void restartAsked();

private:
    void setUiState(PreInquiryUiState state);
    void appendNote(const QString& text);
    void echoLocalUserText(const QString& text);
    bool handleNormalizedPayload(const framework::Json& message);
    bool acceptEventSnapshot(const QString& name, const framework::Json& message);
    void handleAdvancedChatStatus(const models::AdvancedChatStatusMessage& status);
    void handleSummary(const models::InquirySummaryMessage& summary);
    void handleTableStatus(const models::StatusChangeMessage& status);
    void handleStageEvent(const framework::Json& m);
    void handleQuestionEvent(const framework::Json& m);
    void handleSafetyEvent(const framework::Json& m);
    void handleTriageEvent(const framework::Json& m);
    void syncUiStateFromSnapshot(bool completed = false);
    QString normalizeStatusLabel(const QString& status) const;
    void setProgressFromCurrentState();

    PreInquiryParams _params;
    std::shared_ptr<chat::ChatMgr> _chatMgr;
    UserIdSource _userId;
    PreInquiryState _state;
    QStringList _notes;
    QMap<QString, qint64> _eventRevisions;
    QMap<QString, qint64> _eventTimestamps;
    bool _joined = false;
    // The session of the "SESSION_CREATED" this join accepted; none until then.
    std::optional<QString> _sessionId;
    bool _joinStarted = false;
    bool _awaitingTableInfo = false;
    bool _roomNeedsReopen = false;
    bool _disconnected = false;
    bool _recoveryPending = false;
    bool _recovering = false;
    std::optional<QDateTime> _lastRecoveryAt;
    bool _terminalSent = false;
    bool _endDialogShown = false;
    QString _chatTopic;
    QList<QPair<QString, framework::EventBus::Handle>> _subscriptions;
};

}  // namespace agent
