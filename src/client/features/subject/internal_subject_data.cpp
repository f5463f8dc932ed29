// The assessment data tab of the internal subject page: the subject's results, summaries and
// reports by day, and the questionnaire detail dialog.
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/data/project_api.h"
#include "client/features/common/global.h"
#include "client/features/subject/internal_subject.h"
#include "client/features/subject/subject_entries.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/screen_furniture.h"
#include "models/dataflow/flow_type_map.h"
#include "widgets/card/result_cards.h"
#include "widgets/common/quiz_details_widget.h"

namespace client {

namespace {

// A questionnaire result's card whose tap opens its data entry.
class TappableCard : public QFrame {
public:
    TappableCard(QWidget* card, std::function<void()> onTap) : _onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("quizResult"));
        setCursor(Qt::PointingHandCursor);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(card);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QFrame::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            _onTap) {
            _onTap();
        }
    }

private:
    std::function<void()> _onTap;
};

QFrame* dataDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 30);"));
    return line;
}

}  // namespace

void InternalSubject::refreshSubjectData() {
    if (!_state.group) return;
    framework::bindTo(
        this,
        _services.projectApi->querySubjectDataDetail(_state.userId, _state.subjectId,
                                                     _state.groupId),
        [this](SubjectDataDetails details) {
            details.resetList();
            _state.dataDetails = std::move(details);
            buildDataNavList();
        },
        QStringLiteral("Subject data details"));
}

DataEntryRoute InternalSubject::resultRoute(qint64 flowType, qint64 jsonId, qint64 nodeId,
                                            qint64 revertId) const {
    return {.tableType = models::tableTypeOfFlowType(flowType),
            .jsonId = jsonId,
            .targetId = _state.userId,
            .parentId = _state.group ? _state.group->researchNavId : -1,
            .groupId = _state.group ? _state.group->id : _state.groupId,
            .nodeId = nodeId,
            .revertId = revertId,
            .twinId = _state.subjectId};
}

void InternalSubject::openReport(const models::UserReport& report) {
    // Reports replace the location; going back leaves the subject's page.
    const qint64 type = report.type.value_or(0);
    if (type == 102) {
        Global::go(QStringLiteral("/subject/detail/psyReportReview"), QVariant::fromValue(report));
    }
    if (type == 101 || type == 103) {
        Global::go(QStringLiteral("/subject/detail/htp/view/%1").arg(report.id));
    }
}

void InternalSubject::buildDataNavList() {
    const auto& details = _state.dataDetails;
    QList<framework::KeyedCards::Entry> entries;
    ++_dataRevision;
    if (!details || details->navList.isEmpty()) {
        entries.append({QStringLiteral("empty"), _dataRevision, 0, -1});
    } else {
        for (qsizetype i = 0; i < details->navList.size(); ++i)
            entries.append({QStringLiteral("day:%1").arg(i), _dataRevision, 0, i});
    }
    _dataDays->setEntries(std::move(entries));
}

QWidget* InternalSubject::dataDayRow(qsizetype index) {
    if (index < 0) return new framework::Empty(QStringLiteral("暂无数据"));
    const SubjectDataDetailNavList& day = _state.dataDetails->navList[index];
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(9, 20, 9, 0);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(content);
    icon->setPixmap(
        framework::kitIcon(QStringLiteral("science"), QColor(0xFF9E9E9E), 18).pixmap(18, 18));
    head->addWidget(icon);
    head->addSpacing(5);
    head->addWidget(new QLabel(day.text, content));
    head->addStretch(1);
    column->addLayout(head);
    column->addWidget(dataDivider(content));
    if (day.list.isEmpty()) return content;
    auto* wrap = new QWidget(content);
    auto* flow = new framework::FlowLayout(10, 10, wrap);
    for (const SubjectDataRecord& record : day.list) {
        if (const auto* quiz = std::get_if<models::UserQuiz>(&record)) {
            const models::UserQuiz q = *quiz;
            auto* card =
                new widgets::QuizSettleCard(q, 300, 0, [this, q] { showQuizDetailDialog(q); });
            flow->addWidget(new TappableCard(card, [this, q] {
                _entries->pushDataEntry(resultRoute(q.flowType, q.jsonId, q.nodeId, q.id));
            }));
        } else if (const auto* summary = std::get_if<models::UserSummary>(&record)) {
            const models::UserSummary s = *summary;
            flow->addWidget(new widgets::SummaryCard(s, [this, s](qint64 nodeId) {
                DataEntryRoute route = resultRoute(s.flowType, s.jsonId, s.nodeId, s.id);
                route.revertType = 1;
                route.revertNodeId = nodeId;
                _entries->pushDataEntry(route);
            }));
        } else if (const auto* report = std::get_if<models::UserReport>(&record)) {
            flow->addWidget(new widgets::UserReportCard(
                *report, 255, 0, [this](const models::UserReport& r) { openReport(r); }));
        }
    }
    column->addWidget(wrap);
    return content;
}

void InternalSubject::showQuizDetailDialog(const models::UserQuiz& quiz) {
    auto* content = new QWidget;
    content->setFixedSize(600, 700);
    auto* column = new QVBoxLayout(content);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(quiz.text, content);
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    head->addWidget(title, 1);
    auto* close = new QToolButton(content);
    close->setIcon(framework::kitIcon(QStringLiteral("close"), QColor(0xFF9E9E9E), 18));
    head->addWidget(close);
    column->addLayout(head);
    column->addWidget(dataDivider(content));
    column->addWidget(
        new widgets::QuizDetailsWidget(_services.userApi, quiz.id, quiz.jsonId, content), 1);
    column->addWidget(dataDivider(content));
    auto* edit = new QPushButton(framework::kitIcon(QStringLiteral("edit"), QColor(0xFF438AFF), 18),
                                 QStringLiteral("编辑问卷"), content);
    edit->setObjectName(QStringLiteral("editQuiz"));
    edit->setFixedHeight(44);
    column->addWidget(edit);
    auto* dialog = new framework::CommonAlertDialog(content, {}, nullptr, this);
    dialog->setObjectName(QStringLiteral("quizDetailDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(close, &QToolButton::clicked, dialog, [dialog] { dialog->pop(); });
    connect(edit, &QPushButton::clicked, dialog, [this, dialog, quiz] {
        dialog->pop();
        _entries->pushDataEntry(resultRoute(quiz.flowType, quiz.jsonId, quiz.nodeId, quiz.id));
    });
    dialog->open();
}

}  // namespace client
