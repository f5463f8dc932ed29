#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "chat/widgets/card/card_runtime.h"
#include "chat/widgets/card/card_view_state_model.h"
#include "chat/widgets/card/sub_widgets/card_view_theme_data.h"
#include "chat/widgets/card/text_speaker.h"
#include "framework/platform/leave_guard.h"
#include "framework/platform/stream_frame_clock.h"

class QPushButton;
class QVariantAnimation;
class QVBoxLayout;

namespace widgets {
class DriskMarkdown;
}  // namespace widgets

namespace models {
struct MessageUser;
class MessageBody;
class StreamTextMessage;
}  // namespace models

namespace chat {

class AsrStreamController;
class AutoRefreshWidget;
class CardShell;
class CardSliderController;
class CardStageContainer;
class ChatMgr;
class TextCard;
class TopSummarizeWidget;

// One server-driven card conversation: the card at the bottom of a stage, with the text card,
// the summary categories or the timeline above it, inside the card frame. Owns its state model,
// its runtime and controllers; every answer goes back through the chat manager. Never joins or
// leaves a room. A streamed summary's pieces go into its tips box without a rebuild, on a
// framework::StreamFrameClock: at most ten times a second, the pieces of a frame joined. As the
// page's leave guard it asks before a conversation that has been answered and has not finished is
// left. On the buttons of the bottom card or of an agent run's card in the timeline the arrow keys
// walk that card's buttons in reading order and stop at the first and the last; Tab leaves the
// card. UI thread only.
class CardView : public QWidget, public CardViewHost, public framework::LeaveGuard {
    Q_OBJECT
public:
    struct Options {
        // Called instead of the close confirmation, and on a redirect that navigates back.
        std::function<void()> onClose;
        QWidget* headerRow = nullptr;  // owned by the view
        ShowType showType = ShowType::doctor;
        CardServices services;  // services.chatMgr must not be null
        TextSpeakerFactory speakers = makeSystemSpeaker;
    };

    static constexpr qint64 kThrottleMs = 500;
    static constexpr int kFadeMs = 1000;

    explicit CardView(Options options, QWidget* parent = nullptr);
    ~CardView() override;

    CardViewStateModel& model() { return _model; }
    CardRuntime* runtime() const { return _runtime; }
    AutoRefreshWidget* placeholder() const { return _placeholder; }
    CardShell* shell() const { return _shell; }
    CardStageContainer* stageContainer() const { return _stage; }
    AsrStreamController* asr() const { return _asr; }
    int rebuildCount() const { return _rebuilds; }

    // The frame's close button.
    void handleCloseRequest();

    // LeaveGuard: true at once unless an answer went out and the flow has not finished; then
    // the close question, true when confirmed.
    QCoro::Task<bool> mayLeave() override;

    // CardViewHost
    bool isMounted() const override { return !_disposing; }
    QWidget* context() override { return this; }
    int executeModeFor(const models::StartMessage& message) override;
    void safeSetState(std::function<void()> update) override;
    void resetBottomWidget(QWidget* card) override;
    void showAutoRefreshAndSetState() override;
    void scrollToTop() override;
    void throttleUserAction(std::function<void()> action) override;
    void showRefreshAndSubmitAction(QString type, QString text, QString data, qint64 nodeId,
                                    CardSubmitFlags flags) override;
    void onCloseText() override;
    void onMultiOptionConfirm(const QString& label,
                              const QList<framework::OptionItem>& chosen) override;
    void onPressedOption(const QString& value, int index, bool selected) override;
    void onStreamPressedOption(const QString& value, int index, bool selected) override;
    void dismissLoadingDialog() override;
    QScrollArea* scrollArea() override;
    void summaryGrew() override;

Q_SIGNALS:
    void rebuilt();

private:
    void scheduleRebuild();
    void rebuild();
    // Brings the kept body up to the model: kept widgets stay where they are, and the column is
    // laid out again only when its list of widgets changed.
    void syncBody(CardStage stage);
    QPushButton* categoryToggle();
    void releasePersistent();
    void submitOption(int index, CardSubmitFlags flags);
    // The close question ("是否关闭当前对话？"): true when confirmed.
    QCoro::Task<bool> askToClose();
    // The streamed summary's author: picture (the default avatar without one), name, divider.
    QWidget* robotHeader(const models::MessageUser& author);
    // The streamed summary's text, taking the stream's new end, in the white box it returns.
    QWidget* robotTips(const models::StreamTextMessage& stream);
    // A message of the chat manager's list as the timeline shows it; null for one it skips.
    QWidget* timelineEntry(const std::shared_ptr<models::MessageBody>& message);

    Options _options;
    std::shared_ptr<ChatMgr> _mgr;
    CardViewStateModel _model;
    AsrStreamController* _asr;
    CardSliderController* _slider;
    CardRuntime* _runtime = nullptr;
    AutoRefreshWidget* _placeholder;
    QPointer<TextCard> _textCard;
    QHash<QString, QPointer<TopSummarizeWidget>> _categoryTiles;
    struct BodyEntry {
        QWidget* widget;
        int stretch = 0;
        Qt::Alignment alignment = {};
        int spacingBefore = 0;
        bool operator==(const BodyEntry&) const = default;
    };
    QWidget* _body = nullptr;  // owned by the stage container
    QVBoxLayout* _bodyColumn = nullptr;
    QList<BodyEntry> _bodyEntries;
    QList<QPointer<QWidget>> _timelineEntries;
    QPointer<QPushButton> _categoryToggle;
    bool _toggleShowsExpanded = false;
    QPointer<QWidget> _robotHeader;
    QString _robotHeaderId;
    QPointer<QWidget> _robotTipsBox;  // holds _robotTips
    QPointer<widgets::DriskMarkdown> _robotTips;
    QString _robotTipsId;
    CardShell* _shell = nullptr;
    QVBoxLayout* _shellBody = nullptr;
    CardStageContainer* _stage = nullptr;
    QVariantAnimation* _fade;
    double _footerOpacity = 0;
    bool _rebuildPending = false;
    // The frame of summary pieces not shown yet.
    framework::StreamFrameClock _summaryFrame;
    bool _disposing = false;
    int _rebuilds = 0;
};

// The height of the card view that `inside` is shown in: what the cards' "screen height" means.
// The window's height when there is none.
int cardViewHeight(const QWidget* inside);

}  // namespace chat
