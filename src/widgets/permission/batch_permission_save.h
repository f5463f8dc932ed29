#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

namespace widgets {

class PermissionApi;

// Saves one grant text as the whole grant of each account, one account after another; a failed
// account is counted, logged and passed over. Runs to its end even when nobody listens any more
// (the dialog that started it may close) and deletes itself afterwards. UI thread only.
class BatchPermissionSave : public QObject {
    Q_OBJECT

public:
    static BatchPermissionSave* start(std::shared_ptr<PermissionApi> api, QList<qint64> userIds,
                                      QString appCode, QString grant);

Q_SIGNALS:
    void progressed(int done, int total);
    void finished(int successes, int failures);

private:
    BatchPermissionSave(std::shared_ptr<PermissionApi> api, QList<qint64> userIds, QString appCode,
                        QString grant);
    QCoro::Task<> run();

    std::shared_ptr<PermissionApi> _api;
    QList<qint64> _userIds;
    QString _appCode;
    QString _grant;
};

}  // namespace widgets
