#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "framework/data/network/http/base_api.h"
#include "models/nodes/template_node_info.h"
#include "models/studio/studio_template.h"

namespace models {

// The studio template client: lists, creation, one template, its nodes and its status. Every
// method sends one request, reads the reply's `data` and reports any failure through onError
// before throwing it again.
class TemplateApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The text must parse as a JSON object; otherwise framework::JsonFormatError goes through
    // onError and no request is sent.
    QCoro::Task<StudioTemplate> addStudioTemplate(QString jsonText);
    // Project -1 lists the tenant's templates.
    QCoro::Task<QList<StudioTemplate>> queryStudioTemplatesByProject(qint64 projectId,
                                                                     qint64 productLine);
    QCoro::Task<QList<StudioTemplate>> queryStudioTemplatesByType(qint64 projectId,
                                                                  qint64 productLine, qint64 type);
    QCoro::Task<StudioTemplate> queryStudioTemplate(qint64 id);
    // The nodes come as an array or as the JSON text of one.
    QCoro::Task<QList<TemplateNodeInfo>> queryStudioTemplateNodes(qint64 templateId);
    // Sends the nodes as one JSON text under `nodes`; gives the nodes as stored.
    QCoro::Task<QList<TemplateNodeInfo>> updateStudioTemplateNodes(qint64 templateId,
                                                                   QList<TemplateNodeInfo> nodes);
    QCoro::Task<StudioTemplate> updateStudioTemplateStatus(qint64 id, qint64 status);
};

}  // namespace models
