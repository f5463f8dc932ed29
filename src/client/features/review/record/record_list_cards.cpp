#include "client/features/review/record/record_list_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/data/stores/research_store.h"
#include "client/features/review/record/null_text.h"
#include "framework/platform/star_rating.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/containers.h"

namespace client {

namespace {

QLabel* line(const QString& text, const QString& style = QStringLiteral("color: grey;")) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style + QStringLiteral(" font-size: 14px;"));
    return label;
}

QLabel* title(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    return label;
}

bool shows(const ResearchStore& research, const QString& empi) {
    const auto& shown = research.adsPatientDetailTmp();
    return shown && shown->info.empi == empi;
}

// The card frame around `body`; replaces the widget's previous card.
void setCard(QWidget* owner, QWidget* body, bool selected) {
    auto* layout = owner->layout();
    if (!layout) {
        layout = new QVBoxLayout(owner);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    layout->addWidget(new framework::CommonContainer(body, -1, {.selected = selected}));
}

QWidget* ageColumn(const QString& age, QPushButton* open) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(line(age));
    column->addSpacing(5);
    column->addWidget(open, 0, Qt::AlignCenter);
    return box;
}

}  // namespace

PatientInfoView::PatientInfoView(models::AdsPatientInfo info,
                                 std::shared_ptr<ResearchStore> research,
                                 std::function<void(const QString&)> onOpen, QWidget* parent)
    : QWidget(parent),
      _info(std::move(info)),
      _research(std::move(research)),
      _open(nullptr),
      _onOpen(std::move(onOpen)) {
    connect(_research.get(), &ResearchStore::adsPatientDetailTmpChanged, this,
            &PatientInfoView::rebuild);
    rebuild();
}

bool PatientInfoView::isSelected() const { return shows(*_research, _info.empi); }

void PatientInfoView::rebuild() {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    head->addWidget(title(_info.empi));
    auto* stars = new framework::StarRating(int(_info.stars.value_or(0)));
    stars->setLabelShown(false);
    head->addWidget(stars);
    head->addStretch();
    left->addLayout(head);
    left->addSpacing(5);
    left->addWidget(
        line(_info.diagnosisCode.value_or(QString()) + u' ' + _info.diagnosis.value_or(QString())));
    left->addWidget(
        line(_info.dept.value_or(QString()) + QStringLiteral("     ") + _info.earliestTimeStr()));
    row->addLayout(left, 1);
    _open = new QPushButton(QStringLiteral("查看"));
    connect(_open, &QPushButton::clicked, this, [this] {
        if (_onOpen) _onOpen(_info.empi);
    });
    row->addWidget(
        ageColumn(nullText(_info.age) + QStringLiteral("岁 ") + nullText(_info.gender), _open));
    setCard(this, body, isSelected());
}

AdmissionTaskView::AdmissionTaskView(models::OdsPatientAdmission admission,
                                     std::shared_ptr<ResearchStore> research,
                                     std::function<void(qint64, const QString&)> onOpen,
                                     QWidget* parent)
    : QWidget(parent),
      _admission(std::move(admission)),
      _research(std::move(research)),
      _open(nullptr),
      _onOpen(std::move(onOpen)) {
    connect(_research.get(), &ResearchStore::adsPatientDetailTmpChanged, this,
            &AdmissionTaskView::rebuild);
    rebuild();
}

bool AdmissionTaskView::isSelected() const { return shows(*_research, _admission.empi); }

void AdmissionTaskView::rebuild() {
    const auto& a = _admission;
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    head->addWidget(title(QString::number(a.id) + u'.' + a.empi));
    head->addSpacing(10);
    const auto mark = [](const QString& text, bool on) {
        return line(text, on ? QStringLiteral("color: green;") : QStringLiteral("color: grey;"));
    };
    head->addWidget(mark(QStringLiteral("+1"), a.scoringTask.value_or(false)));
    head->addSpacing(5);
    head->addWidget(mark(QStringLiteral("💬"), a.dialogTask.value_or(false)));
    head->addStretch();
    left->addLayout(head);
    left->addSpacing(5);
    left->addWidget(line(a.diagnosis.value_or(QStringLiteral("无"))));
    left->addWidget(line(a.chiefComplaint.value_or(QStringLiteral("无"))));
    left->addWidget(line(a.dept.value_or(QString()) + u' ' + a.recordTimeStr()));
    row->addLayout(left, 1);
    _open = new QPushButton(QStringLiteral("查看"));
    connect(_open, &QPushButton::clicked, this, [this] {
        if (_onOpen) _onOpen(_admission.id, _admission.empi);
    });
    row->addWidget(
        ageColumn(QString::number(a.age) + QStringLiteral("岁 ") + nullText(a.gender), _open));
    setCard(this, body, isSelected());
}

}  // namespace client
