#pragma once

#include <QSet>
#include <QString>
#include <QWidget>
#include <memory>

#include "models/harness/harness_policy_records.h"
#include "velmora/widgets/harness/widgets/harness_detail_record_list.h"
#include "velmora/widgets/harness/widgets/harness_detail_settings_state.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace velmora {

class HarnessDetailSettingsPageState;
class RoutingRuleCard;

// The section "路由": the loaded rules of the context's product and layer in loaded order with
// their conflict markers and badge, the form "新增路由规则" with "保存路由规则" (disabled while
// loading), the hit simulation with its result card and the conflict card whose tiles replay a
// conflict. The conflicts follow the loaded rules and the simulation fields. UI thread.
class HarnessRoutingRulesTab : public QWidget {
    Q_OBJECT
public:
    HarnessRoutingRulesTab(HarnessDetailSettingsPageState* state, QWidget* parent = nullptr);
    ~HarnessRoutingRulesTab() override;

private:
    QLineEdit* formField(const QString& key, const QString& label,
                         QString HarnessDetailFormTexts::*text, QVBoxLayout* column,
                         QWidget* parent);
    void syncRules();
    void syncForm();
    void syncConflicts();
    void syncResult();

    HarnessDetailSettingsPageState* _state;
    HarnessDetailRecordModel<models::HarnessRoutingRule>* _model;
    std::unique_ptr<HarnessDetailRecordDelegate<models::HarnessRoutingRule, RoutingRuleCard>>
        _delegate;
    QSet<QString> _conflictKeys;
    QList<harness_routing::HarnessRoutingConflictIssue> _issues;
    QLabel* _count;
    QLabel* _badge;
    QWidget* _result;
    QVBoxLayout* _resultColumn;
    QWidget* _conflicts;
    QVBoxLayout* _conflictColumn;
    QLabel* _empty;
    framework::VirtualListView* _list;
    QList<std::pair<QLineEdit*, QString HarnessDetailFormTexts::*>> _fields;
    QPushButton* _save;
};

}  // namespace velmora
