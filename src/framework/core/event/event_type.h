#pragma once

#include <QString>

namespace framework {

// Names of the events on the app event bus: emit and listen through these, never a literal.
class EventType {
public:
    // Followed by the node number; for chat and push frames also by "_" and the chat id.
    static inline const QString onSocketMsg = QStringLiteral("onSocketMsg_");
    static inline const QString onAuthSuccess = QStringLiteral("onAuthSuccess");
    static inline const QString onOffline = QStringLiteral("onOffline");
    static inline const QString onCrowded = QStringLiteral("onCrowded");
    static inline const QString onNodeError = QStringLiteral("onNodeError");
    static inline const QString onSocketClose = QStringLiteral("onSocketClose");
    static inline const QString onSocketError = QStringLiteral("onSocketError");
    static inline const QString reconnected = QStringLiteral("reconnected");

    // Navigation, account, language, network, logging and audio events of the app.
    static inline const QString audioPlay = QStringLiteral("audioPlay");
    static inline const QString audioPlaying = QStringLiteral("audioPlaying");
    static inline const QString audioStop = QStringLiteral("audioStop");
    static inline const QString changeLanguage = QStringLiteral("changeLanguage");
    static inline const QString checkConnection = QStringLiteral("checkConnection");
    static inline const QString checkRoomAlive = QStringLiteral("checkRoomAlive");
    static inline const QString clear_msg = QStringLiteral("clear_msg");
    static inline const QString loginSuccess = QStringLiteral("loginSuccess");
    // Task lists reload (a todo item became a user task).
    static inline const QString needRefreshTask = QStringLiteral("needRefreshTask");
    // A subject was edited on a detail page; the argument is the updated UserSubject.
    static inline const QString needUpdateSubjectPage = QStringLiteral("needUpdateSubjectPage");
    static inline const QString networkError = QStringLiteral("networkError");
    static inline const QString onAuthFail = QStringLiteral("onAuthFail");
    static inline const QString refreshLanguage = QStringLiteral("refreshLanguage");
    static inline const QString refreshNetwork = QStringLiteral("refreshNetwork");
    static inline const QString relogin = QStringLiteral("relogin");
    static inline const QString routerGo = QStringLiteral("routerGo");
    static inline const QString routerPush = QStringLiteral("routerPush");
    static inline const QString sendLog = QStringLiteral("sendLog");
    static inline const QString toast = QStringLiteral("toast");
    static inline const QString tokenExpired = QStringLiteral("tokenExpired");
    static inline const QString versionUpdate = QStringLiteral("versionUpdate");
    // A recommended resource the user added from the chat (a models::StudioResource).
    static inline const QString addResource = QStringLiteral("addResource");
    // Text recognition results and print requests of the card conversation.
    static inline const QString ocrResult = QStringLiteral("ocrResult");
    // The chat view's agent runs and session records, and the report cards' print request.
    static inline const QString workProgress = QStringLiteral("workProgress");
    static inline const QString agentState = QStringLiteral("agentState");
    static inline const QString agentChange = QStringLiteral("agentChange");
    static inline const QString sessionRecord = QStringLiteral("sessionRecord");
    static inline const QString print = QStringLiteral("print");
    // A hospital record changed; the patient page rebuilds. Nothing emits it yet.
    static inline const QString recordAction = QStringLiteral("recordAction");

    // Remote commands to the open personal-agent chat pages; the argument is a map of "murnId",
    // "opId" and "payload". Nothing in the application emits them yet.
    static inline const QString murnRemoteSendPrompt = QStringLiteral("murnRemoteSendPrompt");
    static inline const QString murnRemoteRunAgent = QStringLiteral("murnRemoteRunAgent");
    static inline const QString murnRemoteStopRun = QStringLiteral("murnRemoteStopRun");

    // The advice texts a user quoted from a clinical result card (a QStringList, in the order
    // they were selected).
    static inline const QString recordAdviceSelected = QStringLiteral("recordAdviceSelected");

    // The wearable link. Connection changes carry a BleConnState (the biosignal acquisition sends
    // a map on the same topic, so listeners test the type); notify events one reply frame; the
    // sync progress the number of finished steps; the sync end no argument.
    static inline const QString bleDeviceConnStateChangeDebug =
        QStringLiteral("bleDeviceConnStateChangeDebug");
    static inline const QString bleDeviceNotifyDataDebug =
        QStringLiteral("bleDeviceNotifyDataDebug");
    static inline const QString bleDeviceNotifyData = QStringLiteral("bleDeviceNotifyData");
    static inline const QString bleDeviceConnStateChange =
        QStringLiteral("bleDeviceConnStateChange");
    static inline const QString bleSyncProcessNotify = QStringLiteral("bleSyncProcessNotify");
    static inline const QString bleSyncCompleteEnd = QStringLiteral("bleSyncCompleteEnd");

    // A workbook export runs (true) or ended (false); the argument is a bool.
    static inline const QString showLoading = QStringLiteral("showLoading");
    // The drill-down of a multi-series chart: the request carries the chart's data point, the
    // response what a responder found for it.
    static inline const QString chartDetailRequest = QStringLiteral("chartDetailRequest");
    static inline const QString chartDetailResponse = QStringLiteral("chartDetailResponse");
    // The biosignal session: the report shows (true) or hides (false) the live view's device
    // panels; the session folder the report saves (a map {"path", "needSaveMarks",
    // "autoCached"}, "path" null when no session was named); a device record changed (a map
    // {"macAddress"}); the guided breathing cards loaded (any argument) and their controls
    // disabled (a flag).
    static inline const QString bleDeviceDataViewStatusChange =
        QStringLiteral("bleDeviceDataViewStatusChange");
    static inline const QString bleDeviceDataSavePath = QStringLiteral("bleDeviceDataSavePath");
    static inline const QString bleDeviceInfoUpdate = QStringLiteral("bleDeviceInfoUpdate");
    static inline const QString breathCardLoaded = QStringLiteral("breathCardLoaded");
    static inline const QString breathCtrlDisable = QStringLiteral("breathCtrlDisable");

    // The per-chat event of the chat node (node 11).
    static QString buildSubMsg(qint64 chatId) {
        return onSocketMsg + QStringLiteral("11_") + QString::number(chatId);
    }
};

}  // namespace framework
