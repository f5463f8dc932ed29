#include "client/features/subject/detail/subject_detail_panels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <variant>

#include "client/data/stores/project_store.h"
#include "models/report/stat_recognize_simple.h"
#include "widgets/card/result_cards.h"
#include "widgets/snapshot/research_snapshot.h"

namespace client {

namespace {

// A panel's header: the bold title and a cross that hides the panel.
QWidget* panelHeader(QWidget* panel, QLabel* title) {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(10, 6, 6, 6);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    row->addWidget(title, 1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("close"));
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    QObject::connect(close, &QToolButton::clicked, panel, &QWidget::hide);
    row->addWidget(close);
    return header;
}

void floatingLook(QWidget* panel) {
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral(
        "client--SubjectDayRecordsPanel, client--SubjectPhonePanel { background: white; "
        "border: 1px solid rgba(0, 0, 0, 31); border-radius: 10px; }"));
}

}  // namespace

SubjectDayRecordsPanel::SubjectDayRecordsPanel(QWidget* parent)
    : QWidget(parent), _title(new QLabel) {
    floatingLook(this);
    setFixedWidth(350);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->addWidget(panelHeader(this, _title));
    auto* body = new QWidget;
    _cards = new QVBoxLayout(body);
    _cards->setContentsMargins(6, 0, 6, 0);
    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(body);
    scroller->setFixedHeight(500);
    column->addWidget(scroller);
    hide();
}

void SubjectDayRecordsPanel::showDay(const models::UserDetailMerge& records, const QString& title) {
    _title->setText(title);
    while (QLayoutItem* item = _cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& entry : records.list()) {
        if (const auto* quiz = dynamic_cast<const models::UserQuiz*>(entry.get())) {
            _cards->addWidget(new widgets::QuizSettleCard(*quiz, 290, 0));
        } else if (const auto* summary = dynamic_cast<const models::UserSummary*>(entry.get())) {
            _cards->addWidget(new widgets::SummaryCard(*summary));
        } else if (const auto* stat =
                       dynamic_cast<const models::StatRecognizeSimple*>(entry.get())) {
            _cards->addWidget(new widgets::StatRecognizeCard(*stat));
        }
    }
    _cards->addStretch(1);
    show();
    raise();
}

QString SubjectDayRecordsPanel::title() const { return _title->text(); }

int SubjectDayRecordsPanel::cardCount() const {
    int cards = 0;
    for (int i = 0; i < _cards->count(); ++i) cards += _cards->itemAt(i)->widget() != nullptr;
    return cards;
}

SubjectPhonePanel::SubjectPhonePanel(qint64 userId, qint64 groupId,
                                     std::shared_ptr<ProjectStore> projects,
                                     widgets::ResearchSnapshot::Services snapshot, QWidget* parent)
    : QWidget(parent),
      _userId(userId),
      _groupId(groupId),
      _projects(std::move(projects)),
      _snapshotServices(std::move(snapshot)) {
    floatingLook(this);
    setFixedWidth(400);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->addWidget(panelHeader(this, new QLabel(QStringLiteral("用户手机端"))));
    hide();
}

void SubjectPhonePanel::toggle() {
    if (isVisible()) {
        hide();
        return;
    }
    if (!_snapshot) {
        const auto& project = _projects->selectedProject();
        _snapshot = new widgets::ResearchSnapshot(_snapshotServices, _userId, _groupId,
                                                  project ? project->name : QString());
        layout()->addWidget(_snapshot);
    }
    show();
    raise();
}

}  // namespace client
