#include "quintarel/pages/murn_chat_page/murn_chat_page.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTextEdit>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "quintarel/pages/murn_chat_page/murn_chat_app_bar.h"
#include "quintarel/pages/murn_chat_page/murn_chat_browser_layout.h"
#include "quintarel/pages/murn_chat_page/murn_chat_log.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page_state.h"
#include "quintarel/widgets/file/murn_file_detail_panel.h"
#include "velmora/stores/session_store.h"
#include "velmora/widgets/core/core_workspace_panel.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "velmora/widgets/input/smart_input_field.h"

namespace quintarel {

namespace {

// Runs an operation from a click or key without letting a failure reach Qt.
void runPageOperation(QCoro::Task<> task, QString what) {
    [](QCoro::Task<> running, QString label) -> QCoro::Task<> {
        try {
            co_await running;
        } catch (...) {
            murnLog().warning(QStringLiteral("MurnChat: ") + label + QStringLiteral(" failed: ") +
                              framework::errorText(std::current_exception()));
        }
    }(std::move(task), std::move(what));
}

}  // namespace

MurnChatPage::MurnChatPage(QString murnId, std::optional<MurnChatLaunchArgs> launchArgs,
                           MurnChatPageServices services, QWidget* parent)
    : QWidget(parent),
      _state(std::make_shared<_MurnChatPageState>(std::move(murnId), std::move(launchArgs),
                                                  std::move(services))) {
    setObjectName(QStringLiteral("murnChatPage"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _state->setPageWidget(this);
    _appBar = new MurnChatAppBar(*_state, this);
    _column->addWidget(_appBar);
    auto* bodyHost = new QWidget(this);
    _body = new QStackedLayout(bodyHost);
    _column->addWidget(bodyHost, 1);
    _buildLoadingView();
    _buildErrorView();
    _chatHost = new QWidget(bodyHost);
    _chatColumn = new QVBoxLayout(_chatHost);
    _chatColumn->setContentsMargins(12, 8, 12, 12);
    _body->addWidget(_chatHost);
    connect(_state.get(), &_MurnChatPageState::changed, this, &MurnChatPage::_buildBody);
    _state->initState();
    _buildBody();
}

MurnChatPage::~MurnChatPage() {
    // The views read the state and its stores: they go before the state lets them go.
    delete _panel.data();
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    _state->dispose();
}

MurnChatBrowserLayout* MurnChatPage::browserLayout() const { return _browser; }

velmora::CoreWorkspacePanel* MurnChatPage::workspacePanel() const { return _panel; }

void MurnChatPage::_buildLoadingView() {
    _loadingView = new QWidget(this);
    _loadingView->setObjectName(QStringLiteral("murnChatLoading"));
    auto* column = new QVBoxLayout(_loadingView);
    column->addStretch(1);
    auto* spinner = new framework::CircularSpinner(36, {}, _loadingView);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* text = new QLabel(QStringLiteral("正在初始化工作区…"), _loadingView);
    text->setTextFormat(Qt::PlainText);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    _body->addWidget(_loadingView);
}

void MurnChatPage::_buildErrorView() {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    _errorView = new QWidget(this);
    _errorView->setObjectName(QStringLiteral("murnChatError"));
    auto* column = new QVBoxLayout(_errorView);
    column->addStretch(1);
    auto* icon = new QLabel(_errorView);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("warning_rounded"), scheme.error, 48,
                                             devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    _errorLabel = new QLabel(_errorView);
    _errorLabel->setTextFormat(Qt::PlainText);
    _errorLabel->setWordWrap(true);
    _errorLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(_errorLabel);
    _retryButton = new QPushButton(QStringLiteral("重试"), _errorView);
    connect(_retryButton, &QPushButton::clicked, this,
            [this] { runPageOperation(_state->retry(), QStringLiteral("retry")); });
    column->addWidget(_retryButton, 0, Qt::AlignHCenter);
    column->addStretch(1);
    _body->addWidget(_errorView);
}

void MurnChatPage::_buildBody() {
    _appBar->refresh();
    if (_state->isLoading()) {
        _body->setCurrentWidget(_loadingView);
        return;
    }
    if (_state->errorText()) {
        _errorLabel->setText(*_state->errorText());
        _body->setCurrentWidget(_errorView);
        return;
    }
    const QPointer<velmora::SmartInputArea> composer = _panel ? _panel->inputArea() : nullptr;
    // Moving the panel into or out of the browser hides it for a moment, which takes the focus
    // from the control in it that had it; the control gets it back.
    QWidget* focused = window()->focusWidget();
    const QPointer<QWidget> inPanel = _panel && _panel->isAncestorOf(focused) ? focused : nullptr;
    _showChat();
    _placePanel();
    if (inPanel && inPanel->isVisible() && !inPanel->hasFocus())
        inPanel->setFocus(Qt::OtherFocusReason);
    if (_browser) _browser->refresh();
    _body->setCurrentWidget(_chatHost);
    // The page is opened to write to the Murn: the caret waits in the composer, as it does
    // after every send, and in the new one that a new or restored session brings.
    velmora::SmartInputArea* now = _panel ? _panel->inputArea() : nullptr;
    if (now && now != composer.data()) now->field()->setFocus(Qt::OtherFocusReason);
}

void MurnChatPage::_placePanel() {
    if (!_panel) return;
    const bool browse = !framework::Config::isMiniScreen() && _state->fileBrowserShown() &&
                        _state->murn().has_value();
    if (browse && !_browser) {
        _browser = new MurnChatBrowserLayout(*_state, _panel, _chatHost);
        _chatColumn->addWidget(_browser, 1);
        // At once, not on the next turn: the panel's control that had the focus takes it back,
        // which a hidden one cannot.
        _browser->show();
    } else if (!browse && _browser) {
        // The same panel comes back out of the browser's card before the browser goes.
        _panel->setParent(_chatHost);
        _chatColumn->addWidget(_panel, 1);
        _panel->show();
        delete _browser.data();
    }
}

void MurnChatPage::_showChat() {
    _MurnChatPageState& state = *_state;
    if (!state.messageStore() || !state.agentExecutionStore()) return;
    velmora::CoreWorkspacePanelInputs inputs;
    inputs.messageStore = state.messageStore();
    inputs.agentExecutionStore = state.agentExecutionStore();
    inputs.sessionManager = state.sessionManager();
    inputs.showHeader = false;
    inputs.debugSkillScope = velmora::DebugSkillScope::murn;
    inputs.showInputArea = true;
    inputs.emptyStateTitle = QStringLiteral("开始对话");
    if (const std::optional<models::MurnProfile>& murn = state.murn())
        inputs.assistantName = murn->name;
    if (const auto sessions = state.sessionStore()) {
        const std::weak_ptr<_MurnChatPageState> weak = _state;
        inputs.serverSessions = state.filteredServerSessions();
        inputs.onOpenHistory = [weak] {
            if (const auto page = weak.lock()) {
                runPageOperation(page->_reloadServerSessions(),
                                 QStringLiteral("loading server sessions"));
            }
        };
        inputs.isServerSessionsLoading = [sessions] { return sessions->isLoading(); };
        inputs.onRestoreServerSession = [weak](models::UserSession session) -> QCoro::Task<> {
            const auto page = weak.lock();
            if (!page) co_return;
            std::optional<QString> failure;
            try {
                auto restoring = page->_restoreServerSession(std::move(session));
                co_await restoring;
            } catch (...) {
                failure = framework::errorText(std::current_exception());
            }
            if (failure) {
                murnLog().warning(QStringLiteral("MurnChat: restore failed: ") + *failure);
                framework::Application::toast(QStringLiteral("恢复会话失败：") + *failure);
            }
        };
    }
    if (_panel) {
        _panel->setInputs(std::move(inputs));
        return;
    }
    _panel =
        new velmora::CoreWorkspacePanel(std::move(inputs), state.chatPanelServices(), _chatHost);
    _chatColumn->addWidget(_panel, 1);
}

void MurnChatPage::exit() { runPageOperation(_state->_handleExit(), QStringLiteral("exit")); }

bool MurnChatPage::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back ||
            (key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void MurnChatPage::keyPressEvent(QKeyEvent* event) {
    // Esc reaches the page from the composer too, where it only means "stop editing": leaving
    // (and saving) on it would surprise a user dismissing a list; Alt+Left always goes back.
    const QWidget* focused = window()->focusWidget();
    const bool inTextField = qobject_cast<const QPlainTextEdit*>(focused) != nullptr ||
                             qobject_cast<const QTextEdit*>(focused) != nullptr ||
                             qobject_cast<const QLineEdit*>(focused) != nullptr;
    const bool back = event->key() == Qt::Key_Back ||
                      (event->key() == Qt::Key_Escape && !inTextField) ||
                      (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier);
    if (back) {
        event->accept();
        exit();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MurnChatPage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton) {
        event->accept();
        exit();
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace quintarel
