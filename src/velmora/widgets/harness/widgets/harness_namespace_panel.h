#pragma once

#include <QWidget>
#include <memory>

#include "models/harness/harness_package_records.h"
#include "velmora/widgets/harness/widgets/harness_detail_record_list.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

class HarnessDetailSettingsPageState;
class NamespaceCard;

// The section "命名空间": the loaded namespaces of the context's product and layer and the form
// "新建命名空间" with "保存命名空间" (disabled while loading). UI thread.
class HarnessNamespacePanel : public QWidget {
    Q_OBJECT
public:
    HarnessNamespacePanel(HarnessDetailSettingsPageState* state, QWidget* parent = nullptr);
    ~HarnessNamespacePanel() override;

private:
    HarnessDetailSettingsPageState* _state;
    HarnessDetailRecordModel<models::HarnessNamespace>* _model;
    std::unique_ptr<HarnessDetailRecordDelegate<models::HarnessNamespace, NamespaceCard>> _delegate;
    framework::VirtualListView* _list;
    QLineEdit* _key;
    QPlainTextEdit* _description;
    QPushButton* _save;
};

}  // namespace velmora
