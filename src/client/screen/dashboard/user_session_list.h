#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

#include "models/research/user_session.h"

class QListWidget;

namespace models {
class SessionApi;
}

namespace client {

// The first page of the account's stored sessions of one kind, by title and final message;
// selecting a row reports its session.
class UserSessionList : public QWidget {
    Q_OBJECT
public:
    UserSessionList(qint64 userId, qint64 twinId, std::shared_ptr<models::SessionApi> sessionApi,
                    int tableType, std::function<void(const models::UserSession&)> onSelected,
                    QWidget* parent = nullptr);

    QListWidget* list() const { return _list; }
    const QList<models::UserSession>& sessions() const { return _sessions; }
    void showSessions(QList<models::UserSession> sessions);

private:
    QListWidget* _list;
    QList<models::UserSession> _sessions;
    std::function<void(const models::UserSession&)> _onSelected;
};

}  // namespace client
