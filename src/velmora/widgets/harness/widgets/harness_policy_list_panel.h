#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QWidget>
#include <memory>

#include "models/harness/harness_policy_records.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace framework {
class VirtualListView;
}

#include "velmora/widgets/harness/widgets/harness_detail_record_list.h"
namespace velmora {

class HarnessDetailSettingsPageState;
class PolicyCardDelegate;

// The colour of a policy type: primary for plug-ins, tertiary for skills, teal for scenarios,
// secondary for agents, primary for anything else.
QColor harnessPolicyTypeColor(const QString& policyType);

// The filtered policies of the selected type as virtual rows.
using HarnessPolicyListModel = HarnessDetailRecordModel<models::HarnessPolicy>;

// The list pane of the strategy section: "策略列表" with the four type buttons and their counts,
// the policyKey filter and one card per listed policy. UI thread.
class HarnessPolicyListPanel : public QWidget {
    Q_OBJECT
public:
    HarnessPolicyListPanel(HarnessDetailSettingsPageState* state, QWidget* parent = nullptr);
    ~HarnessPolicyListPanel() override;

    HarnessDetailSettingsPageState* state() const { return _state; }
    HarnessPolicyListModel* model() const { return _model; }

private:
    void syncTypes();
    void syncList();

    HarnessDetailSettingsPageState* _state;
    QList<std::pair<QString, QPushButton*>> _typeButtons;
    QLineEdit* _filter;
    HarnessPolicyListModel* _model;
    std::unique_ptr<PolicyCardDelegate> _delegate;
    framework::VirtualListView* _list;
};

}  // namespace velmora
