#pragma once

#include <functional>

#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "agent_benches/zareve/zareve_task_launcher.h"
#include "framework/platform/modal_layer_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace agent_benches {

// "为“<library>”创建资料任务": a template, the goal and a source strategy, with the authorised-
// original declaration for userProvidedOriginal. "确认计划" is enabled only with a goal that is
// not blank and no declaration missing; it calls the callback once (the goal as typed, the
// declaration as ticked) and then closes the dialog. Cancelling plans nothing. As a layer of a
// shown window a press beside it leaves it open with its input. UI thread.
class ZareveTaskPlannerDialog : public framework::ModalLayerDialog {
    Q_OBJECT
public:
    using PlanCallback =
        std::function<void(ZareveTaskTemplate taskTemplate, const QString& goal,
                           ZareveTaskSourceStrategy strategy, bool hasAuthorizedOriginal)>;

    ZareveTaskPlannerDialog(const KnowledgeLibrary& library, PlanCallback onPlan,
                            QWidget* parent = nullptr);

    QComboBox* templateField() const { return _template; }
    QPlainTextEdit* goalField() const { return _goal; }
    QComboBox* strategyField() const { return _strategy; }
    QCheckBox* authorizedOriginalBox() const { return _authorized; }
    QLabel* declarationHint() const { return _declarationHint; }
    QPushButton* confirmButton() const { return _confirm; }
    QPushButton* cancelButton() const { return _cancel; }

protected:
    void pressedOutside() override {}

private:
    ZareveTaskSourceStrategy strategy() const;
    bool canConfirm() const;
    void refresh();

    PlanCallback _onPlan;
    QComboBox* _template = nullptr;
    QPlainTextEdit* _goal = nullptr;
    QComboBox* _strategy = nullptr;
    QCheckBox* _authorized = nullptr;
    QLabel* _declarationHint = nullptr;
    QPushButton* _confirm = nullptr;
    QPushButton* _cancel = nullptr;
};

}  // namespace agent_benches
