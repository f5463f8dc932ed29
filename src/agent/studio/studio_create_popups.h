#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "framework/models/lobby/flow_index_node_data.h"
#include "models/studio/studio_template.h"

class QWidget;

namespace framework {
class CommonAlertDialog;
}
namespace models {
class DatasetApi;
}

namespace agent {

// The studio's creation dialogs: in-window, not dismissed by a click outside, a title with a
// close button that only closes, a 400-wide form and "提交". A text field shorter or longer than
// its limits shows "请输入正确的<label>" under it. On a valid submit the form's values, then the
// completed ones, go to `onCreate` as one JSON text (also written to the debug log) and the
// dialog closes. Each returns the open dialog. UI thread.
using StudioCreateCallback = std::function<void(QString jsonText)>;

// "创建模板": name (2–30), description (2–1000) and the kind from the account's permitted
// group-3 index entries; "请选择模板类型" without a kind. Adds flowType (-1 when the entry has
// none), type and key of the first entry with that json id, projectId and productLine.
framework::CommonAlertDialog* showTemplateCreatePopup(
    QWidget* context, StudioCreateCallback onCreate, qint64 projectId,
    const QList<framework::FlowIndexNodeData>& index);
// "创建工作台": name, description, the icon (key 1 at first) and the template; "请选择模板"
// without one. Adds the template's type, official false, projectId and productLine.
framework::CommonAlertDialog* showAgentCreatePopup(QWidget* context, StudioCreateCallback onCreate,
                                                   qint64 projectId,
                                                   const QList<models::StudioTemplate>& templates);
// "创建知识库": name, description, code (2–30) and kind (30, 1, 20, 21; 1 at first). The code
// is asked of the server first: "编码已被使用" when taken; a failed check keeps the dialog open.
framework::CommonAlertDialog* showDatasetCreatePopup(QWidget* context,
                                                     StudioCreateCallback onCreate,
                                                     qint64 projectId,
                                                     std::shared_ptr<models::DatasetApi> api);

}  // namespace agent
