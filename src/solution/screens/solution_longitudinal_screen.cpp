#include "solution/screens/solution_longitudinal_screen.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "framework/core/json/value_text.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/page_app_bar.h"
#include "solution/data/solution_repository.h"
#include "solution/host/solution_host.h"
#include "solution/screens/solution_back_button.h"
#include "solution/screens/solution_library_lookup.h"
#include "solution/solution_logging.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_formats.h"
#include "solution/ui/solution_labels.h"
#include "solution/ui/solution_load_state_view.h"
#include "solution/ui/solution_settled.h"
#include "widgets/charts/core/chart_view.h"

namespace solution {

namespace {

constexpr int kTimelineRowWidth = 540;
constexpr int kChartHeight = 150;
constexpr int kDotRoom = 5;  // a dot's radius and its edge
const QColor kChartIndigo(0xFF3F51B5u);
const QString kNone = QStringLiteral("—");

int timepointRank(AssessmentTimepoint point) {
    switch (point) {
        case AssessmentTimepoint::t0:
            return 0;
        case AssessmentTimepoint::t1:
            return 1;
        case AssessmentTimepoint::t2:
            return 2;
        case AssessmentTimepoint::t3:
            return 3;
        case AssessmentTimepoint::custom:
            return 4;
        case AssessmentTimepoint::unknown:
            break;
    }
    return -1;
}

std::optional<QString> nonBlank(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

QString orNone(const std::optional<QString>& text) { return nonBlank(text).value_or(kNone); }

QString dateOrNone(const std::optional<QDateTime>& time) {
    return time && time->isValid() ? formats::dateTime(time) : kNone;
}

QColor tinted(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

QLabel* grey(const QString& text, QWidget* parent) {
    return solutionText(text, parent, 12, 400,
                        framework::AppTheme::tokens().scheme.onSurfaceVariant);
}

QLabel* bold(const QString& text, QWidget* parent, int size = 14) {
    return solutionText(text, parent, size, 700);
}

QWidget* column(QWidget* parent, QVBoxLayout** layout, int spacing = 8) {
    auto* box = new QWidget(parent);
    *layout = new QVBoxLayout(box);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return box;
}

// The timeline's cards in one row from 540 px on, stacked below that.
class LongitudinalTimeline : public QWidget {
public:
    explicit LongitudinalTimeline(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("solution-longitudinal-timeline"));
        _layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
        _layout->setContentsMargins(0, 0, 0, 0);
        _layout->setSpacing(8);
    }
    void addCard(QWidget* card) { _layout->addWidget(card, 1); }
    bool inOneRow() const { return _layout->direction() == QBoxLayout::LeftToRight; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const auto direction = event->size().width() >= kTimelineRowWidth ? QBoxLayout::LeftToRight
                                                                          : QBoxLayout::TopToBottom;
        if (_layout->direction() != direction) _layout->setDirection(direction);
    }

private:
    QBoxLayout* _layout;
};

QWidget* timelineCard(AssessmentTimepoint timepoint, const LongitudinalPoint* point,
                      QWidget* parent) {
    const auto& tokens = framework::AppTheme::tokens();
    QWidget* card = solutionBox(QStringLiteral("solution-longitudinal-point-") + toWire(timepoint),
                                tokens.cardColor, tokens.scheme.outlineVariant, 12, parent);
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(12, 10, 12, 10);
    lines->setSpacing(4);
    lines->addWidget(bold(labels::timepoint(timepoint), card));
    if (!point) {
        lines->addWidget(grey(QStringLiteral("未执行"), card));
    } else {
        for (const QString& line :
             {QStringLiteral("版本 ") + point->solutionVersionId.value_or(kNone),
              QStringLiteral("设备 ") + orNone(point->deviceProfile),
              QStringLiteral("常模版本 ") + orNone(point->normVersion),
              QStringLiteral("执行时间 ") + dateOrNone(point->executedAt),
              QStringLiteral("质控 ") + longitudinalQualityText(point->qualityStatus),
              QStringLiteral("报告 ") + longitudinalReportText(point->reportStatus)}) {
            lines->addWidget(grey(line, card));
        }
    }
    lines->addStretch(1);
    return card;
}

QWidget* timeline(const LongitudinalAnalysis& analysis, const LongitudinalQuery& query,
                  QWidget* parent) {
    QList<AssessmentTimepoint> columns{AssessmentTimepoint::t0, AssessmentTimepoint::t1,
                                       AssessmentTimepoint::t2, AssessmentTimepoint::t3};
    const bool custom =
        query.timepoints.contains(AssessmentTimepoint::custom) ||
        std::any_of(analysis.points.cbegin(), analysis.points.cend(),
                    [](const auto& p) { return p.timepoint == AssessmentTimepoint::custom; });
    if (custom) columns.append(AssessmentTimepoint::custom);
    auto* row = new LongitudinalTimeline(parent);
    for (AssessmentTimepoint timepoint : columns) {
        const auto found =
            std::find_if(analysis.points.cbegin(), analysis.points.cend(),
                         [timepoint](const auto& p) { return p.timepoint == timepoint; });
        row->addCard(
            timelineCard(timepoint, found == analysis.points.cend() ? nullptr : &*found, row));
    }
    return row;
}

QWidget* comparabilityBanner(const LongitudinalAnalysis& analysis, const SolutionPalette& palette,
                             QWidget* parent) {
    QString line;
    QColor color = palette.warning;
    switch (analysis.comparability) {
        case LongitudinalComparability::pending:
            line = QStringLiteral("正在准备可比性判断，暂不生成变化结论");
            break;
        case LongitudinalComparability::comparable:
            line = QStringLiteral("可比较");
            color = palette.success;
            break;
        case LongitudinalComparability::notComparable:
            line = QStringLiteral("仅并列查看，不生成变化结论");
            break;
        case LongitudinalComparability::unknown:
            line = QStringLiteral("可比性未知，暂不生成变化结论");
            break;
    }
    QWidget* banner = solutionBox(QStringLiteral("solution-longitudinal-banner"),
                                  tinted(color, 0.1), tinted(color, 0.4), 12, parent);
    auto* lines = new QVBoxLayout(banner);
    lines->setContentsMargins(16, 12, 16, 12);
    lines->setSpacing(4);
    lines->addWidget(solutionText(line, banner, 14, 700, color));
    if (!analysis.comparabilityReasons.isEmpty()) {
        lines->addWidget(grey(QStringLiteral("服务端可比性说明"), banner));
        for (const QString& reason : analysis.comparabilityReasons)
            lines->addWidget(solutionText(QStringLiteral("• ") + reason, banner, 13));
    }
    return banner;
}

QWidget* valueRow(const TimepointValues& values, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("solution-longitudinal-values"));
    auto* flow = new framework::FlowLayout(16, 6, row);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& [timepoint, value] : values) {
        QLabel* entry = solutionText(
            labels::timepoint(timepoint) + QStringLiteral("：") + framework::json::realText(value),
            row, 13);
        entry->setWordWrap(false);
        flow->addWidget(entry);
    }
    return row;
}

QWidget* measurePanel(const LongitudinalMeasure& measure, bool comparable, QWidget* parent) {
    const auto& tokens = framework::AppTheme::tokens();
    QWidget* panel = solutionBox(QStringLiteral("solution-longitudinal-measure"), tokens.cardColor,
                                 tokens.scheme.outlineVariant, 12, parent);
    auto* lines = new QVBoxLayout(panel);
    lines->setContentsMargins(16, 12, 16, 12);
    lines->setSpacing(8);
    lines->addWidget(bold(measure.name, panel));
    const TimepointValues values = longitudinalOrderedValues(measure);
    if (comparable && !values.isEmpty()) {
        auto* chart = new widgets::LineChartView(longitudinalChartData(values), panel);
        chart->setObjectName(QStringLiteral("solution-longitudinal-chart"));
        chart->setFixedHeight(kChartHeight + 2 * kDotRoom);
        lines->addWidget(chart);
    }
    lines->addWidget(valueRow(values, panel));
    if (comparable && (measure.absoluteChange || measure.reliableChangeIndex)) {
        auto* figures = new QHBoxLayout;
        figures->setSpacing(16);
        if (measure.absoluteChange) {
            figures->addWidget(solutionText(
                QStringLiteral("绝对变化：") + framework::json::realText(*measure.absoluteChange),
                panel, 13));
        }
        if (measure.reliableChangeIndex) {
            figures->addWidget(
                solutionText(QStringLiteral("可靠变化指数：") +
                                 framework::json::realText(*measure.reliableChangeIndex),
                             panel, 13));
        }
        figures->addStretch(1);
        lines->addLayout(figures);
    }
    return panel;
}

QWidget* measuresSection(const LongitudinalAnalysis& analysis, QWidget* parent) {
    const bool comparable = analysis.comparability == LongitudinalComparability::comparable;
    QVBoxLayout* lines = nullptr;
    QWidget* body = column(parent, &lines);
    lines->addWidget(grey(comparable ? QStringLiteral("服务端指标趋势；统计提示，待专业审核")
                          : analysis.comparability == LongitudinalComparability::notComparable
                              ? QStringLiteral("仅展示服务端点值，不生成连续趋势或变化结论。")
                              : QStringLiteral("仅展示服务端点值，不显示连续趋势。"),
                          body));
    for (const LongitudinalMeasure& measure : analysis.measures)
        lines->addWidget(measurePanel(measure, comparable, body));
    return new SolutionSectionCard(
        comparable ? QStringLiteral("趋势分析") : QStringLiteral("并列指标"), body, parent);
}

QWidget* bulletCard(const QString& title, const QStringList& items, QWidget* parent) {
    QVBoxLayout* lines = nullptr;
    QWidget* body = column(parent, &lines, 6);
    for (const QString& item : items)
        lines->addWidget(solutionText(QStringLiteral("• ") + item, body, 13));
    return new SolutionSectionCard(title, body, parent);
}

QWidget* reviewSection(const LongitudinalAnalysis& analysis, QWidget* parent) {
    QVBoxLayout* lines = nullptr;
    QWidget* body = column(parent, &lines, 6);
    if (!analysis.reviewedBy && !analysis.reviewedAt && !nonBlank(analysis.reviewComment))
        lines->addWidget(solutionText(QStringLiteral("暂无纵向审核记录"), body, 13));
    lines->addWidget(grey(QStringLiteral("审核人：") +
                              (analysis.reviewedBy ? QString::number(*analysis.reviewedBy) : kNone),
                          body));
    lines->addWidget(grey(QStringLiteral("审核时间：") + dateOrNone(analysis.reviewedAt), body));
    lines->addWidget(grey(QStringLiteral("审核意见：") + orNone(analysis.reviewComment), body));
    return new SolutionSectionCard(QStringLiteral("纵向审核记录"), body, parent);
}

}  // namespace

namespace {

struct LongitudinalLoad {
    Settled<LongitudinalAnalysis> analysis;
    std::optional<QString> solutionName;
};

// The analysis, then the name of its solution from the library.
QCoro::Task<LongitudinalLoad> loadLongitudinal(std::shared_ptr<SolutionRepository> repository,
                                               LongitudinalQuery query) {
    LongitudinalLoad loaded;
    QCoro::Task<Settled<LongitudinalAnalysis>> analysis =
        settled(repository->getLongitudinal(query));
    loaded.analysis = co_await std::move(analysis);
    const std::optional<QString> id = nonBlank(query.solutionId);
    if (!loaded.analysis.value || !id) co_return loaded;
    QCoro::Task<std::optional<DigitalSolution>> lookup =
        findLibrarySolution(std::move(repository), *id);
    if (const std::optional<DigitalSolution> solution = co_await std::move(lookup))
        loaded.solutionName = solution->name;
    co_return loaded;
}

}  // namespace

LongitudinalWorkbench::LongitudinalWorkbench(std::shared_ptr<SolutionRepository> repository,
                                             LongitudinalQuery query, QObject* parent)
    : QObject(parent), _repository(std::move(repository)), _query(std::move(query)) {}

LongitudinalWorkbench::~LongitudinalWorkbench() { _generation.invalidate(); }

void LongitudinalWorkbench::load() {
    const framework::LatestOnly::Ticket ticket = _generation.ticket();
    _loading = true;
    Q_EMIT changed();
    framework::bindTo(
        this, loadLongitudinal(_repository, _query),
        [this, ticket](LongitudinalLoad result) {
            if (!_generation.isCurrent(ticket)) return;
            if (result.analysis.value) {
                _analysis = std::move(*result.analysis.value);
                _solutionName = std::move(result.solutionName);
                _error = false;
            } else {
                qCWarning(lcSolution) << "longitudinal load failed:" << result.analysis.failure;
                _error = true;
            }
            _loading = false;
            Q_EMIT changed();
        },
        QStringLiteral("solution longitudinal load"));
}

SolutionLongitudinalScreen::SolutionLongitudinalScreen(std::shared_ptr<const SolutionHost> host,
                                                       LongitudinalQuery query, QWidget* parent)
    : SolutionPaletteScope(host->theme.palette, parent),
      _host(std::move(host)),
      _workbench(new LongitudinalWorkbench(_host->repository, std::move(query), this)) {
    connect(_workbench, &LongitudinalWorkbench::changed, this, [this] { redraw(); });
    QToolButton* refresh =
        solutionRefreshButton(QStringLiteral("solution-longitudinal-refresh"), this);
    connect(refresh, &QToolButton::clicked, this, [this] { _workbench->load(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new framework::PageAppBar(QStringLiteral("个体纵向变化"), {refresh}, this);
    showSolutionBackWhenAbove(bar, this, _host->navigation,
                              QStringLiteral("solution-longitudinal-back"));
    layout->addWidget(bar);
    _content = new SolutionLoadStateView(this);
    layout->addWidget(_content, 1);
    redraw();
}

void SolutionLongitudinalScreen::showEvent(QShowEvent* event) {
    SolutionPaletteScope::showEvent(event);
    if (std::exchange(_started, true)) return;
    // After the first frame, which shows the empty state.
    QTimer::singleShot(0, _workbench, [this] { _workbench->load(); });
}

void SolutionLongitudinalScreen::setQuery(LongitudinalQuery query) {
    if (query.toJson() == _workbench->query().toJson()) return;
    _workbench->replaceQuery(std::move(query));
    _workbench->load();
}

void SolutionLongitudinalScreen::redraw() {
    const LongitudinalWorkbench& w = *_workbench;
    if (!w.analysis()) {
        if (w.loading()) {
            _content->showProgress();
        } else if (w.failed()) {
            _content->showError(QStringLiteral("纵向分析加载失败"), [this] { _workbench->load(); });
        } else {
            _content->showEmpty(QStringLiteral("暂无可用纵向数据"), QStringLiteral("timeline"));
        }
        return;
    }
    _content->showContent(buildBody(*w.analysis()));
}

QWidget* SolutionLongitudinalScreen::buildBody(const LongitudinalAnalysis& analysis) {
    const LongitudinalWorkbench& w = *_workbench;
    // Parented at once, so the controls below find the screen's palette.
    auto* page = new QWidget(_content);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 12, 24, 0);
    layout->setSpacing(10);

    layout->addWidget(bold(QStringLiteral("个体纵向变化"), page, 18));
    auto* facts = new QWidget(page);
    facts->setObjectName(QStringLiteral("solution-longitudinal-header"));
    auto* flow = new framework::FlowLayout(20, 4, facts);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    flow->setContentsMargins(0, 0, 0, 0);
    const auto project = _host->contextProvider->currentProject();
    const auto group = _host->contextProvider->currentGroup();
    for (const QString& line :
         {QStringLiteral("成员：") +
              (analysis.memberId ? QString::number(*analysis.memberId) : kNone),
          QStringLiteral("方案：") + w.solutionName().value_or(orNone(w.query().solutionId)),
          QStringLiteral("方案快照：") + analysis.snapshotId, QStringLiteral("维度：—"),
          QStringLiteral("项目：") + (project ? project->name : QStringLiteral("未选择项目")) +
              QStringLiteral(" · 项目组：") +
              (group ? group->name : QStringLiteral("未选择项目组")),
          QStringLiteral("生成时间：") + dateOrNone(analysis.generatedAt)}) {
        QLabel* fact = grey(line, facts);
        fact->setWordWrap(false);
        flow->addWidget(fact);
    }
    layout->addWidget(facts);
    if (w.loading()) layout->addWidget(new InlineLoading(page));
    if (w.failed()) {
        layout->addWidget(new StaleBanner(
            QStringLiteral("刷新失败，以下仍显示上一次结果"), [this] { _workbench->load(); },
            page));
    }

    QScrollArea* scroll = solutionVerticalScroll(QStringLiteral("solution-longitudinal"), page);
    auto* body = new QWidget(scroll);
    auto* sections = new QVBoxLayout(body);
    sections->setContentsMargins(0, 0, 8, 16);
    sections->setSpacing(16);
    sections->addWidget(comparabilityBanner(analysis, palette(), body));
    if (analysis.points.isEmpty() && analysis.measures.isEmpty()) {
        QVBoxLayout* lines = nullptr;
        QWidget* empty = column(body, &lines);
        QLabel* line = grey(QStringLiteral("暂无可用纵向数据"), empty);
        line->setAlignment(Qt::AlignCenter);
        lines->addWidget(line);
        sections->addWidget(new SolutionSectionCard(QStringLiteral("指标区"), empty, body));
    } else {
        sections->addWidget(new SolutionSectionCard(QStringLiteral("时间轴"),
                                                    timeline(analysis, w.query(), body), body));
        sections->addWidget(measuresSection(analysis, body));
        sections->addWidget(
            bulletCard(QStringLiteral("复评限制与建议"), longitudinalLimitations(analysis), body));
        sections->addWidget(reviewSection(analysis, body));
    }
    sections->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
    return page;
}

TimepointValues longitudinalOrderedValues(const LongitudinalMeasure& measure) {
    TimepointValues values;
    for (const auto& entry : measure.values) {
        if (entry.first != AssessmentTimepoint::unknown) values.append(entry);
    }
    std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) {
        return timepointRank(a.first) < timepointRank(b.first);
    });
    return values;
}

widgets::LineChartData longitudinalChartData(const TimepointValues& values) {
    widgets::LineChartData data;
    data.grid.horizontal = false;
    data.grid.vertical = false;
    // Room for a whole dot on every edge: the plot itself spans the formulas' width and height.
    data.leftInset = kDotRoom;
    data.topInset = kDotRoom;
    data.rightInset = kDotRoom;
    data.bottomInset = kDotRoom;
    data.clipData = false;
    if (values.isEmpty()) return data;
    const auto [low, high] =
        std::minmax_element(values.cbegin(), values.cend(),
                            [](const auto& a, const auto& b) { return a.second < b.second; });
    const double min = low->second;
    const double span = high->second > min ? high->second - min : 1;
    const qsizetype n = values.size();
    data.minX = n == 1 ? -1 : 0;
    data.maxX = n == 1 ? 1 : double(n - 1);
    data.minY = min;
    data.maxY = min + span;
    widgets::LineChartBarData line;
    line.color = kChartIndigo;
    line.width = 2;
    line.dotRadius = 4;
    line.dotStrokeWidth = 0;
    for (qsizetype i = 0; i < n; ++i) line.spots.append(QPointF(double(i), values[i].second));
    data.lines.append(std::move(line));
    return data;
}

QStringList longitudinalLimitations(const LongitudinalAnalysis& analysis) {
    QStringList items;
    for (const LongitudinalPoint& point : analysis.points) {
        const QString at = labels::timepoint(point.timepoint);
        if (point.qualityStatus != QualityStatus::passed) {
            items << at + QStringLiteral(" 质控状态：") +
                         longitudinalQualityText(point.qualityStatus) +
                         QStringLiteral("，需专业审核。");
        }
        if (point.reportStatus != ReportStatus::reviewed) {
            items << at + QStringLiteral(" 报告状态：") +
                         longitudinalReportText(point.reportStatus) +
                         QStringLiteral("，暂不作为正式解释。");
        }
    }
    if (items.isEmpty()) items << QStringLiteral("复评限制以服务端可比性说明和各时间点状态为准。");
    if (const auto advice = nonBlank(analysis.followUpRecommendation)) {
        items << QStringLiteral("复评建议：") + *advice;
    } else {
        items << QStringLiteral("服务端未提供复评建议") << QStringLiteral("复评建议：—");
    }
    items << QStringLiteral("建议复评日期：") + dateOrNone(analysis.recommendedFollowUpDate);
    items << QStringLiteral("页面不自动排程、治疗或生成训练处方。");
    return items;
}

QString longitudinalQualityText(QualityStatus status) {
    switch (status) {
        case QualityStatus::pending:
            return QStringLiteral("待判定");
        case QualityStatus::passed:
            return QStringLiteral("通过");
        case QualityStatus::caution:
            return QStringLiteral("谨慎");
        case QualityStatus::retestRecommended:
            return QStringLiteral("建议补测");
        case QualityStatus::uninterpretable:
            return QStringLiteral("不可解释");
        case QualityStatus::unknown:
            break;
    }
    return QStringLiteral("未知");
}

QString longitudinalReportText(ReportStatus status) {
    switch (status) {
        case ReportStatus::pendingQuality:
            return QStringLiteral("待质控");
        case ReportStatus::draft:
            return QStringLiteral("草稿");
        case ReportStatus::interpretable:
            return QStringLiteral("可解释");
        case ReportStatus::caution:
            return QStringLiteral("谨慎解释");
        case ReportStatus::retestRecommended:
            return QStringLiteral("建议补测");
        case ReportStatus::uninterpretable:
            return QStringLiteral("不可解释");
        case ReportStatus::reviewed:
            return QStringLiteral("已审核");
        case ReportStatus::unknown:
            break;
    }
    return QStringLiteral("未知");
}

}  // namespace solution
