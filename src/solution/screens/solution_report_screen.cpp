#include "solution/screens/solution_report_screen.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/page_app_bar.h"
#include "solution/data/solution_repository.h"
#include "solution/host/solution_host.h"
#include "solution/screens/solution_back_button.h"
#include "solution/screens/solution_report_detail.h"
#include "solution/screens/solution_selection.h"
#include "solution/solution_logging.h"
#include "solution/ui/solution_card_focus.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_formats.h"
#include "solution/ui/solution_labels.h"
#include "solution/ui/solution_load_state_view.h"
#include "solution/ui/solution_settled.h"

namespace solution {

namespace {

constexpr int kReportListWidth = 380;
constexpr int kReportListHeight = 300;

QString reportCardTitle(const SolutionReport& r) {
    if (const QString name = r.memberName.trimmed(); !name.isEmpty()) return name;
    if (const QString code = r.memberCode.trimmed(); !code.isEmpty())
        return QStringLiteral("被试 ") + code;
    if (!r.memberId) return labels::timepoint(r.timepoint) + QStringLiteral(" 报告");
    return QStringLiteral("成员 #") + QString::number(*r.memberId);
}

// One report of the list: a single focusable click target, bordered blue when selected.
class ReportCard : public SolutionTapCard {
public:
    ReportCard(const SolutionReport& report, bool selected, std::function<void()> onTap,
               QWidget* parent)
        : SolutionTapCard(selected, std::move(onTap), parent), _reportId(report.reportId) {
        const SolutionPalette& palette = SolutionPaletteScope::of(parent);
        const auto& tokens = framework::AppTheme::tokens();
        const ReportStatusLook look = reportStatusLook(palette, report.status);
        setObjectName(QStringLiteral("solution-report-card-") + report.reportId);
        setAccessibleName(reportCardTitle(report));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        auto* icon = new QLabel(this);
        icon->setFixedSize(36, 36);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(framework::kitIconPixmap(QStringLiteral("description"), look.color, 20));
        icon->setAutoFillBackground(true);
        QPalette tinted = icon->palette();
        tinted.setColor(QPalette::Window, solutionTint(look.color, 0.12));
        icon->setPalette(tinted);
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        auto* titleRow = new QHBoxLayout;
        titleRow->addWidget(solutionText(reportCardTitle(report), this, 14, 600), 1);
        titleRow->addWidget(new StatusPill(look.label, look.color, false, this), 0, Qt::AlignTop);
        column->addLayout(titleRow);
        auto* line = new framework::ElidedLabel(
            reportSolutionLabel(report) + QStringLiteral(" · ") +
                labels::timepoint(report.timepoint) + QStringLiteral(" · ") +
                formats::dateTime(report.generatedAt),
            1, this);
        line->setTextFormat(Qt::PlainText);
        QFont small = line->font();
        small.setPixelSize(12);
        line->setFont(small);
        QPalette dimmed = line->palette();
        dimmed.setColor(QPalette::WindowText, tokens.scheme.onSurfaceVariant);
        line->setPalette(dimmed);
        column->addWidget(line);
        row->addLayout(column, 1);
    }
    const QString& reportId() const { return _reportId; }

private:
    QString _reportId;
};

}  // namespace

ReportWorkbench::ReportWorkbench(std::shared_ptr<SolutionRepository> repository,
                                 ReportQuery baseQuery, QObject* parent)
    : QObject(parent),
      _repository(std::move(repository)),
      _baseQuery(std::move(baseQuery)),
      _statusFilter(_baseQuery.status),
      _searchDebounce(new QTimer(this)) {
    _searchDebounce->setSingleShot(true);
    _searchDebounce->setInterval(kSearchPauseMs);
    connect(_searchDebounce, &QTimer::timeout, this, [this] { load(); });
}

ReportWorkbench::~ReportWorkbench() {
    _generation.invalidate();
    _searchDebounce->stop();
}

ReportQuery ReportWorkbench::buildQuery() const {
    ReportQuery query;
    query.projectId = _baseQuery.projectId;
    query.groupId = _baseQuery.groupId;
    query.snapshotId = _baseQuery.snapshotId;
    query.sessionId = _baseQuery.sessionId;
    query.status = _statusFilter;
    query.keyword = _search;
    query.current = _page;
    query.size = kPageSize;
    return query;
}

void ReportWorkbench::load() {
    const framework::LatestOnly::Ticket ticket = _generation.ticket();
    _loading = true;
    Q_EMIT changed();
    framework::bindTo(
        this, settled(_repository->listReports(buildQuery())),
        [this, ticket](Settled<SolutionPage<SolutionReport>> result) {
            if (!_generation.isCurrent(ticket)) return;
            if (!result.value) {
                qCWarning(lcSolution) << "report load failed:" << result.failure;
                _error = QStringLiteral("加载失败");
                _loading = false;
                Q_EMIT changed();
                return;
            }
            _items = std::move(result.value->records);
            ++_itemsVersion;
            _total = result.value->pageInfo.total;
            _error.reset();
            // A page past a shrunken result steps back to the last page instead of reading as
            // an empty list.
            if (_items.isEmpty() && _total > 0 && _page > pageCount()) {
                _page = pageCount();
                load();
                return;
            }
            _selected = reselected(_items, _selected, &SolutionReport::reportId);
            _loading = false;
            Q_EMIT changed();
        },
        QStringLiteral("solution reports load"));
}

void ReportWorkbench::select(const SolutionReport& report) {
    _selected = report;
    Q_EMIT changed();
}

void ReportWorkbench::setStatusFilter(const std::optional<ReportStatus>& status) {
    _statusFilter = status;
    _page = 1;
    Q_EMIT changed();
}

void ReportWorkbench::setSearch(const QString& text) {
    _search = text;
    _page = 1;
    _searchDebounce->start();
    Q_EMIT changed();
}

bool ReportWorkbench::searchPending() const { return _searchDebounce->isActive(); }

void ReportWorkbench::nextPage() {
    if (_page >= pageCount()) return;
    ++_page;
    load();
}

void ReportWorkbench::previousPage() {
    if (_page <= 1) return;
    --_page;
    load();
}

void ReportWorkbench::replaceBaseQuery(ReportQuery query) {
    _baseQuery = std::move(query);
    _page = 1;
}

int ReportWorkbench::pageCount() const {
    if (_total <= 0) return 1;
    return int((_total + kPageSize - 1) / kPageSize);
}

bool ReportWorkbench::hasActiveFilters() const {
    return !_search.trimmed().isEmpty() || _statusFilter.has_value();
}

SolutionReportScreen::SolutionReportScreen(std::shared_ptr<const SolutionHost> host,
                                           ReportQuery query, QWidget* parent)
    : SolutionPaletteScope(host->theme.palette, parent),
      _host(std::move(host)),
      _query(query),
      _workbench(new ReportWorkbench(_host->repository, std::move(query), this)) {
    connect(_workbench, &ReportWorkbench::changed, this, [this] { redraw(); });

    _search = solutionSearchField(QStringLiteral("solution-report-search"),
                                  QStringLiteral("搜索成员 / 报告编号"), this);
    _search->setAccessibleName(QStringLiteral("搜索成员 / 报告编号"));
    _search->setFixedWidth(220);
    connect(_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { _workbench->setSearch(text); });

    _statusBox = new QComboBox(this);
    _statusBox->setObjectName(QStringLiteral("solution-report-status"));
    _statusBox->setPlaceholderText(QStringLiteral("状态"));
    _statusBox->setAccessibleName(QStringLiteral("状态"));
    _statusBox->setMinimumWidth(120);
    _statusBox->addItem(QStringLiteral("全部状态"));
    for (ReportStatus status :
         {ReportStatus::pendingQuality, ReportStatus::draft, ReportStatus::interpretable,
          ReportStatus::caution, ReportStatus::retestRecommended, ReportStatus::uninterpretable,
          ReportStatus::reviewed}) {
        _statusBox->addItem(reportStatusLook(palette(), status).label, int(status));
    }
    connect(_statusBox, &QComboBox::activated, this, [this](int index) {
        const QVariant value = _statusBox->itemData(index);
        _workbench->setStatusFilter(value.isValid() ? std::optional(ReportStatus(value.toInt()))
                                                    : std::nullopt);
        _workbench->load();
    });

    QToolButton* refresh = solutionRefreshButton(QStringLiteral("solution-report-refresh"), this);
    connect(refresh, &QToolButton::clicked, this, [this] { _workbench->load(); });

    _reviewComment = new QPlainTextEdit(this);
    _reviewComment->setObjectName(QStringLiteral("solution-report-comment"));
    _reviewComment->setAccessibleName(QStringLiteral("审核意见"));
    _reviewComment->setTabChangesFocus(true);
    // Three lines inside the outline and padding the panel gives it.
    _reviewComment->setFixedHeight(_reviewComment->fontMetrics().lineSpacing() * 3 + 24);
    _reviewComment->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar =
        new framework::PageAppBar(QStringLiteral("方案报告"), {_search, _statusBox, refresh}, this);
    showSolutionBackWhenAbove(bar, this, _host->navigation, QStringLiteral("solution-report-back"));
    column->addWidget(bar);
    _content = new SolutionLoadStateView(this);
    column->addWidget(_content, 1);
    redraw();
}

void SolutionReportScreen::showEvent(QShowEvent* event) {
    SolutionPaletteScope::showEvent(event);
    if (std::exchange(_started, true)) return;
    // After the first frame, which shows the empty state.
    QTimer::singleShot(0, _workbench, [this] { _workbench->load(); });
}

void SolutionReportScreen::setQuery(ReportQuery query) {
    const bool rescoped = query.projectId != _query.projectId || query.groupId != _query.groupId;
    _query = query;
    if (!rescoped) return;
    _workbench->replaceBaseQuery(std::move(query));
    _workbench->load();
}

SolutionReportScreen::Built SolutionReportScreen::builtNow() const {
    const ReportWorkbench& w = *_workbench;
    return {w.itemsVersion(), w.loading(), w.error().has_value(), w.page()};
}

void SolutionReportScreen::redraw() {
    const ReportWorkbench& w = *_workbench;
    const auto status = w.statusFilter();
    _statusBox->setCurrentIndex(status ? _statusBox->findData(int(*status)) : -1);
    // Kept out of the content that is about to be replaced.
    _reviewComment->hide();
    _reviewComment->setParent(this);
    if (w.items().isEmpty()) {
        _list = nullptr;
        _masterDetail = nullptr;
        _built.reset();
    }
    if (w.loading() && w.items().isEmpty()) {
        _content->showProgress();
    } else if (w.error() && w.items().isEmpty()) {
        _content->showError(QStringLiteral("方案报告加载失败"), [this] { _workbench->load(); });
    } else if (w.items().isEmpty()) {
        if (w.hasActiveFilters()) {
            _content->showEmpty(QStringLiteral("没有符合筛选条件的报告"),
                                QStringLiteral("filter_off"));
        } else {
            _content->showEmpty(QStringLiteral("当前项目组暂无方案报告"), QStringLiteral("inbox"));
        }
    } else if (_built == builtNow()) {
        // Only the selection moved: the list stays, the detail is built anew.
        const QString id = w.selected() ? w.selected()->reportId : QString();
        for (QWidget* child : _list->widget()->findChildren<QWidget*>()) {
            if (auto* card = dynamic_cast<ReportCard*>(child))
                card->setSelected(w.selected() && card->reportId() == id);
        }
        static_cast<SolutionMasterDetail*>(_masterDetail)
            ->replaceDetail(buildDetail(_masterDetail));
    } else {
        const int scrolled = _list ? _list->verticalScrollBar()->value() : 0;
        const bool cardFocused = cardHasFocus<ReportCard>(*this);
        _content->showContent(buildContent());
        _built = builtNow();
        _list->verticalScrollBar()->setValue(scrolled);
        if (cardFocused) focusSelectedCard<ReportCard>(*_list);
    }
}

QWidget* SolutionReportScreen::buildDetail(QWidget* parent) {
    const ReportWorkbench& w = *_workbench;
    return w.selected() ? solutionReportDetail(*w.selected(), _reviewComment, parent)
                        : new QWidget(parent);
}

QWidget* SolutionReportScreen::buildContent() {
    const ReportWorkbench& w = *_workbench;
    // Parented at once, so the controls below find the screen's palette.
    auto* body = new QWidget(_content);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 0, 24, 12);
    column->setSpacing(12);
    if (w.loading()) column->addWidget(new InlineLoading(body));
    if (w.error()) {
        column->addWidget(new StaleBanner(
            QStringLiteral("刷新失败，以下仍显示上一次结果"), [this] { _workbench->load(); },
            body));
    }
    _masterDetail = new SolutionMasterDetail(buildList(body), buildDetail(body), kReportListWidth,
                                             kReportListHeight, body);
    column->addWidget(_masterDetail, 1);
    if (w.pageCount() > 1) {
        SolutionAction previous;
        if (w.page() > 1) previous = [this] { _workbench->previousPage(); };
        SolutionAction next;
        if (w.page() < w.pageCount()) next = [this] { _workbench->nextPage(); };
        column->addWidget(new SolutionPaginationBar(w.page(), w.pageCount(),
                                                    ReportWorkbench::kPageSize, std::move(previous),
                                                    std::move(next), body));
    }
    return body;
}

QWidget* SolutionReportScreen::buildList(QWidget* parent) {
    const ReportWorkbench& w = *_workbench;
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(new SectionTitle(QStringLiteral("报告列表"), box), 1);
    auto* count = solutionText(QStringLiteral("共 %1 份").arg(w.total()), box, 12, 400,
                               framework::AppTheme::tokens().scheme.onSurfaceVariant);
    count->setObjectName(QStringLiteral("solution-report-total"));
    count->setWordWrap(false);
    header->addWidget(count);
    column->addLayout(header);
    _list = solutionVerticalScroll(QStringLiteral("solution-report-list"), box);
    auto* cards = new QWidget(_list);
    auto* cardColumn = new QVBoxLayout(cards);
    cardColumn->setContentsMargins(0, 0, 4, 0);
    cardColumn->setSpacing(8);
    const QString selectedId = w.selected() ? w.selected()->reportId : QString();
    for (const SolutionReport& report : w.items()) {
        const bool selected = w.selected() && report.reportId == selectedId;
        cardColumn->addWidget(new ReportCard(
            report, selected,
            [this, report] {
                _reviewComment->clear();
                _workbench->select(report);
            },
            cards));
    }
    cardColumn->addStretch(1);
    _list->setWidget(cards);
    column->addWidget(_list, 1);
    return box;
}

}  // namespace solution
