#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "models/agent/studio_records.h"

class QWidget;

namespace framework {
class CommonAlertDialog;
}

namespace client {

// The creation forms of the agent hub. Each validates its fields (a name is required), adds
// the project id and the product line (Config::productLine), hands the values to `onCreate` as
// JSON text and closes; "取消" closes without a callback. Each returns the open dialog.
using StudioCreateCallback = std::function<void(QString jsonText)>;

// Also requires a chosen template (else the toast "请选择模板") and adds its type and
// "official": false.
framework::CommonAlertDialog* showAgentCreatePopup(QWidget* context, StudioCreateCallback onCreate,
                                                   qint64 projectId,
                                                   const QList<models::StudioTemplate>& templates);
framework::CommonAlertDialog* showTemplateCreatePopup(QWidget* context,
                                                      StudioCreateCallback onCreate,
                                                      qint64 projectId);
// Refuses a code that one of `existing` already has (toast "编码已被使用").
framework::CommonAlertDialog* showDatasetCreatePopup(QWidget* context,
                                                     StudioCreateCallback onCreate,
                                                     qint64 projectId,
                                                     const QList<models::StudioDataset>& existing);

}  // namespace client
