#include "client/screen/dashboard/user_session_list.h"

#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include "client/services/shell_logging.h"
#include "framework/platform/fire_and_forget.h"
#include "models/research/session_api.h"

namespace client {

namespace {

QCoro::Task<> loadSessionPage(QPointer<UserSessionList> view,
                              std::shared_ptr<models::SessionApi> api, qint64 userId, qint64 twinId,
                              int tableType) {
    try {
        const auto page = co_await api->querySessionPage(userId, twinId, 1, tableType);
        if (view) view->showSessions(page.result.value_or(QList<models::UserSession>{}));
    } catch (const std::exception& e) {
        qCWarning(lcShell).noquote() << "Failed to load sessions: " << e.what();
    }
}

}  // namespace

UserSessionList::UserSessionList(qint64 userId, qint64 twinId,
                                 std::shared_ptr<models::SessionApi> sessionApi, int tableType,
                                 std::function<void(const models::UserSession&)> onSelected,
                                 QWidget* parent)
    : QWidget(parent), _list(new QListWidget(this)), _onSelected(std::move(onSelected)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _list->setObjectName(QStringLiteral("sessionList"));
    column->addWidget(_list);
    connect(_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < _sessions.size() && _onSelected) _onSelected(_sessions[row]);
    });
    if (sessionApi) {
        framework::fireAndForget(loadSessionPage(this, sessionApi, userId, twinId, tableType),
                                 QStringLiteral("Loading sessions"));
    }
}

void UserSessionList::showSessions(QList<models::UserSession> sessions) {
    _sessions = std::move(sessions);
    _list->clear();
    for (const models::UserSession& session : _sessions) {
        QString text = session.title;
        if (!session.message.isEmpty()) text += u'\n' + session.message.left(80);
        _list->addItem(text);
    }
}

}  // namespace client
