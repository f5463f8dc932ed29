#pragma once

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/models/lobby/nav_category.h"
#include "models/engine/info/nav_flow_info.h"

class QVBoxLayout;

namespace models {
class ItemConfigApi;
}

namespace widgets {

// A navigation flow of a product line laid out for editing: its groups with their questionnaire
// and tool entries on the left, the product line's content resources on the right. "变更" on an
// entry selects it and narrows the resources to its kind; a "新增" slot clears the selection.
// The editing buttons ("新增分组", "提审", "删除", "新增", "替换") have no effect. Both queries
// start after the first frame; a failed one is logged as "Uncaught error" and leaves its panel's
// placeholder. `api` must not be null. UI thread only.
class NavFlowEditor : public QWidget {
    Q_OBJECT

public:
    NavFlowEditor(std::shared_ptr<models::ItemConfigApi> api, qint64 navId, qint64 productLine,
                  QWidget* parent = nullptr);
    ~NavFlowEditor() override;

    const std::optional<models::engine::NavFlowInfo>& flow() const { return _flow; }
    const QList<framework::NavCategory>& categories() const { return _categories; }
    // The selected node's id, none without a selection.
    std::optional<qint64> selectedNodeId() const;

    void select(const models::BaseNodeData& node);
    void clearSelection();

private:
    void rebuild();
    QWidget* buildFlowPanel();
    QWidget* buildResourcePanel();

    qint64 _navId;
    qint64 _productLine;
    std::shared_ptr<models::ItemConfigApi> _api;
    QList<framework::NavCategory> _categories;
    std::optional<models::engine::NavFlowInfo> _flow;
    std::optional<models::BaseNodeData> _selected;
    QWidget* _body = nullptr;
    QVBoxLayout* _layout = nullptr;
};

}  // namespace widgets
