#include "client/features/review/record/ads_patient_detail.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "client/data/research_api.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/data/task_board_api.h"
#include "client/features/common/expandable_text.h"
#include "client/features/common/global.h"
#include "client/features/review/components/admission_diagnosis_card.h"
#include "client/features/review/components/admission_task_card.h"
#include "client/features/review/record/null_text.h"
#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/star_rating.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/screen_furniture.h"
#include "framework/widgets/text_fields.h"
#include "models/hospital/record_section_text.h"

namespace client {

namespace {

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-size: 20px; color: %1;")
                             .arg(framework::AppColors::mainColor().name()));
    return label;
}

QFrame* detailDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #dddddd;"));
    return line;
}

// A record's Markdown read as plain text, without its heading marks.
ExpandableText* recordText(const QString& markdown) {
    auto* view = new ExpandableText(models::recordPlainText(markdown), 10);
    QFont f = view->font();
    f.setPixelSize(16);
    view->setFont(f);
    return view;
}

bool showsCollapsed(const models::OdsPatientDiagnosis& d) {
    const QString type = d.type.value_or(QString());
    return type.contains(QStringLiteral("入院诊断")) || type.contains(QStringLiteral("出院诊断"));
}

}  // namespace

AdsPatientDetail::AdsPatientDetail(Services services, QWidget* parent)
    : QWidget(parent),
      _services(std::move(services)),
      _codeText(new framework::TextEditingController({}, this)),
      _body(new QVBoxLayout(this)) {
    _body->setContentsMargins(0, 0, 0, 0);
    connect(_services.research.get(), &ResearchStore::isLoadingChanged, this,
            &AdsPatientDetail::rebuild);
    connect(_services.research.get(), &ResearchStore::adsPatientDetailTmpChanged, this,
            &AdsPatientDetail::rebuild);
    connect(_services.auth.get(), &framework::AuthStore::userTypeChanged, this,
            &AdsPatientDetail::rebuild);
    connect(_services.projects.get(), &ProjectStore::selectedGroupChanged, this,
            &AdsPatientDetail::rebuild);
    rebuild();
}

void AdsPatientDetail::rebuild() {
    while (QLayoutItem* item = _body->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    _codeButton = nullptr;
    _cancelCode = nullptr;
    _stars = nullptr;
    if (_services.research->isLoading()) {
        _body->addWidget(new framework::CircularSpinner, 1, Qt::AlignCenter);
        return;
    }
    const auto& shown = _services.research->adsPatientDetailTmp();
    if (!shown) {
        _body->addWidget(new framework::Empty(QStringLiteral("尚未选中")));
        return;
    }
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(header(*shown));
    if (!shown->admissions.isEmpty()) {
        for (int i = 0; i < shown->admissions.size(); ++i) {
            column->addWidget(admissionBlock(i, shown->admissions[i]));
            column->addSpacing(10);
        }
        column->addWidget(detailDivider());
    }
    if (!shown->discharges.isEmpty()) {
        column->addWidget(heading(QStringLiteral("出院 (%1份)").arg(shown->discharges.size())));
        for (const auto& discharge : shown->discharges) {
            column->addWidget(new QLabel(QStringLiteral("# ") + QString::number(discharge.id)));
            column->addWidget(recordText(discharge.formatText()));
        }
        column->addWidget(detailDivider());
    }
    column->addStretch();
    scroll->setWidget(content);
    _body->addWidget(scroll);
}

QWidget* AdsPatientDetail::header(const models::AdsPatientDetail& detail) {
    const models::AdsPatientInfo& info = detail.info;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(heading(QStringLiteral("EMPI: ") + info.empi));
    for (const QString& line : {QStringLiteral("性别: ") + nullText(info.gender),
                                QStringLiteral("年龄: ") + nullText(info.age),
                                QStringLiteral("诊断: ") + nullText(info.diagnosis),
                                QStringLiteral("入院: %1份病历").arg(detail.admissions.size())}) {
        auto* label = new QLabel(line);
        label->setTextFormat(Qt::PlainText);
        column->addWidget(label);
    }
    auto* code = new QHBoxLayout;
    code->addWidget(new QLabel(QStringLiteral("编码: ")));
    if (_editingCode) {
        auto* field = new framework::UnderlineTextField(QString(), 1, {.controller = _codeText});
        field->setFixedSize(160, 30);
        code->addWidget(field);
    } else {
        auto* shownCode = new QLabel(nullText(info.diagnosisCode));
        shownCode->setObjectName(QStringLiteral("diagnosisCode"));
        code->addWidget(shownCode);
    }
    code->addStretch();
    _codeButton =
        new QPushButton(_editingCode ? QStringLiteral("保存") : QStringLiteral("修改编码"));
    _codeButton->setFlat(true);
    connect(_codeButton, &QPushButton::clicked, this, &AdsPatientDetail::editOrSaveCode);
    code->addWidget(_codeButton);
    if (_editingCode) {
        _cancelCode = new QPushButton(QStringLiteral("取消"));
        _cancelCode->setFlat(true);
        connect(_cancelCode, &QPushButton::clicked, this, &AdsPatientDetail::cancelCode);
        code->addWidget(_cancelCode);
    }
    column->addLayout(code);
    _stars = new framework::StarRating(int(info.stars.value_or(0)), false);
    connect(_stars, &framework::StarRating::chosen, this, &AdsPatientDetail::rate);
    column->addWidget(_stars, 0, Qt::AlignLeft);
    column->addWidget(detailDivider());
    return box;
}

QWidget* AdsPatientDetail::admissionBlock(int index, const models::OdsPatientAdmission& admission) {
    auto* block = new QFrame;
    QColor border = framework::AppColors::mainColor();
    border.setAlpha(77);
    block->setObjectName(QStringLiteral("admission"));
    block->setStyleSheet(
        QStringLiteral("#admission { border-left: 5px solid %1; border-radius: 5px; }")
            .arg(border.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(10, 0, 0, 0);
    auto* title = new QHBoxLayout;
    title->addWidget(heading(QStringLiteral("入院（%1）").arg(admission.id)));
    title->addStretch();
    auto* compare = new QPushButton(QStringLiteral("对比"));
    compare->setFlat(true);
    const qint64 id = admission.id;
    connect(compare, &QPushButton::clicked, this, [this, id] {
        framework::bindTo(
            this, Global::push(QStringLiteral("/records/compare/%1/12").arg(id)),
            [](const QVariant&) {}, QStringLiteral("Opening the comparison"));
    });
    title->addWidget(compare);
    if (_services.auth->isAdminOrSuper()) {
        auto* copy = new QPushButton(QStringLiteral("复制"));
        copy->setObjectName(QStringLiteral("copyRecord"));
        copy->setFlat(true);
        const QString text = admission.formatText();
        connect(copy, &QPushButton::clicked, this, [text] {
            QGuiApplication::clipboard()->setText(text);
            framework::Application::toast(QStringLiteral("复制成功"));
        });
        title->addWidget(copy);
    }
    column->addLayout(title);
    column->addWidget(recordText(admission.formatText()));

    // The task groups may arrive after the detail was built: a card asks when it is clicked.
    const auto groupId = [projects = _services.projects] { return projects->taskGroupId(); };
    const auto reloadThis = [this, empi = admission.empi, id] { reload(empi, id); };
    if (admission.diagnoses && !admission.diagnoses->isEmpty()) {
        column->addSpacing(10);
        auto* row = new QHBoxLayout;
        row->addWidget(heading(QStringLiteral("诊断 (%1项)").arg(admission.diagnoses->size())));
        row->addStretch();
        auto* toggle = new QPushButton(admission.diagnosesExpanded ? QStringLiteral("收起")
                                                                   : QStringLiteral("展开"));
        toggle->setObjectName(QStringLiteral("diagnosesToggle"));
        toggle->setFlat(true);
        connect(toggle, &QPushButton::clicked, this, [this, index] {
            changeShown([index](models::AdsPatientDetail& d) {
                if (index < d.admissions.size()) {
                    d.admissions[index].diagnosesExpanded = !d.admissions[index].diagnosesExpanded;
                }
            });
        });
        row->addWidget(toggle);
        column->addLayout(row);
        column->addWidget(detailDivider());
        for (const auto& diagnosis : *admission.diagnoses) {
            if (admission.diagnosesExpanded || showsCollapsed(diagnosis)) {
                column->addWidget(new AdmissionDiagnosisCard(admission, diagnosis, groupId,
                                                             _services.taskBoards, reloadThis));
            }
            column->addSpacing(5);
        }
    }
    if (admission.taskBoards && !admission.taskBoards->isEmpty()) {
        column->addWidget(heading(QStringLiteral("任务 (%1项)").arg(admission.taskBoards->size())));
        column->addWidget(detailDivider());
        for (const auto& task : *admission.taskBoards) {
            column->addWidget(new AdmissionTaskCard(task, _services.taskBoards, reloadThis));
        }
    }
    return block;
}

void AdsPatientDetail::changeShown(const std::function<void(models::AdsPatientDetail&)>& change) {
    auto shown = _services.research->adsPatientDetailTmp();
    if (!shown) return;
    change(*shown);
    _services.research->setAdsPatientDetailTmp(std::move(shown));
}

void AdsPatientDetail::reload(const QString& empi, qint64 admissionId) {
    framework::bindTo(
        this, _services.api->patientDetail(empi, admissionId),
        [this](const models::AdsPatientDetail& detail) {
            _services.research->setAdsPatientDetailTmp(detail);
        },
        QStringLiteral("Reloading the shown patient"));
}

void AdsPatientDetail::editOrSaveCode() {
    const auto& shown = _services.research->adsPatientDetailTmp();
    if (!shown) return;
    if (!_editingCode) {
        _codeText->setText(shown->info.diagnosisCode.value_or(QString()));
        _editingCode = true;
        rebuild();
        return;
    }
    const QString code = _codeText->text();
    if (code.size() < 3) {
        framework::Application::toast(QStringLiteral("诊断编码长度不足3位"));
        return;
    }
    const qint64 patientId = shown->info.id;
    _editingCode = false;
    rebuild();
    framework::bindTo(
        this, _services.api->updatePatientCode(patientId, code),
        [this, patientId, code](qint64) {
            const auto& now = _services.research->adsPatientDetailTmp();
            if (!now || now->info.id != patientId) return;  // another patient is shown now
            changeShown([code](models::AdsPatientDetail& d) { d.info.diagnosisCode = code; });
            framework::Application::toast(QStringLiteral("保存成功"));
        },
        QStringLiteral("Saving a diagnosis code"));
}

void AdsPatientDetail::cancelCode() {
    _editingCode = false;
    rebuild();
}

void AdsPatientDetail::rate(int value) {
    const auto& shown = _services.research->adsPatientDetailTmp();
    if (!shown) return;
    const int stars = value == shown->info.stars.value_or(0) ? 0 : value;
    const QString empi = shown->info.empi;
    changeShown([stars](models::AdsPatientDetail& d) { d.info.stars = stars; });
    framework::bindTo(
        this, _services.api->patientRating(empi, stars), [](const models::AdsPatientInfo&) {},
        QStringLiteral("Rating a patient"));
}

}  // namespace client
