#pragma once

#include <QMap>
#include <QWidget>
#include <optional>

#include "client/features/project/schedule/push_rule_model.h"

class QAbstractButton;
class QKeyEvent;
class QVBoxLayout;

namespace framework {
class FormBuilder;
class TextEditingController;
}  // namespace framework

namespace client {

// What both push-plan editors share: the rule's form values, the text controllers of the number
// fields, the form that keeps their values, and the handlers of the date range, the daily
// window, the fixed times and the time type. Each handler ends with rebuild(). UI thread.
class PlanEditorBase : public QWidget {
    Q_OBJECT
public:
    const PushRuleModel& model() const { return _model; }
    framework::FormBuilder* form() const { return _form; }
    framework::TextEditingController* controller(const QString& name) const {
        return _controllers.value(name);
    }

Q_SIGNALS:
    // The editor was rebuilt (tests wait for it).
    void rebuilt();

protected:
    // Controllers for `fields`; edits of "total" and "intervalTime" call onCountOrIntervalEdited.
    PlanEditorBase(PushRuleModel::Variant variant, const QStringList& fields, QWidget* parent);
    ~PlanEditorBase() override;

    virtual void rebuild() = 0;
    virtual void onCountOrIntervalEdited() {}
    // The button Enter presses (the save), null when there is none.
    virtual QAbstractButton* primaryButton() const = 0;
    // Enter from a field or the editor presses the primary button while it is enabled.
    void keyPressEvent(QKeyEvent* event) override;

    // Sets what a loading returned into the form (when shown) and the controllers.
    void applyLoaded(const QVariantMap& writes);
    // The date range picker up to `lastDay`.
    void pickRange(std::optional<qint64> lastDay);
    void pickWindow(bool start);
    void addFixedTime();
    void switchTimeType(qint64 type);
    // The window rows ("`startRow`" and "`endRow`" with the time and a picker button each) under
    // random times, else the fixed times with their delete and add buttons.
    void addDailyTimes(QVBoxLayout* body, const QString& startRow, const QString& endRow,
                       const QString& startButton, const QString& endButton);
    // The switch "通知栏推送开关" on the push value.
    QWidget* pushSwitch();
    // Saves the form into its kept values and runs the rule's save; field errors are shown,
    // refusals toasted. The request to send, with its question (empty: none), or none.
    std::optional<PushRuleModel::Confirm> checkedSave();

    PushRuleModel _model;
    QMap<QString, framework::TextEditingController*> _controllers;
    framework::FormBuilder* _form = nullptr;
};

}  // namespace client
