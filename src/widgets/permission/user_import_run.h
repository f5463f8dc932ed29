#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QVariantMap>
#include <memory>

#include "models/user/import_user.h"

namespace widgets {

class PermissionApi;

// Creates the accounts of the read rows one after another: a row that fails its checks (or asks
// for a super administrator while the importer is none) fails without a request; a refusal or
// an error of the call fails that row; the import always goes on. Reports each row's result as
// it comes and deletes itself at the end. UI thread only.
class UserImportRun : public QObject {
    Q_OBJECT

public:
    static UserImportRun* start(std::shared_ptr<PermissionApi> api, QList<QVariantMap> rows,
                                bool importerIsSuperAdministrator);

Q_SIGNALS:
    void rowDone(const models::ImportUserResult& result);
    void finished();

private:
    UserImportRun(std::shared_ptr<PermissionApi> api, QList<QVariantMap> rows, bool super);
    QCoro::Task<> run();

    std::shared_ptr<PermissionApi> _api;
    QList<QVariantMap> _rows;
    bool _super;
};

}  // namespace widgets
