#include "solution/screens/solution_execution_screen.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/await_all.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/page_app_bar.h"
#include "solution/data/solution_repository.h"
#include "solution/host/solution_host.h"
#include "solution/screens/solution_back_button.h"
#include "solution/solution_logging.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_formats.h"
#include "solution/ui/solution_labels.h"
#include "solution/ui/solution_load_state_view.h"
#include "solution/ui/solution_settled.h"

namespace solution {

namespace {

constexpr int kExecTableMinWidth = 1122;
constexpr int kExecRowHeight = 64;
constexpr std::array<int, 7> kExecFixedWidths{210, 220, 96, 0, 120, 124, 184};

struct ExecStatusMeta {
    QString label;
    QColor color;
};

ExecStatusMeta execStatusMeta(const SolutionPalette& p, ExecutionSessionStatus status) {
    switch (status) {
        case ExecutionSessionStatus::pending:
            return {QStringLiteral("待开始"), p.neutral};
        case ExecutionSessionStatus::inProgress:
            return {QStringLiteral("进行中"), p.info};
        case ExecutionSessionStatus::interrupted:
            return {QStringLiteral("已中断"), p.warning};
        case ExecutionSessionStatus::completed:
            return {QStringLiteral("已完成"), p.success};
        case ExecutionSessionStatus::cancelled:
            return {QStringLiteral("已取消"), p.neutral};
        case ExecutionSessionStatus::unknown:
            break;
    }
    return {QStringLiteral("未知"), p.neutral};
}

ExecStatusMeta qualityStatusMeta(const SolutionPalette& p, QualityStatus status) {
    switch (status) {
        case QualityStatus::pending:
            return {QStringLiteral("待质控"), p.neutral};
        case QualityStatus::passed:
            return {QStringLiteral("通过"), p.success};
        case QualityStatus::caution:
            return {QStringLiteral("注意"), p.info};
        case QualityStatus::retestRecommended:
            return {QStringLiteral("建议补测"), p.warning};
        case QualityStatus::uninterpretable:
            return {QStringLiteral("不可解释"), p.danger};
        case QualityStatus::unknown:
            break;
    }
    return {QStringLiteral("—"), p.neutral};
}

QCoro::Task<QList<ExecutionSession>> fetchExecutions(std::shared_ptr<SolutionRepository> repository,
                                                     ExecutionQuery query) {
    query.current = 1;
    query.size = ExecutionWorkbench::kRequestSize;
    SolutionPage<ExecutionSession> first = co_await repository->listExecutions(query);
    const qint64 total = first.pageInfo.total;
    const qint64 size = first.pageInfo.size;
    if (total > 0 && size <= 0) throw std::runtime_error("page size 0 with a positive total");
    const qint64 pageCount = total > size ? (total + size - 1) / size : 1;
    if (pageCount > ExecutionWorkbench::kMaxPages) {
        qCWarning(lcSolution) << "execution total" << total << "exceeds"
                              << ExecutionWorkbench::kMaxPages << "pages";
        throw std::runtime_error("too many execution pages");
    }
    QList<ExecutionSession> sessions = std::move(first.records);
    if (pageCount > 1) {
        // Named, not a temporary of the co_await expression.
        auto later = [repository, query](int index) {
            ExecutionQuery next = query;
            next.current = index + 2;
            return repository->listExecutions(next);
        };
        QCoro::Task<QList<SolutionPage<ExecutionSession>>> gathering = framework::gatherBounded(
            int(pageCount - 1), ExecutionWorkbench::kInFlight, std::move(later));
        const QList<SolutionPage<ExecutionSession>> rest = co_await std::move(gathering);
        for (const auto& page : rest) sessions.append(page.records);
    }
    co_return sessions;
}

QString execMemberName(const ExecutionSession& s) {
    const QString name = s.memberName.trimmed();
    if (!name.isEmpty()) return name;
    return QStringLiteral("成员 #") +
           (s.memberId ? QString::number(*s.memberId) : QStringLiteral("—"));
}

QString execMemberLine(const ExecutionSession& s) {
    QStringList parts;
    QString code = s.memberCode.trimmed();
    if (code.isEmpty() && s.memberId) code = QStringLiteral("ID ") + QString::number(*s.memberId);
    if (!code.isEmpty()) parts << code;
    if (const QString group = s.groupName.trimmed(); !group.isEmpty()) parts << group;
    return parts.join(QStringLiteral(" · "));
}

QString execSolutionTitle(const ExecutionSession& s) {
    if (const QString name = s.solutionName.trimmed(); !name.isEmpty()) return name;
    if (!s.solutionId.trimmed().isEmpty()) return s.solutionId;
    return QStringLiteral("未知方案");
}

QString execSolutionLine(const ExecutionSession& s) {
    QStringList parts;
    if (const QString version = s.solutionVersion.trimmed(); !version.isEmpty())
        parts << formats::versionLabel(version);
    if (s.dispatchedAt) parts << QStringLiteral("下发 ") + formats::dateTime(s.dispatchedAt);
    return parts.join(QStringLiteral(" · "));
}

QString firstGrapheme(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? text.left(end) : text.left(1);
}

// The circular initial of a member.
class ExecAvatar : public QWidget {
public:
    ExecAvatar(const QString& initial, const QColor& color, QWidget* parent)
        : QWidget(parent), _initial(initial), _color(color) {
        setFixedSize(32, 32);
        setAccessibleName(initial);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(solutionTint(_color, 0.12f));
        painter.drawEllipse(rect());
        painter.setPen(_color);
        painter.drawText(rect(), Qt::AlignCenter, _initial);
    }

private:
    QString _initial;
    QColor _color;
};

// A thin bar filled to done / total with the count behind it.
class ExecProgress : public QWidget {
public:
    ExecProgress(int done, int total, const SolutionPalette& palette, QWidget* parent)
        : QWidget(parent), _done(done), _total(total) {
        _color = total >= 1 && done >= total ? palette.success : palette.primary;
        setMinimumSize(80, 20);
        setAccessibleName(QString::number(done) + QStringLiteral(" / ") + QString::number(total));
    }
    QColor barColor() const { return _color; }
    double fraction() const { return _total > 0 ? double(_done) / _total : 0.0; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QString text = accessibleName();
        const int textWidth = fontMetrics().horizontalAdvance(text) + 8;
        const QRectF track(0, height() / 2.0 - 3, qMax(0, width() - textWidth), 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(solutionTint(_color, 0.15f));
        painter.drawRoundedRect(track, 3, 3);
        painter.setBrush(_color);
        painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * fraction(), 6)), 3,
                                3);
        painter.setPen(framework::AppTheme::tokens().scheme.onSurface);
        painter.drawText(QRect(width() - textWidth, 0, textWidth, height()),
                         Qt::AlignRight | Qt::AlignVCenter, text);
    }

private:
    int _done;
    int _total;
    QColor _color;
};

// A table row, tinted when even or hovered.
class ExecRow : public QWidget {
public:
    ExecRow(int index, QWidget* parent) : QWidget(parent), _index(index) {
        setFixedHeight(kExecRowHeight);
        setAttribute(Qt::WA_Hover);
    }
    void setHovered(bool hovered) {
        if (std::exchange(_hovered, hovered) != hovered) update();
    }
    bool hovered() const { return _hovered; }
    int index() const { return _index; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const auto& tokens = framework::AppTheme::tokens();
        const SolutionPalette& palette = SolutionPaletteScope::of(this);
        if (_hovered)
            painter.fillRect(rect(), solutionTint(palette.primary, 0.06f));
        else if (_index % 2 == 1)
            painter.fillRect(rect(), tokens.scheme.surfaceContainerLow);
        painter.setPen(tokens.scheme.outlineVariant);
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }

private:
    int _index;
    bool _hovered = false;
};

QWidget* execTwoLines(const QString& title, const QString& line, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* name = new framework::ElidedLabel(title, 1, box);
    name->setFont(framework::TextStyle{.weight = 600}.font(name->font()));
    column->addWidget(name);
    if (!line.isEmpty()) {
        auto* second = new framework::ElidedLabel(line, 1, box);
        QPalette dimmed = second->palette();
        dimmed.setColor(QPalette::WindowText,
                        framework::AppTheme::tokens().scheme.onSurfaceVariant);
        second->setPalette(dimmed);
        column->addWidget(second);
    }
    return box;
}

}  // namespace

ExecutionWorkbench::ExecutionWorkbench(std::shared_ptr<SolutionRepository> repository,
                                       std::optional<qint64> projectId,
                                       std::optional<qint64> groupId,
                                       std::optional<QString> snapshotId, QObject* parent)
    : QObject(parent),
      _repository(std::move(repository)),
      _projectId(projectId),
      _groupId(groupId),
      _snapshotId(std::move(snapshotId)) {}

ExecutionWorkbench::~ExecutionWorkbench() { _generation.invalidate(); }

QString ExecutionWorkbench::solutionKeyOf(const ExecutionSession& session) {
    const QString id = session.solutionId.trimmed();
    return id.isEmpty() ? session.solutionName.trimmed() : id;
}

void ExecutionWorkbench::load() {
    const framework::LatestOnly::Ticket ticket = _generation.ticket();
    _loading = true;
    _error.reset();
    Q_EMIT changed();
    ExecutionQuery query;
    query.projectId = _projectId;
    query.groupId = _groupId;
    query.snapshotId = _snapshotId;
    framework::bindTo(
        this, settled(fetchExecutions(_repository, query)),
        [this, ticket](Settled<QList<ExecutionSession>> result) {
            if (!_generation.isCurrent(ticket)) return;
            if (!result.value) {
                qCWarning(lcSolution) << "execution load failed:" << result.failure;
                _error = QStringLiteral("执行会话加载失败");
                _loading = false;
                Q_EMIT changed();
                return;
            }
            _sessions = std::move(*result.value);
            if (_solutionFilter &&
                std::none_of(_sessions.cbegin(), _sessions.cend(), [this](const auto& s) {
                    return solutionKeyOf(s) == *_solutionFilter;
                })) {
                _solutionFilter.reset();
            }
            _page = qMin(_page, totalPages());
            _loading = false;
            Q_EMIT changed();
        },
        QStringLiteral("execution sessions load"));
}

void ExecutionWorkbench::setScope(std::optional<qint64> projectId, std::optional<qint64> groupId,
                                  std::optional<QString> snapshotId) {
    _projectId = projectId;
    _groupId = groupId;
    _snapshotId = std::move(snapshotId);
    load();
}

void ExecutionWorkbench::resetToFirstPage() {
    _page = 1;
    Q_EMIT changed();
}

void ExecutionWorkbench::setSearch(const QString& text) {
    _search = text;
    resetToFirstPage();
}

void ExecutionWorkbench::setSolutionFilter(const std::optional<QString>& key) {
    _solutionFilter = key;
    resetToFirstPage();
}

void ExecutionWorkbench::setStatusFilter(const std::optional<ExecutionSessionStatus>& status) {
    _statusFilter = status;
    resetToFirstPage();
}

void ExecutionWorkbench::previousPage() {
    if (_page <= 1) return;
    --_page;
    Q_EMIT changed();
}

void ExecutionWorkbench::nextPage() {
    if (_page >= totalPages()) return;
    ++_page;
    Q_EMIT changed();
}

QList<ExecutionSession> ExecutionWorkbench::filtered() const {
    const QString term = _search.trimmed().toLower();
    QList<ExecutionSession> out;
    for (const ExecutionSession& s : _sessions) {
        if (_statusFilter && *_statusFilter != s.status) continue;
        if (_solutionFilter && *_solutionFilter != solutionKeyOf(s)) continue;
        if (!term.isEmpty() && !s.memberName.toLower().contains(term) &&
            !s.memberCode.toLower().contains(term))
            continue;
        out.append(s);
    }
    return out;
}

bool ExecutionWorkbench::hasActiveFilters() const {
    return _statusFilter || _solutionFilter || !_search.trimmed().isEmpty();
}

int ExecutionWorkbench::totalPages() const {
    const qsizetype count = filtered().size();
    return count == 0 ? 1 : int((count + kPageSize - 1) / kPageSize);
}

QList<ExecutionSession> ExecutionWorkbench::pageSessions() const {
    const QList<ExecutionSession> rows = filtered();
    const qsizetype start = qsizetype(_page - 1) * kPageSize;
    if (start >= rows.size()) return {};
    return rows.mid(start, qMin<qsizetype>(kPageSize, rows.size() - start));
}

QList<ExecutionWorkbench::SolutionOption> ExecutionWorkbench::solutionOptions() const {
    QList<SolutionOption> options;
    QHash<QString, qsizetype> at;
    for (const ExecutionSession& s : _sessions) {
        const QString key = solutionKeyOf(s);
        const QString name = s.solutionName.trimmed();
        const QString label = name.isEmpty() ? QStringLiteral("未知方案") : name;
        if (const auto found = at.constFind(key); found != at.cend()) {
            options[*found].label = label;
        } else {
            at.insert(key, options.size());
            options.append({key, label});
        }
    }
    return options;
}

SolutionExecutionManagementScreen::SolutionExecutionManagementScreen(
    std::shared_ptr<const SolutionHost> host, std::optional<QString> snapshotId, bool embedded,
    QWidget* parent)
    : SolutionPaletteScope(host->theme.palette, parent),
      _host(std::move(host)),
      _snapshotId(std::move(snapshotId)),
      _embedded(embedded) {
    const auto& tokens = framework::AppTheme::tokens();
    const auto project = _host->contextProvider->currentProject();
    const auto group = _host->contextProvider->currentGroup();
    _workbench = new ExecutionWorkbench(
        _host->repository, project ? std::optional(project->id) : std::nullopt,
        group ? std::optional(group->id) : std::nullopt, _snapshotId, this);
    connect(_workbench, &ExecutionWorkbench::changed, this, [this] { redraw(); });
    connect(_host->contextProvider.get(), &SolutionContextProvider::contextChanged, this,
            [this] { contextChanged(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QToolButton* refresh =
        solutionRefreshButton(QStringLiteral("solution-execution-refresh"), this);
    connect(refresh, &QToolButton::clicked, this, [this] { _workbench->load(); });

    _statusBox = new QComboBox(this);
    _statusBox->setObjectName(QStringLiteral("solution-execution-status"));
    _statusBox->setPlaceholderText(QStringLiteral("执行状态"));
    _statusBox->setAccessibleName(QStringLiteral("执行状态"));
    _statusBox->addItem(QStringLiteral("全部状态"));
    for (ExecutionSessionStatus status :
         {ExecutionSessionStatus::pending, ExecutionSessionStatus::inProgress,
          ExecutionSessionStatus::interrupted, ExecutionSessionStatus::completed,
          ExecutionSessionStatus::cancelled}) {
        _statusBox->addItem(execStatusMeta(palette(), status).label, int(status));
    }
    _statusBox->setCurrentIndex(-1);
    connect(_statusBox, &QComboBox::activated, this, [this](int index) {
        const QVariant value = _statusBox->itemData(index);
        _workbench->setStatusFilter(
            value.isValid() ? std::optional(ExecutionSessionStatus(value.toInt())) : std::nullopt);
    });
    _solutionBox = new QComboBox(this);
    _solutionBox->setObjectName(QStringLiteral("solution-execution-solution"));
    _solutionBox->setPlaceholderText(QStringLiteral("方案"));
    _solutionBox->setAccessibleName(QStringLiteral("方案"));
    _solutionBox->setMinimumWidth(160);
    connect(_solutionBox, &QComboBox::activated, this, [this](int index) {
        const QVariant value = _solutionBox->itemData(index);
        _workbench->setSolutionFilter(value.isValid() ? std::optional(value.toString())
                                                      : std::nullopt);
    });
    _search = solutionSearchField(QStringLiteral("solution-execution-search"),
                                  QStringLiteral("搜索姓名 / 编号"), this);
    connect(_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { _workbench->setSearch(text); });

    if (_embedded) {
        auto* header = new QHBoxLayout;
        header->setContentsMargins(24, 12, 24, 4);
        header->addWidget(_statusBox);
        header->addWidget(_solutionBox);
        header->addWidget(_search, 1);
        header->addWidget(refresh);
        column->addLayout(header);
    } else {
        auto* bar = new framework::PageAppBar(QStringLiteral("执行管理"), {refresh}, this);
        showSolutionBackWhenAbove(bar, this, _host->navigation,
                                  QStringLiteral("solution-execution-back"));
        column->addWidget(bar);
    }
    _inlineLoading = new InlineLoading(this);
    column->addWidget(_inlineLoading);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(24, 12, 24, 8);
    auto* title = new QLabel(QStringLiteral("执行会话"), this);
    title->setFont(tokens.textTheme.titleMedium.font(title->font()));
    titleRow->addWidget(title);
    _count = new QLabel(this);
    _count->setObjectName(QStringLiteral("solution-execution-count"));
    titleRow->addWidget(_count);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    if (!_embedded) {
        auto* filters = new framework::FlowLayout(12, 8);
        // Under the title, from the same left edge; a centred run floated in mid-panel. The
        // flow lays out over the whole rectangle it is given, so a box holds the margins.
        filters->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        _search->setFixedWidth(220);
        filters->addWidget(_statusBox);
        filters->addWidget(_solutionBox);
        filters->addWidget(_search);
        auto* filterRow = new QHBoxLayout;
        filterRow->setContentsMargins(24, 0, 24, 8);
        filterRow->addLayout(filters, 1);
        column->addLayout(filterRow);
    }
    _content = new SolutionLoadStateView(this);
    column->addWidget(_content, 1);
    redraw();
}

void SolutionExecutionManagementScreen::showEvent(QShowEvent* event) {
    SolutionPaletteScope::showEvent(event);
    if (std::exchange(_started, true)) return;
    // After the first frame, which shows the spinner.
    QTimer::singleShot(0, _workbench, [this] { _workbench->load(); });
}

void SolutionExecutionManagementScreen::contextChanged() {
    const auto project = _host->contextProvider->currentProject();
    const auto group = _host->contextProvider->currentGroup();
    const std::optional<qint64> projectId = project ? std::optional(project->id) : std::nullopt;
    const std::optional<qint64> groupId = group ? std::optional(group->id) : std::nullopt;
    if (projectId == _workbench->projectId() && groupId == _workbench->groupId()) return;
    _workbench->setScope(projectId, groupId, _snapshotId);
}

void SolutionExecutionManagementScreen::fillSolutionFilter() {
    const QList<ExecutionWorkbench::SolutionOption> options = _workbench->solutionOptions();
    _solutionBox->clear();
    _solutionBox->addItem(QStringLiteral("全部方案"));
    int current = -1;
    for (const auto& option : options) {
        if (_workbench->solutionFilter() == option.id) current = _solutionBox->count();
        _solutionBox->addItem(option.label, option.id);
    }
    _solutionBox->setCurrentIndex(current);
}

void SolutionExecutionManagementScreen::redraw() {
    const ExecutionWorkbench& w = *_workbench;
    _inlineLoading->setVisible(w.loading());
    const auto status = w.statusFilter();
    _statusBox->setCurrentIndex(status ? _statusBox->findData(int(*status)) : -1);
    fillSolutionFilter();
    const QList<ExecutionSession> filtered = w.filtered();
    if (w.sessions().isEmpty()) {
        _count->clear();
    } else if (w.hasActiveFilters()) {
        _count->setText(
            QStringLiteral("筛选 %1 / 共 %2 条").arg(filtered.size()).arg(w.sessions().size()));
    } else {
        _count->setText(QStringLiteral("共 %1 条").arg(w.sessions().size()));
    }
    _rows.clear();
    _hoveredRow.reset();
    if (w.loading() && w.sessions().isEmpty()) {
        _content->showProgress();
    } else if (w.error() && w.sessions().isEmpty()) {
        _content->showError(QStringLiteral("执行会话加载失败"), [this] { _workbench->load(); });
    } else if (w.sessions().isEmpty()) {
        _content->showEmpty(QStringLiteral("当前项目组暂无方案执行会话"), QStringLiteral("inbox"));
    } else if (filtered.isEmpty()) {
        _content->showEmpty(QStringLiteral("没有符合条件的执行会话，请调整筛选"),
                            QStringLiteral("filter_off"));
    } else {
        _content->showContent(buildContent());
    }
}

QWidget* SolutionExecutionManagementScreen::buildContent() {
    const ExecutionWorkbench& w = *_workbench;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 0, 24, 12);
    column->setSpacing(12);
    if (w.error()) {
        column->addWidget(new StaleBanner(
            QStringLiteral("执行会话刷新失败，展示为上次数据"), [this] { _workbench->load(); },
            body));
    }
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    const auto countOf = [&](ExecutionSessionStatus status) {
        return std::count_if(w.sessions().cbegin(), w.sessions().cend(),
                             [status](const auto& s) { return s.status == status; });
    };
    const std::array<std::pair<QString, qsizetype>, 4> counts{{
        {QStringLiteral("总会话"), w.sessions().size()},
        {QStringLiteral("已完成"), countOf(ExecutionSessionStatus::completed)},
        {QStringLiteral("进行中"), countOf(ExecutionSessionStatus::inProgress)},
        {QStringLiteral("已中断"), countOf(ExecutionSessionStatus::interrupted)},
    }};
    for (const auto& [label, count] : counts) {
        auto* tile = new StatTile(label, QString::number(count), body);
        tile->setObjectName(QStringLiteral("solution-execution-tile-") + label);
        tiles->addWidget(tile, 1);
    }
    column->addLayout(tiles);
    auto* scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(buildTable());
    scroll->setFixedHeight(kExecRowHeight * (ExecutionWorkbench::kPageSize + 1) + 20);
    column->addWidget(scroll);
    if (w.totalPages() > 1) {
        SolutionAction previous;
        if (w.page() > 1) previous = [this] { _workbench->previousPage(); };
        SolutionAction next;
        if (w.page() < w.totalPages()) next = [this] { _workbench->nextPage(); };
        column->addWidget(new SolutionPaginationBar(w.page(), w.totalPages(),
                                                    ExecutionWorkbench::kPageSize,
                                                    std::move(previous), std::move(next), body));
    }
    column->addStretch(1);
    return body;
}

QWidget* SolutionExecutionManagementScreen::buildTable() {
    const auto& tokens = framework::AppTheme::tokens();
    const SolutionPalette& p = palette();
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("solution-execution-table"));
    table->setMinimumWidth(kExecTableMinWidth);
    table->installEventFilter(this);
    auto* rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const auto place = [](QHBoxLayout* line, int col, QWidget* cell) {
        if (kExecFixedWidths[size_t(col)] > 0) {
            cell->setFixedWidth(kExecFixedWidths[size_t(col)] - 12);
            line->addWidget(cell, 0, Qt::AlignVCenter);
        } else {
            line->addWidget(cell, 1, Qt::AlignVCenter);
        }
    };
    auto* header = new QWidget(table);
    header->setAutoFillBackground(true);
    QPalette tinted = header->palette();
    tinted.setColor(QPalette::Window, tokens.scheme.surfaceContainerHigh);
    header->setPalette(tinted);
    header->setFixedHeight(44);
    auto* headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(12, 0, 12, 0);
    headerLine->setSpacing(12);
    const QStringList titles{QStringLiteral("被试"),     QStringLiteral("方案"),
                             QStringLiteral("时间点"),   QStringLiteral("工具进度"),
                             QStringLiteral("执行状态"), QStringLiteral("质控"),
                             QStringLiteral("操作")};
    for (int c = 0; c < titles.size(); ++c) {
        auto* label = new QLabel(titles[c], header);
        label->setFont(framework::TextStyle{.weight = 600}.font(label->font()));
        place(headerLine, c, label);
    }
    rows->addWidget(header);
    const bool mayReport = _host->permissionChecker->can(SolutionCapability::viewReports);
    const bool mayQuality = _host->permissionChecker->can(SolutionCapability::viewQuality);
    const std::shared_ptr<SolutionNavigation> navigation = _host->navigation;
    const QList<ExecutionSession> sessions = _workbench->pageSessions();
    for (int i = 0; i < sessions.size(); ++i) {
        const ExecutionSession& s = sessions[i];
        auto* row = new ExecRow(i, table);
        row->setObjectName(QStringLiteral("solution-execution-row-") + QString::number(i));
        row->installEventFilter(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 0, 12, 0);
        line->setSpacing(12);
        auto* member = new QWidget(row);
        auto* memberLine = new QHBoxLayout(member);
        memberLine->setContentsMargins(0, 0, 0, 0);
        const QString name = execMemberName(s);
        memberLine->addWidget(new ExecAvatar(firstGrapheme(name), p.primary, member));
        memberLine->addWidget(execTwoLines(name, execMemberLine(s), member), 1);
        place(line, 0, member);
        place(line, 1, execTwoLines(execSolutionTitle(s), execSolutionLine(s), row));
        auto* timepoint = new QWidget(row);
        auto* timepointLine = new QHBoxLayout(timepoint);
        timepointLine->setContentsMargins(0, 0, 0, 0);
        timepointLine->addWidget(
            new StatusPill(labels::timepoint(s.timepoint), p.primary, true, timepoint));
        timepointLine->addStretch(1);
        place(line, 2, timepoint);
        const int done = int(std::count_if(
            s.toolExecutions.cbegin(), s.toolExecutions.cend(),
            [](const ToolExecution& t) { return t.status == ToolExecutionStatus::completed; }));
        place(line, 3, new ExecProgress(done, int(s.toolExecutions.size()), p, row));
        const ExecStatusMeta exec = execStatusMeta(p, s.status);
        const ExecStatusMeta quality = qualityStatusMeta(p, s.qualityStatus);
        for (const auto& [col, meta] : {std::pair{4, exec}, std::pair{5, quality}}) {
            auto* cell = new QWidget(row);
            auto* cellLine = new QHBoxLayout(cell);
            cellLine->setContentsMargins(0, 0, 0, 0);
            cellLine->addWidget(new StatusPill(meta.label, meta.color, false, cell));
            cellLine->addStretch(1);
            place(line, col, cell);
        }
        auto* actions = new QWidget(row);
        auto* actionLine = new QHBoxLayout(actions);
        actionLine->setContentsMargins(0, 0, 0, 0);
        const auto action = [&](const QString& text, const char* icon, bool enabled,
                                std::function<void()> open) {
            auto* button = new QPushButton(framework::kitIcon(QLatin1String(icon), p.primary, 16),
                                           text, actions);
            button->setFlat(true);
            button->setEnabled(enabled);
            connect(button, &QPushButton::clicked, button, [open] { open(); });
            actionLine->addWidget(button);
        };
        action(QStringLiteral("报告"), "description", mayReport,
               [navigation, id = s.sessionId] { navigation->openExecutionReports(id); });
        action(QStringLiteral("质控"), "fact_check", mayQuality,
               [navigation, id = s.sessionId] { navigation->openExecutionQuality(id); });
        actionLine->addStretch(1);
        place(line, 6, actions);
        rows->addWidget(row);
        _rows.append(row);
    }
    rows->addStretch(1);
    return table;
}

bool SolutionExecutionManagementScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter) {
        if (auto* row = dynamic_cast<ExecRow*>(watched)) setHoveredRow(row->index());
    } else if (event->type() == QEvent::Leave &&
               watched->objectName() == QLatin1String("solution-execution-table")) {
        setHoveredRow(std::nullopt);
    }
    return SolutionPaletteScope::eventFilter(watched, event);
}

void SolutionExecutionManagementScreen::setHoveredRow(std::optional<int> row) {
    if (_hoveredRow == row) return;
    if (_hoveredRow && *_hoveredRow < _rows.size())
        static_cast<ExecRow*>(_rows[*_hoveredRow])->setHovered(false);
    _hoveredRow = row;
    if (row && *row < _rows.size()) static_cast<ExecRow*>(_rows[*row])->setHovered(true);
}

}  // namespace solution
