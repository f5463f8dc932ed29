#include "client/features/project/schedule/plan_editor_base.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/features/project/schedule/plan_editor_parts.h"
#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/platform/time_of_day_picker.h"
#include "framework/widgets/dialogs.h"

namespace client {

PlanEditorBase::PlanEditorBase(PushRuleModel::Variant variant, const QStringList& fields,
                               QWidget* parent)
    : QWidget(parent), _model(variant) {
    for (const QString& name : fields) {
        auto* controller = new framework::TextEditingController({}, this);
        _controllers.insert(name, controller);
        connect(controller, &framework::TextEditingController::textChanged, this,
                [this, name](const QString& text) {
                    _model.texts.insert(name, text);
                    if (name == QLatin1String("total") || name == QLatin1String("intervalTime")) {
                        onCountOrIntervalEdited();
                    }
                });
    }
}

PlanEditorBase::~PlanEditorBase() = default;

void PlanEditorBase::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QAbstractButton* primary = primaryButton();
        if (primary && primary->isEnabled() && primary->isVisible()) primary->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlanEditorBase::applyLoaded(const QVariantMap& writes) {
    // The controllers take the loaded texts last: a total stored as 0 shows "1".
    const QMap<QString, QString> texts = _model.texts;
    if (_form) {
        for (auto it = writes.begin(); it != writes.end(); ++it)
            _form->setValue(it.key(), it.value());
    }
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (auto* c = _controllers.value(it.key())) c->setText(it.value());
    }
}

void PlanEditorBase::pickRange(std::optional<qint64> lastDay) {
    framework::bindTo(
        this, pickPlanRange(this, _model.rangeStart, lastDay),
        [this](const std::optional<std::pair<qint64, qint64>>& range) {
            if (!range) return;
            _model.rangeStart = range->first;
            _model.rangeEnd = range->second;
            rebuild();
        },
        QStringLiteral("选择日期"));
}

void PlanEditorBase::pickWindow(bool start) {
    QTime initial;
    if (start) {
        initial = _model.windowStart.value_or(QTime(0, 0));
    } else {
        if (!_model.windowEnd) _model.windowEnd = _model.windowStart;
        initial = _model.windowEnd.value_or(framework::Clock::now().time());
        rebuild();
    }
    framework::bindTo(
        this, framework::showTimeOfDayPicker(this, initial),
        [this, start](const std::optional<QTime>& time) {
            if (!time) return;
            (start ? _model.windowStart : _model.windowEnd) = *time;
            rebuild();
        },
        QStringLiteral("选择时间"));
}

void PlanEditorBase::addFixedTime() {
    if (auto refused = _model.refuseNewStaticTime()) {
        framework::Application::toast(*refused);
        return;
    }
    framework::bindTo(
        this,
        framework::showTimeOfDayPicker(this,
                                       _model.newStaticTimeStart(framework::Clock::now().time())),
        [this](const std::optional<QTime>& time) {
            if (!time) return;
            if (auto refused = _model.addStaticTime(*time)) framework::Application::toast(*refused);
            rebuild();
        },
        QStringLiteral("新增固定时间"));
}

void PlanEditorBase::switchTimeType(qint64 type) {
    if (type == _model.timeType) return;
    if (!_model.timeTypeSwitchNeedsConfirm(type)) {
        _model.setTimeType(type);
        rebuild();
        return;
    }
    framework::bindTo(
        this,
        framework::showConfirm(this,
                               QStringLiteral("已设置的固定时间将被清空，确定切换为随机时间？")),
        [this, type](const std::optional<bool>& confirmed) {
            if (confirmed == true) _model.setTimeType(type);
            rebuild();
        },
        QStringLiteral("切换时间类型"));
}

void PlanEditorBase::addDailyTimes(QVBoxLayout* body, const QString& startRow,
                                   const QString& endRow, const QString& startButton,
                                   const QString& endButton) {
    if (_model.timeType != 1) {
        body->addWidget(planFixedTimes(
            _model.staticTimes,
            [this](QTime time) {
                _model.removeStaticTime(time);
                rebuild();
            },
            [this] { addFixedTime(); }));
        return;
    }
    for (const bool start : {true, false}) {
        auto* row = new QHBoxLayout();
        row->addWidget(new QLabel(start ? startRow : endRow));
        auto* time = new QLabel(planTimeText(start ? _model.windowStart : _model.windowEnd));
        time->setObjectName(start ? QStringLiteral("windowStart") : QStringLiteral("windowEnd"));
        row->addWidget(time);
        row->addStretch(1);
        auto* pick = new QPushButton(start ? startButton : endButton);
        connect(pick, &QPushButton::clicked, this, [this, start] { pickWindow(start); });
        row->addWidget(pick);
        body->addLayout(row);
    }
}

QWidget* PlanEditorBase::pushSwitch() {
    auto* push = new QCheckBox(QStringLiteral("通知栏推送开关"));
    push->setObjectName(QStringLiteral("pushSwitch"));
    push->setChecked(_model.pushEnabled);
    connect(push, &QCheckBox::toggled, this, [this](bool on) { _model.pushEnabled = on; });
    return push;
}

std::optional<PushRuleModel::Confirm> PlanEditorBase::checkedSave() {
    const bool noFixedTime = _model.timeType == 2 && _model.staticTimes.isEmpty();
    _form->save();
    const PushRuleModel::SaveResult result = _model.save(_form->value());
    if (!noFixedTime) _form->validate();  // shows or clears the fields' messages
    if (const auto* refusal = std::get_if<PushRuleModel::Refusal>(&result)) {
        framework::Application::toast(refusal->toast);
        return std::nullopt;
    }
    if (const auto* confirm = std::get_if<PushRuleModel::Confirm>(&result)) return *confirm;
    return std::nullopt;
}

}  // namespace client
