#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "agent/preinquiry/pre_inquiry_session.h"

class QBoxLayout;
class QGraphicsOpacityEffect;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace framework {
class FilePicker;
class FlowLayout;
class LobbyNet;
class TextEditingController;
}  // namespace framework
namespace chat {
class ChatComposer;
class ChatView;
class ChatVoiceInputBackend;
class EmbeddingStore;
}  // namespace chat

namespace agent {

// The AI pre-consultation workbench ("AI 预问诊"): draws a PreInquirySession as a header with
// state chips, the chat shell (the room's conversation in the chat package's view, which joins
// once the session knows the room's chat id and then hears only that room; the current
// question, the composer (typed or spoken over the lobby node's recognition) and the two closing
// actions), the result panel's cards and the lock
// banner. The main area is a row at 1100 px or wider, else a column. The session joins after the
// first frame; the screen redraws on the session's changed(). When the server destroys the room it
// asks whether to start again. UI thread only.
class PreInquiryScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWideLayoutMinWidth = 1100;

    // `embeddings` and `picker` (each may be null) go to the room's conversation; `lobby` (not
    // null) recognises the spoken input.
    PreInquiryScreen(PreInquiryParams params, std::shared_ptr<chat::ChatMgr> chatMgr,
                     std::shared_ptr<chat::EmbeddingStore> embeddings,
                     std::shared_ptr<framework::LobbyNet> lobby,
                     std::shared_ptr<framework::FilePicker> picker,
                     PreInquirySession::UserIdSource userId, QWidget* parent = nullptr);
    ~PreInquiryScreen() override;

    PreInquirySession* session() const { return _session; }
    // The colour of the header dot and the lock banner.
    QColor stateColor() const;
    QString lockBannerText() const;
    bool isWideLayout() const;
    // The room's conversation; null until the room's chat id is known.
    chat::ChatView* chatView() const { return _chatView; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildChatShell();
    QWidget* buildResultPanel();
    QWidget* panelCard(const QString& title, QWidget* body);
    void rebuild();
    void rebuildChips();
    void updateMainDirection();
    // Shows the conversation of the session's room, or follows a new room after a restart.
    void followRoom();
    void askRestart();

    std::shared_ptr<chat::ChatMgr> _chatMgr;
    std::shared_ptr<chat::EmbeddingStore> _embeddings;
    std::shared_ptr<framework::LobbyNet> _lobby;
    std::shared_ptr<framework::FilePicker> _picker;
    PreInquirySession::UserIdSource _userId;
    PreInquirySession* _session;
    std::unique_ptr<framework::TextEditingController> _controller;
    bool _firstShown = false;

    QWidget* _dot = nullptr;
    QLabel* _title = nullptr;
    QPushButton* _joinButton = nullptr;
    QWidget* _chipBox = nullptr;
    framework::FlowLayout* _chips = nullptr;
    QBoxLayout* _main = nullptr;
    QWidget* _chatShell = nullptr;
    QWidget* _resultPanel = nullptr;
    QLabel* _question = nullptr;
    QVBoxLayout* _conversation = nullptr;
    QLabel* _conversationWait = nullptr;
    chat::ChatView* _chatView = nullptr;
    QWidget* _sendActions = nullptr;
    std::unique_ptr<chat::ChatVoiceInputBackend> _voice;
    chat::ChatComposer* _composer = nullptr;
    QGraphicsOpacityEffect* _composerOpacity = nullptr;
    QPushButton* _saveButton = nullptr;
    QPushButton* _reportButton = nullptr;
    QLabel* _actionHint = nullptr;
    QWidget* _resultBox = nullptr;
    QLabel* _resultTitle = nullptr;
    QLabel* _resultText = nullptr;
    QLabel* _overview = nullptr;
    QProgressBar* _progress = nullptr;
    QLabel* _triage = nullptr;
    QLabel* _safety = nullptr;
    QWidget* _slotBox = nullptr;
    framework::FlowLayout* _slots = nullptr;
    QLabel* _noSlots = nullptr;
    QLabel* _summary = nullptr;
    QLabel* _log = nullptr;
    QWidget* _lockBanner = nullptr;
    QLabel* _lockText = nullptr;
};

}  // namespace agent
