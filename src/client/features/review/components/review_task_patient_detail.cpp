#include "client/features/review/components/review_task_patient_detail.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "client/data/stores/clinical_review_store.h"
#include "client/features/common/global.h"
#include "client/features/review/components/review_labels.h"
#include "client/features/review/record/null_text.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/star_rating.h"
#include "framework/widgets/screen_furniture.h"
#include "models/hospital/record_section_text.h"

namespace client {

namespace {

QLabel* panelHeading(const QString& text) {
    return plainLabel(text, QStringLiteral("font-size: 20px; color: %1;").arg(mainColorName()));
}

QFrame* greyDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #dddddd;"));
    return line;
}

}  // namespace

ReviewTaskPatientDetail::ReviewTaskPatientDetail(std::shared_ptr<ClinicalReviewStore> store,
                                                 QString startLabel, QString benchRoute,
                                                 QWidget* parent)
    : QWidget(parent),
      _store(std::move(store)),
      _startLabel(std::move(startLabel)),
      _benchRoute(std::move(benchRoute)),
      _body(new QVBoxLayout(this)) {
    _body->setContentsMargins(0, 0, 0, 0);
    connect(_store.get(), &ClinicalReviewStore::isLoadingChanged, this,
            &ReviewTaskPatientDetail::rebuild);
    connect(_store.get(), &ClinicalReviewStore::adsPatientDetailTmpChanged, this,
            &ReviewTaskPatientDetail::rebuild);
    rebuild();
}

void ReviewTaskPatientDetail::start(const models::OdsPatientAdmission& admission) {
    const auto& shown = _store->adsPatientDetailTmp();
    if (!shown) return;
    const models::AdsPatientDetail detail = *shown;  // the setters below may replace it
    _store->setRecordProps(admission.props());
    prepare(admission);
    framework::PatientRecordSelected record{
        .empi = admission.empi,
        .tableId = admission.id,
        .tableType = 12,
        .tableProp = QStringLiteral("chiefComplaint"),
        .code = detail.info.diagnosisCode.value_or(QString()),
        .content = admission.chiefComplaint.value_or(QString())};
    _store->setAdsPatientDetail(detail);
    _store->setRecordSelected(record);
    framework::bindTo(
        this, Global::push(_benchRoute), [](const QVariant&) {},
        QStringLiteral("Opening the bench"));
}

void ReviewTaskPatientDetail::rebuild() {
    while (QLayoutItem* item = _body->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    if (_store->isLoading()) {
        _body->addWidget(new framework::CircularSpinner, 1, Qt::AlignCenter);
        return;
    }
    const auto& shown = _store->adsPatientDetailTmp();
    if (!shown) {
        _body->addWidget(new framework::Empty(QStringLiteral("尚未选中")));
        return;
    }
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    const models::AdsPatientInfo& info = shown->info;
    column->addWidget(panelHeading(QStringLiteral("EMPI: ") + info.empi));
    column->addWidget(plainLabel(QStringLiteral("性别: ") + nullText(info.gender)));
    column->addWidget(plainLabel(QStringLiteral("年龄: ") + nullText(info.age)));
    column->addWidget(plainLabel(QStringLiteral("诊断: ") + nullText(info.diagnosis)));
    column->addWidget(plainLabel(QStringLiteral("编码: ") + nullText(info.diagnosisCode)));
    column->addWidget(new framework::StarRating(int(info.stars.value_or(0)), true), 0,
                      Qt::AlignLeft);
    column->addWidget(greyDivider());
    if (!shown->admissions.isEmpty()) {
        column->addWidget(
            panelHeading(QStringLiteral("入院病历 (%1份)").arg(shown->admissions.size())));
        for (const auto& admission : shown->admissions) {
            auto* button = new QPushButton;
            button->setObjectName(QStringLiteral("startTask"));
            button->setFlat(true);
            auto* row = new QHBoxLayout(button);
            row->setContentsMargins(4, 0, 4, 0);
            row->addWidget(new QLabel(QStringLiteral("# ") + QString::number(admission.id)));
            row->addStretch();
            row->addWidget(new QLabel(QStringLiteral("☑ ") + _startLabel));
            button->setMinimumHeight(32);
            connect(button, &QPushButton::clicked, this, [this, admission] { start(admission); });
            column->addWidget(button);
            column->addWidget(plainLabel(models::recordPlainText(admission.formatText())));
        }
        column->addWidget(greyDivider());
    }
    if (!shown->discharges.isEmpty()) {
        column->addWidget(
            panelHeading(QStringLiteral("出院病历 (%1份)").arg(shown->discharges.size())));
        for (const auto& discharge : shown->discharges) {
            column->addWidget(plainLabel(QStringLiteral("# ") + QString::number(discharge.id)));
            column->addWidget(plainLabel(models::recordPlainText(discharge.formatText())));
        }
        column->addWidget(greyDivider());
    }
    column->addStretch();
    scroll->setWidget(content);
    _body->addWidget(scroll);
}

}  // namespace client
