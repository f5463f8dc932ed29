#include "client/features/patient/patient_record_cards.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "client/features/common/hospital_record_card.h"
#include "framework/platform/selection_area.h"
#include "framework/utils/date_utils.h"
#include "models/hospital/torvanel/ora_outpatient_record.h"
#include "models/hospital/torvanel/ora_patient_admission.h"
#include "models/hospital/torvanel/ora_patient_diagnosis.h"
#include "models/hospital/torvanel/ora_patient_discharge.h"
#include "models/hospital/torvanel/ora_patient_exam.h"
#include "models/hospital/torvanel/ora_patient_order.h"
#include "models/hospital/torvanel/ora_patient_process.h"
#include "models/hospital/torvanel/ora_patient_test.h"
#include "models/hospital/torvanel/ora_patient_visit.h"
#include "widgets/markdown/drisk_markdown.h"

namespace client {

namespace {

QString text(const std::optional<QString>& value) { return value.value_or(QString()); }

QLabel* greyLine(const QString& value) {
    auto* label = new QLabel(value);
    label->setStyleSheet(QStringLiteral("color: grey; font-size: 14px;"));
    label->setWordWrap(true);
    return label;
}

// Record texts come from the hospital's system: no remote picture is fetched and links open
// nothing. The view sits in its own selection area, so the text can be selected and copied.
QWidget* markdown(const QString& content, const QColor& color = Qt::black) {
    auto* host = new QWidget;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new widgets::DriskMarkdown;
    view->setObjectName(QStringLiteral("recordMarkdown"));
    view->setLoadRemoteImages(false);
    view->setOnLinkTap([](const QString&, const QString&) {});
    framework::TextStyle style;
    style.size = 16;
    style.color = color;
    view->setStyle(style);
    view->setContent(content);
    layout->addWidget(view);
    new framework::SelectionArea(host);
    return host;
}

QFrame* recordCardDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #eeeeee;"));
    return line;
}

QWidget* recordColumn(std::initializer_list<QWidget*> parts) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (QWidget* part : parts) {
        if (part) layout->addWidget(part);
    }
    return box;
}

QString visitKind(const std::optional<qint64>& type) {
    if (type == 2) return QStringLiteral("门诊");
    if (type == 1) return QStringLiteral("住院");
    return QStringLiteral("其他");
}

QString diagnosisKind(const std::optional<qint64>& type) {
    if (type == 2) return QStringLiteral("入院");
    if (type == 3) return QStringLiteral("出院");
    return QStringLiteral("门(急)诊");
}

HospitalRecordCard* recordCard(QWidget* content, QColor tag, const char* label,
                               const std::optional<QString>& time, QString title,
                               std::function<void()> onDetail, QColor titleColor = {}) {
    HospitalRecordCardOptions options;
    options.onDetail = std::move(onDetail);
    options.titleColor = titleColor;
    return new HospitalRecordCard(content, tag, QString::fromUtf8(label), recordDateText(time),
                                  std::move(title), std::move(options));
}

}  // namespace

QString recordDateText(const std::optional<QString>& time) {
    if (!time) return QStringLiteral("-");
    try {
        return framework::formatLocalDate(*time);
    } catch (const std::exception&) {
        return *time;
    }
}

bool recordNeedsDetail(const models::OraTimelineRecord& record, RecordPlace place) {
    if (auto* r = dynamic_cast<const models::OraOutPatientRecord*>(&record)) return !r->hisPresent;
    if (auto* r = dynamic_cast<const models::OraPatientAdmission*>(&record)) return !r->hisPresent;
    if (auto* r = dynamic_cast<const models::OraPatientDischarge*>(&record)) {
        return !r->inhospStatus;
    }
    if (auto* r = dynamic_cast<const models::OraPatientProcess*>(&record)) {
        return !r->recordContent && !r->diaBasis;
    }
    if (auto* r = dynamic_cast<const models::OraPatientTest*>(&record)) {
        return place == RecordPlace::Tab && r->testDetail.isEmpty();
    }
    return false;
}

HospitalRecordCard* buildRecordCard(const models::OraTimelineRecord& record, RecordPlace place,
                                    std::function<void()> onDetail) {
    if (!recordNeedsDetail(record, place)) onDetail = nullptr;
    if (auto* r = dynamic_cast<const models::OraPatientVisit*>(&record)) {
        return recordCard(
            greyLine(text(r->serialNo)), QColor(0x2196F3), "就诊", r->inhospTime,
            u'[' + visitKind(r->visitType) + QStringLiteral("] ") + text(r->visitDept), nullptr);
    }
    if (auto* r = dynamic_cast<const models::OraPatientDiagnosis*>(&record)) {
        const QColor titleColor = r->diagnosisType == 2 ? QColor(0x2196F3) : QColor(0x4CAF50);
        return recordCard(greyLine(u'[' + diagnosisKind(r->diagnosisType) + QStringLiteral("] ") +
                                   text(r->diagnosisCode)),
                          QColor(0xFF9800), "诊断", r->diagnosisTime, text(r->diagnosisName),
                          nullptr, titleColor);
    }
    if (auto* r = dynamic_cast<const models::OraPatientOrder*>(&record)) {
        return recordCard(nullptr, QColor(0x00BCD4), "医嘱", r->recordTime,
                          u'[' + r->typeName() + QStringLiteral("] ") + text(r->orderContent),
                          nullptr, r->typeColor());
    }
    if (auto* r = dynamic_cast<const models::OraOutPatientRecord*>(&record)) {
        return recordCard(markdown(r->formatText()), QColor(0x607D8B), "门诊", r->recordTime,
                          QStringLiteral("门诊记录"), std::move(onDetail));
    }
    if (auto* r = dynamic_cast<const models::OraPatientAdmission*>(&record)) {
        return recordCard(markdown(r->formatText()), QColor(0x4CAF50), "住院", r->recordTime,
                          QStringLiteral("住院记录"), std::move(onDetail));
    }
    if (auto* r = dynamic_cast<const models::OraPatientDischarge*>(&record)) {
        return recordCard(markdown(r->formatText()), QColor(0xF44336), "出院", r->recordTime,
                          QStringLiteral("出院记录"), std::move(onDetail));
    }
    if (auto* r = dynamic_cast<const models::OraPatientProcess*>(&record)) {
        return recordCard(markdown(r->formatContent()), QColor(0x9C27B0), "病程", r->recordTime,
                          QStringLiteral("病程记录"), std::move(onDetail));
    }
    if (auto* r = dynamic_cast<const models::OraPatientExam*>(&record)) {
        auto* report = new QLabel(r->examReport.value_or(QStringLiteral("无")));
        report->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
        report->setWordWrap(true);
        QWidget* doctor = r->recordDoctor && !r->recordDoctor->isEmpty()
                              ? greyLine(QStringLiteral("医生: ") + *r->recordDoctor)
                              : nullptr;
        return recordCard(recordColumn({report, recordCardDivider(),
                                        markdown(text(r->see), QColor(0, 0, 0, 150)), doctor}),
                          QColor(0x009688), "检查", r->examTime,
                          r->examName.value_or(QStringLiteral("无")), nullptr);
    }
    if (auto* r = dynamic_cast<const models::OraPatientTest*>(&record)) {
        QWidget* content = nullptr;
        const QString doctor =
            r->recordDoctor ? QStringLiteral("医生: ") + *r->recordDoctor : QString();
        if (place == RecordPlace::Timeline) {
            content = greyLine(doctor);
        } else {
            QWidget* report = nullptr;
            QWidget* line = nullptr;
            if (!r->testDetail.isEmpty()) {
                line = recordCardDivider();
                report = markdown(r->testDetail);
            }
            content = recordColumn({r->recordDoctor ? greyLine(doctor) : nullptr, line, report});
        }
        return recordCard(content, QColor(0x3F51B5), "检验", r->colTime, text(r->testName),
                          std::move(onDetail));
    }
    return recordCard(nullptr, Qt::gray, "其他", std::nullopt, record.type(), nullptr);
}

}  // namespace client
