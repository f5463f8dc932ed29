#include "client/features/review/record/record_patient_pane.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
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
#include "framework/platform/keyed_cards.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/star_rating.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/platform/virtual_masonry_grid.h"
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

// Guesses until a row is measured.
constexpr int kDetailRowEstimate = 60;

// A row of an admission's block: the block's bar down its left side, so the rows of one
// admission read as one block.
class AdmissionBlockRow : public QWidget {
public:
    AdmissionBlockRow(QWidget* content, int bottomSpace) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kBar + 10, 0, 0, bottomSpace);
        column->setSpacing(0);
        column->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QColor border = framework::AppColors::mainColor();
        border.setAlpha(77);
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, kBar, height() - layout()->contentsMargins().bottom()),
                         border);
    }

private:
    static constexpr int kBar = 5;
};

QWidget* detailColumn(std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) column->addWidget(w);
    return box;
}

}  // namespace

RecordPatientPane::RecordPatientPane(Services services, QWidget* parent)
    : QWidget(parent),
      _services(std::move(services)),
      _codeText(new framework::TextEditingController({}, this)),
      _body(new QVBoxLayout(this)),
      _rows(new framework::VirtualMasonryGrid(QWIDGETSIZE_MAX, 0)),
      _cards(new framework::KeyedCards(
          framework::KeyedCards::madePerEntry(
              [this](const framework::KeyedCards::Entry& entry) { return _makers[entry.source](); },
              kDetailRowEstimate),
          this)) {
    _body->setContentsMargins(0, 0, 0, 0);
    _rows->setFrameShape(QFrame::NoFrame);
    _rows->setDelegate(_cards);
    _rows->setModel(_cards);
    _body->addWidget(_rows);
    connect(_services.research.get(), &ResearchStore::isLoadingChanged, this,
            &RecordPatientPane::rebuild);
    connect(_services.research.get(), &ResearchStore::adsPatientDetailTmpChanged, this,
            &RecordPatientPane::rebuild);
    connect(_services.auth.get(), &framework::AuthStore::userTypeChanged, this,
            &RecordPatientPane::rebuild);
    connect(_services.projects.get(), &ProjectStore::selectedGroupChanged, this,
            &RecordPatientPane::rebuild);
    rebuild();
}

void RecordPatientPane::rebuild() {
    // The spinner or the placeholder of the last build goes; the list stays.
    for (int i = _body->count() - 1; i >= 0; --i) {
        QWidget* w = _body->itemAt(i)->widget();
        if (w == _rows) continue;
        delete _body->takeAt(i);
        if (w) w->deleteLater();
    }
    _keys.clear();
    _makers.clear();
    ++_revision;
    const auto& shown = _services.research->adsPatientDetailTmp();
    if (shown && !_services.research->isLoading()) {
        const models::AdsPatientDetail detail = *shown;
        addRow(QStringLiteral("header"), [this, detail] { return header(detail); });
        if (!detail.admissions.isEmpty()) {
            for (int i = 0; i < detail.admissions.size(); ++i)
                addAdmissionRows(i, detail.admissions[i]);
            addRow(QStringLiteral("admissionsEnd"), [] { return detailDivider(); });
        }
        if (!detail.discharges.isEmpty()) {
            addRow(QStringLiteral("discharges"), [n = detail.discharges.size()] {
                return heading(QStringLiteral("出院 (%1份)").arg(n));
            });
            for (int k = 0; k < detail.discharges.size(); ++k) {
                addRow(QStringLiteral("discharge:%1").arg(k), [discharge = detail.discharges[k]] {
                    return detailColumn(
                        {new QLabel(QStringLiteral("# ") + QString::number(discharge.id)),
                         recordText(discharge.formatText())});
                });
            }
            addRow(QStringLiteral("dischargesEnd"), [] { return detailDivider(); });
        }
    }
    QList<framework::KeyedCards::Entry> entries;
    entries.reserve(_keys.size());
    for (qsizetype i = 0; i < _keys.size(); ++i) entries.append({_keys[i], _revision, 0, i});
    _cards->setEntries(std::move(entries));
    if (_services.research->isLoading()) {
        _rows->hide();
        _body->addWidget(new framework::CircularSpinner, 1, Qt::AlignCenter);
    } else if (!shown) {
        _rows->hide();
        _body->addWidget(new framework::Empty(QStringLiteral("尚未选中")));
    } else {
        _rows->show();
    }
}

void RecordPatientPane::addRow(const QString& key, std::function<QWidget*()> make) {
    _keys.append(key);
    _makers.append(std::move(make));
}

QWidget* RecordPatientPane::header(const models::AdsPatientDetail& detail) {
    const models::AdsPatientInfo& info = detail.info;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(9, 9, 9, 0);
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
    connect(_codeButton, &QPushButton::clicked, this, &RecordPatientPane::editOrSaveCode);
    code->addWidget(_codeButton);
    _cancelCode = nullptr;
    if (_editingCode) {
        _cancelCode = new QPushButton(QStringLiteral("取消"));
        _cancelCode->setFlat(true);
        connect(_cancelCode, &QPushButton::clicked, this, &RecordPatientPane::cancelCode);
        code->addWidget(_cancelCode);
    }
    column->addLayout(code);
    _stars = new framework::StarRating(int(info.stars.value_or(0)), false);
    connect(_stars, &framework::StarRating::chosen, this, &RecordPatientPane::rate);
    column->addWidget(_stars, 0, Qt::AlignLeft);
    column->addWidget(detailDivider());
    return box;
}

void RecordPatientPane::addAdmissionRows(int index, const models::OdsPatientAdmission& admission) {
    const bool hasDiagnoses = admission.diagnoses && !admission.diagnoses->isEmpty();
    const bool hasTasks = admission.taskBoards && !admission.taskBoards->isEmpty();
    // The space after the block goes below its last row.
    QString last = QStringLiteral("admission:%1").arg(index);
    if (hasDiagnoses) {
        for (qsizetype j = admission.diagnoses->size() - 1; j >= 0; --j) {
            if (admission.diagnosesExpanded || showsCollapsed((*admission.diagnoses)[j])) {
                last = QStringLiteral("diagnosis:%1:%2").arg(index).arg(j);
                break;
            }
        }
    }
    if (hasTasks) {
        last = QStringLiteral("task:%1:%2").arg(index).arg(admission.taskBoards->size() - 1);
    }
    const auto blockRow = [this, last](const QString& key, std::function<QWidget*()> make) {
        const int bottom = key == last ? 10 : 0;
        addRow(key,
               [make = std::move(make), bottom] { return new AdmissionBlockRow(make(), bottom); });
    };
    const qint64 id = admission.id;
    const bool canCopy = _services.auth->isAdminOrSuper();
    blockRow(QStringLiteral("admission:%1").arg(index), [this, index, admission, id, canCopy,
                                                         hasDiagnoses] {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 9, 0);
        auto* title = new QHBoxLayout;
        title->addWidget(heading(QStringLiteral("入院（%1）").arg(id)));
        title->addStretch();
        auto* compare = new QPushButton(QStringLiteral("对比"));
        compare->setFlat(true);
        connect(compare, &QPushButton::clicked, this, [this, id] {
            framework::bindTo(
                this, Global::push(QStringLiteral("/records/compare/%1/12").arg(id)),
                [](const QVariant&) {}, QStringLiteral("Opening the comparison"));
        });
        title->addWidget(compare);
        if (canCopy) {
            auto* copy = new QPushButton(QStringLiteral("复制"));
            copy->setObjectName(QStringLiteral("copyRecord"));
            copy->setFlat(true);
            connect(copy, &QPushButton::clicked, this, [text = admission.formatText()] {
                QGuiApplication::clipboard()->setText(text);
                framework::Application::toast(QStringLiteral("复制成功"));
            });
            title->addWidget(copy);
        }
        column->addLayout(title);
        column->addWidget(recordText(admission.formatText()));
        if (hasDiagnoses) {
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
                        d.admissions[index].diagnosesExpanded =
                            !d.admissions[index].diagnosesExpanded;
                    }
                });
            });
            row->addWidget(toggle);
            column->addLayout(row);
            column->addWidget(detailDivider());
        }
        return box;
    });

    // The task groups may arrive after the detail was built: a card asks when it is clicked.
    const auto groupId = [projects = _services.projects] { return projects->taskGroupId(); };
    // Called after a card's request, which may outlive the card and this page.
    const auto reloadThis = [page = QPointer<RecordPatientPane>(this), empi = admission.empi, id] {
        if (page) page->reload(empi, id);
    };
    if (hasDiagnoses) {
        for (qsizetype j = 0; j < admission.diagnoses->size(); ++j) {
            const models::OdsPatientDiagnosis& diagnosis = (*admission.diagnoses)[j];
            if (!admission.diagnosesExpanded && !showsCollapsed(diagnosis)) continue;
            blockRow(QStringLiteral("diagnosis:%1:%2").arg(index).arg(j),
                     [this, admission, diagnosis, groupId, reloadThis] {
                         auto* card = new AdmissionDiagnosisCard(admission, diagnosis, groupId,
                                                                 _services.taskBoards, reloadThis);
                         card->setContentsMargins(0, 0, 9, 5);
                         return card;
                     });
        }
    }
    if (hasTasks) {
        blockRow(QStringLiteral("tasks:%1").arg(index), [n = admission.taskBoards->size()] {
            return detailColumn({heading(QStringLiteral("任务 (%1项)").arg(n)), detailDivider()});
        });
        for (qsizetype j = 0; j < admission.taskBoards->size(); ++j) {
            blockRow(QStringLiteral("task:%1:%2").arg(index).arg(j),
                     [this, task = (*admission.taskBoards)[j], reloadThis] {
                         auto* card = new AdmissionTaskCard(task, _services.taskBoards, reloadThis);
                         card->setContentsMargins(0, 0, 9, 0);
                         return card;
                     });
        }
    }
}

void RecordPatientPane::changeShown(const std::function<void(models::AdsPatientDetail&)>& change) {
    auto shown = _services.research->adsPatientDetailTmp();
    if (!shown) return;
    change(*shown);
    _services.research->setAdsPatientDetailTmp(std::move(shown));
}

void RecordPatientPane::reload(const QString& empi, qint64 admissionId) {
    framework::bindTo(
        this, _services.api->patientDetail(empi, admissionId),
        [this](const models::AdsPatientDetail& detail) {
            _services.research->setAdsPatientDetailTmp(detail);
        },
        QStringLiteral("Reloading the shown patient"));
}

void RecordPatientPane::editOrSaveCode() {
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

void RecordPatientPane::cancelCode() {
    _editingCode = false;
    rebuild();
}

void RecordPatientPane::rate(int value) {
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
