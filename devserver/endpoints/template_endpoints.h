#pragma once

#include <QtGlobal>

#include "framework/core/json/json.h"

namespace devserver {

class DevDatabase;
class DevServer;

// One template as every template path answers it (throws a 404 envelope when it is unknown).
framework::Json studioTemplateRecord(DevDatabase& db, qint64 id);

// Makes `userId` the creator of a template, who with the administrators may change it.
void recordTemplateOwner(DevDatabase& db, qint64 templateId, qint64 userId);

// The studio template calls beyond creation and the product line 1 list:
// "/workbench/queryStudioTemplates/-1/{line}", "/workbench/queryStudioTemplatesByType"
// (POST {projectId, productLine, type}), "queryStudioTemplate/{id}",
// "queryStudioTemplateNodes/{id}", "updateStudioTemplateNodes" (POST {templateId, nodes: JSON
// text}; stores the list and answers it as JSON text) and
// "updateStudioTemplateStatus/{id}/{status}" (PUT). The seeded "预问诊模板" (type 1) answers its
// agent nodes as an array; "随访旅程模板" (project -1, product line 3, type 2) answers its
// journey nodes as JSON text. The tenant's list also holds the flow candidates "随访工作台流程"
// (type 3) and "专家分身流程" (type 4, status 2). Changing a template's nodes or status
// answers 406 to a caller who neither created it nor is an administrator.
void registerTemplateEndpoints(DevServer& server);

}  // namespace devserver
