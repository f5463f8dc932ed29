#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "chat/widgets/card/card_services.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/event/socket_data.h"
#include "framework/core/json/json.h"
#include "framework/models/lobby/option_item.h"

class QScrollArea;
class QWidget;

namespace models {
class MessageBody;
class StartMessage;
}  // namespace models

namespace chat {

class AsrStreamController;
class CardSliderController;
struct CardCallbacks;
struct CardViewStateModel;

// The flags of the card view's submit path.
struct CardSubmitFlags {
    bool shouldScrollToTop = false;
    bool stopAudio = false;
    bool clearStreamSummary = false;
};

// What the card runtime asks of the view it serves; the card view implements it.
class CardViewHost {
public:
    virtual ~CardViewHost() = default;

    virtual bool isMounted() const = 0;
    // The widget dialogs and navigation start from.
    virtual QWidget* context() = 0;
    // 1 for the server, 2 for the local engine.
    virtual int executeModeFor(const models::StartMessage& message) = 0;
    // Runs the update and asks for one rebuild, only while mounted.
    virtual void safeSetState(std::function<void()> update) = 0;
    // Makes `card` (owned by the view from now on) the bottom card and replays the footer fade.
    virtual void resetBottomWidget(QWidget* card) = 0;
    // Stops audio and puts the waiting placeholder back as bottom card.
    virtual void showAutoRefreshAndSetState() = 0;
    virtual void scrollToTop() = 0;
    // Runs an answer action through the process-wide "userAction" throttle.
    virtual void throttleUserAction(std::function<void()> action) = 0;
    // Resets the card area and sends the action.
    virtual void showRefreshAndSubmitAction(QString type, QString text, QString data, qint64 nodeId,
                                            CardSubmitFlags flags) = 0;
    virtual void onCloseText() = 0;
    virtual void onMultiOptionConfirm(const QString& label,
                                      const QList<framework::OptionItem>& chosen) = 0;
    virtual void onPressedOption(const QString& value, int index, bool selected) = 0;
    virtual void onStreamPressedOption(const QString& value, int index, bool selected) = 0;
    virtual void dismissLoadingDialog() = 0;
    // The scrolling stage body, or null before it exists.
    virtual QScrollArea* scrollArea() = 0;
    // The streamed summary grew by a piece; by default one rebuild shows it.
    virtual void summaryGrew() {
        safeSetState([] {});
    }
};

// The dispatcher behind one card view: follows its chat room's frames on the event bus, turns
// each into a typed message, shows cards through the registry, keeps streams, speech text and
// replies, alert dialogs and the start of a local flow, and sends the cards' answers. A frame
// that fails is logged with its type ("frame dropped"); what it changed before the failure stays,
// the card shown before stays. A card (or dialog) that the chat manager takes for one whose answer
// was lost with a gateway connection is not shown: its answer went again. UI thread only.
class CardRuntime : public QObject {
    Q_OBJECT
public:
    struct Deps {
        CardViewStateModel* model = nullptr;
        // Handed to every card; its chat manager sends the answers.
        CardServices services;
        AsrStreamController* asr = nullptr;
        CardSliderController* slider = nullptr;
        CardViewHost* host = nullptr;
        std::function<void()> onClose;  // the host screen's close callback, may be empty
    };

    explicit CardRuntime(Deps deps, QObject* parent = nullptr);
    ~CardRuntime() override;

    // Subscribes to "clear_msg" and "onSocketMsg_11".
    void start();
    // Ends the subscriptions, clears the chat manager's messages and removes the speech files.
    void dispose();

    void onCardMsgInit(const framework::SocketData& data);
    // Normalises the frame and dispatches it by type; failures end in the log, never here.
    void onChatMessageReceived(const framework::SocketData& data);
    void onClearMsg();

    // The callbacks handed to the builder of a card of `type` for `message`.
    CardCallbacks callbacksFor(qint64 type, const models::MessageBody& message);

    // The matrix card's recognition: while the view is mounted, model.isRecognizing is set and a
    // modal "正在识别中..." dialog that neither Escape nor a click dismisses covers the window (a
    // layer of it once it is shown) until the view's dismissLoadingDialog closes it. A second
    // call keeps the open dialog.
    // After 90 s without a result the dialog closes with the toast "识别超时".
    void showRecognitionDialog();
    // Closes the recognition dialog of a recognition that cannot answer.
    void endRecognition();
    static constexpr int kRecognitionTimeoutMs = 90'000;
    // For tests: the time-out of the next recognition dialogs.
    void setRecognitionTimeout(int ms) { _recognitionTimeoutMs = ms; }

    // The speech files this runtime wrote and not yet removed.
    const QList<QString>& speechFiles() const { return _speechFiles; }

Q_SIGNALS:
    // A text-to-speech reply was written and queued (tests and the view's log).
    void speechQueued(const QString& path);
    void frameDropped(qint64 type, const QString& error);

private:
    void handle(const framework::Json& frame);
    void dispatch(qint64 type, const framework::Json& payload);
    // The common card step; false when the registry gave the empty placeholder.
    bool showCard(qint64 type, const framework::Json& payload,
                  std::shared_ptr<models::MessageBody> message, std::function<void()> update = {});
    void onStream(qint64 type, const framework::Json& payload);
    void addMessage(std::shared_ptr<models::MessageBody> message);
    void autoScrollToBottom();
    void handleRedirect(const framework::Json& payload);
    void handleAsr(const framework::Json& payload);
    void handleStart(const framework::Json& payload);
    void handleTextToSpeech(const framework::Json& payload);
    void speechWritten(const QString& path, qint64 originalLength);
    QCoro::Task<> handleAlertDialog(framework::Json payload);
    void submit(QString type, QString text, QString data, qint64 nodeId);
    void throttledSubmit(QString type, QString text, QString data, qint64 nodeId);
    void direct(QString type, QString text, QString data, qint64 nodeId);
    void rebuild();

    Deps _d;
    bool _started = false;
    bool _switched = false;
    int _recognitionTimeoutMs = kRecognitionTimeoutMs;
    framework::EventBus::Handle _initHandle = 0;
    framework::EventBus::Handle _clearHandle = 0;
    framework::EventBus::Handle _topicHandle = 0;
    QList<QString> _speechFiles;
};

}  // namespace chat
