#include "client/features/review/components/admission_diagnosis_card.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/data/task_board_api.h"
#include "framework/config/application.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/containers.h"

namespace client {

AdmissionDiagnosisCard::AdmissionDiagnosisCard(models::OdsPatientAdmission admission,
                                               models::OdsPatientDiagnosis diagnosis,
                                               std::function<qint64()> taskGroupId,
                                               std::shared_ptr<TaskBoardApi> api,
                                               std::function<void()> onCreated, QWidget* parent)
    : QWidget(parent),
      _admission(std::move(admission)),
      _diagnosis(std::move(diagnosis)),
      _taskGroupId(std::move(taskGroupId)),
      _api(std::move(api)),
      _onCreated(std::move(onCreated)),
      _scoring(new QPushButton(QStringLiteral("评分任务"))),
      _dialogue(new QPushButton(QStringLiteral("话轮任务"))) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(_diagnosis.code.value_or(QStringLiteral("null")) + u' ' +
                             _diagnosis.name.value_or(QString()));
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: %1;")
                             .arg(_diagnosis.nameColor().name()));
    column->addWidget(title);
    column->addSpacing(5);
    auto* row = new QHBoxLayout;
    auto* when = new QLabel(_diagnosis.datetimeStr() + u' ' + _diagnosis.type.value_or(QString()));
    when->setStyleSheet(QStringLiteral("color: grey;"));
    row->addWidget(when);
    row->addStretch();
    for (QPushButton* b : {_scoring, _dialogue}) {
        b->setFlat(true);
        row->addWidget(b);
    }
    column->addLayout(row);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new framework::CommonContainer(body, -1));
    connect(_scoring, &QPushButton::clicked, this, [this] { create(TaskBoardApi::kScoringTask); });
    connect(_dialogue, &QPushButton::clicked, this,
            [this] { create(TaskBoardApi::kDialogueTask); });
}

void AdmissionDiagnosisCard::create(qint64 type) {
    const qint64 group = _taskGroupId ? _taskGroupId() : -1;
    if (group <= 0) {
        framework::Application::toast(QStringLiteral("请先选择分组"));
        return;
    }
    // The list may remake this card while the request runs: the reload must not go with it.
    framework::bindTo(
        QCoreApplication::instance(),
        _api->createTaskBoard(group, _admission, _diagnosis.code.value_or(QString()),
                              _diagnosis.name.value_or(QString()), type),
        [onCreated = _onCreated](const models::TaskBoard&) {
            if (onCreated) onCreated();
        },
        QStringLiteral("Creating a review task"));
}

}  // namespace client
