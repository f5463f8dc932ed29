#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "framework/data/network/http/base_api.h"
#include "models/zareve/zareve_resource.h"

namespace models {

// The server side of the practice resource bench: draft sync commands, the resources of a
// library and the receipts of earlier commands. Every failure (the HTTP layer's, a reply that
// is no object, a failed code, a record that does not read) goes through onError and reaches
// the caller unchanged.
class ZareveAdminApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // Posts the command's wire JSON unchanged; the reply's data must be an object.
    QCoro::Task<framework::Json> syncZareveResourceDraft(framework::Json body);
    // The records of the reply's data (a list, or an object's "records" list), adapted to the
    // client's shape; the first record that does not read fails the whole call.
    QCoro::Task<QList<ZareveResource>> queryZareveResources(framework::Json body);
    // The receipt of an earlier command; the id is sent as one encoded path segment.
    QCoro::Task<framework::Json> queryZareveResourceSyncReceipt(QString libraryId,
                                                                QString clientRequestId);

private:
    QCoro::Task<framework::Json> postForData(QString path, framework::Json body);
};

}  // namespace models
