#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "quintarel/pages/murn_chat_page/murn_chat_launch_args.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page_services.h"

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace velmora {
class CoreWorkspacePanel;
}

namespace quintarel {

class _MurnChatPageState;
class MurnChatAppBar;
class MurnChatBrowserLayout;

// The page on which the user chats with one Murn ("/murns/:murnId/chat"): a spinner while the
// state initialises, the error view with "重试" when that failed, else the Murn's chat panel
// (beside the file browser on wide windows). Esc and the mouse's back button leave it as the
// back button does (saving the chat first). Destroying the page disposes its state; the
// state's sandboxes stay open. UI thread.
class MurnChatPage : public QWidget {
    Q_OBJECT
public:
    MurnChatPage(QString murnId, std::optional<MurnChatLaunchArgs> launchArgs,
                 MurnChatPageServices services, QWidget* parent = nullptr);
    ~MurnChatPage() override;

    _MurnChatPageState& state() const { return *_state; }
    // Null until the chat shows.
    velmora::CoreWorkspacePanel* workspacePanel() const;
    MurnChatAppBar* appBar() const { return _appBar; }
    // Null while the chat panel fills the body (narrow window, browser hidden, no Murn).
    MurnChatBrowserLayout* browserLayout() const;
    QWidget* loadingView() const { return _loadingView; }
    QWidget* errorView() const { return _errorView; }
    QLabel* errorLabel() const { return _errorLabel; }
    QPushButton* retryButton() const { return _retryButton; }

protected:
    // The page's own exit, which saves the session, takes its back keys before the router's.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void _buildBody();
    void _buildLoadingView();
    void _buildErrorView();
    void _showChat();
    void _placePanel();
    void exit();

    std::shared_ptr<_MurnChatPageState> _state;
    QVBoxLayout* _column = nullptr;
    MurnChatAppBar* _appBar = nullptr;
    QStackedLayout* _body = nullptr;
    QWidget* _loadingView = nullptr;
    QWidget* _errorView = nullptr;
    QLabel* _errorLabel = nullptr;
    QPushButton* _retryButton = nullptr;
    QWidget* _chatHost = nullptr;
    QVBoxLayout* _chatColumn = nullptr;
    QPointer<velmora::CoreWorkspacePanel> _panel;
    QPointer<MurnChatBrowserLayout> _browser;
};

}  // namespace quintarel
