#include "solution/screens/solution_quality_screen.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringMatcher>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "framework/config/application.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/page_app_bar.h"
#include "solution/data/solution_repository.h"
#include "solution/host/solution_host.h"
#include "solution/screens/solution_back_button.h"
#include "solution/screens/solution_quality_action.h"
#include "solution/screens/solution_quality_detail.h"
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

constexpr int kQualityListWidth = 380;
constexpr int kQualityListHeight = 280;

// Case-folded code point by code point, a lone surrogate as it is: what a case-insensitive
// QStringMatcher compares.
QString foldedForSearch(const QString& text) {
    QString folded;
    folded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t f = QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[++i]));
            folded.append(QChar(QChar::highSurrogate(f)));
            folded.append(QChar(QChar::lowSurrogate(f)));
        } else {
            folded.append(c.toCaseFolded());
        }
    }
    return folded;
}

bool sameQualityScope(const QualityQuery& a, const QualityQuery& b) {
    return a.scope == b.scope && a.projectId == b.projectId && a.groupId == b.groupId &&
           a.sessionId == b.sessionId;
}

// One assessment of the list: a single focusable click target, bordered blue when selected.
class QualityCard : public SolutionTapCard {
public:
    QualityCard(const QualityAssessment& a, bool selected, std::function<void()> onTap,
                QWidget* parent)
        : SolutionTapCard(selected, std::move(onTap), parent) {
        const SolutionPalette& palette = SolutionPaletteScope::of(parent);
        const auto& tokens = framework::AppTheme::tokens();
        const QualityLook status = qualityStatusLook(palette, a.status);
        setObjectName(QStringLiteral("solution-quality-card-") + a.qualityId);
        setAccessibleName(qualityMemberLabel(a));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        QWidget* badge = solutionBox(QStringLiteral("solution-quality-badge"),
                                     solutionTint(status.color, 0.12), {}, 8, this);
        badge->setFixedSize(36, 36);
        auto* badgeLayout = new QVBoxLayout(badge);
        badgeLayout->setContentsMargins(0, 0, 0, 0);
        auto* icon = new QLabel(badge);
        icon->setPixmap(
            framework::kitIconPixmap(QStringLiteral("verified_user"), status.color, 20));
        badgeLayout->addWidget(icon, 0, Qt::AlignCenter);
        row->addWidget(badge, 0, Qt::AlignTop);

        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        auto* first = new QHBoxLayout;
        first->addWidget(solutionText(qualityMemberLabel(a), this, 14, 600), 1);
        first->addWidget(new StatusPill(status.label, status.color, false, this), 0, Qt::AlignTop);
        column->addLayout(first);
        auto* second =
            new framework::ElidedLabel(formats::solutionLabel(a.solutionName, a.solutionVersion) +
                                           QStringLiteral(" · ") + labels::timepoint(a.timepoint),
                                       1, this);
        QFont small = second->font();
        small.setPixelSize(12);
        second->setFont(small);
        QPalette dimmed = second->palette();
        dimmed.setColor(QPalette::WindowText, tokens.scheme.onSurfaceVariant);
        second->setPalette(dimmed);
        column->addWidget(second);
        auto* third = new QHBoxLayout;
        third->setSpacing(8);
        const QualityLook risk = qualityRiskLook(palette, deriveQualityRisk(a));
        third->addWidget(new StatusPill(risk.label, risk.color, true, this));
        const bool blocking = a.hasBlockingIssue();
        const QString issues = a.issues.isEmpty()
                                   ? QStringLiteral("无质控问题")
                                   : QString::number(a.issues.size()) + QStringLiteral(" 项问题") +
                                         (blocking ? QStringLiteral("（含阻断）") : QString());
        QLabel* issueLine = solutionText(
            issues, this, 12, 400, blocking ? palette.danger : tokens.scheme.onSurfaceVariant);
        issueLine->setObjectName(QStringLiteral("solution-quality-issue-line"));
        issueLine->setWordWrap(false);
        third->addWidget(issueLine, 1);
        QLabel* date = solutionText(formats::dateTime(a.calculatedAt), this, 11, 400,
                                    tokens.scheme.onSurfaceVariant);
        date->setWordWrap(false);
        third->addWidget(date);
        column->addLayout(third);
        row->addLayout(column, 1);
    }
};

QWidget* qualitySummaryTile(const QString& label, int count, const QColor& color, QWidget* parent) {
    QWidget* tile = solutionBox(QStringLiteral("solution-quality-tile"), solutionTint(color, 0.08),
                                color, 12, parent);
    tile->setMinimumWidth(120);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(2);
    QLabel* number = solutionText(QString::number(count), tile, 22, 700, color);
    number->setWordWrap(false);
    column->addWidget(number);
    QLabel* caption =
        solutionText(label, tile, 12, 400, framework::AppTheme::tokens().scheme.onSurfaceVariant);
    caption->setWordWrap(false);
    column->addWidget(caption);
    return tile;
}

QComboBox* qualityFilterBox(const QString& name, const QString& hint, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setPlaceholderText(hint);
    box->setAccessibleName(hint);
    box->setMinimumWidth(130);
    return box;
}

}  // namespace

QString qualityMemberLabel(const QualityAssessment& a) {
    if (const QString name = a.memberName.trimmed(); !name.isEmpty()) return name;
    if (const QString code = a.memberCode.trimmed(); !code.isEmpty())
        return QStringLiteral("被试 ") + code;
    if (a.memberId) return QStringLiteral("成员 #") + QString::number(*a.memberId);
    return qualityScopeLabel(a.scope) + QStringLiteral(" · ") + a.targetId;
}

QualityWorkbench::QualityWorkbench(std::shared_ptr<SolutionRepository> repository,
                                   QualityQuery query, QObject* parent)
    : QObject(parent), _repository(std::move(repository)), _query(std::move(query)) {}

QualityWorkbench::~QualityWorkbench() { _generation.invalidate(); }

void QualityWorkbench::load() {
    const framework::LatestOnly::Ticket ticket = _generation.ticket();
    _loading = true;
    Q_EMIT changed();
    framework::bindTo(
        this, settled(_repository->listQuality(_query)),
        [this, ticket](Settled<QList<QualityAssessment>> result) {
            if (!_generation.isCurrent(ticket)) return;
            if (!result.value) {
                qCWarning(lcSolution) << "quality load failed:" << result.failure;
                _error = QStringLiteral("加载失败");
                _loading = false;
                Q_EMIT changed();
                return;
            }
            _assessments = std::move(*result.value);
            _error.reset();
            _risks.clear();
            _risks.reserve(_assessments.size());
            _foldedIds.clear();
            _foldedIds.reserve(2 * _assessments.size());
            _counts = {};
            for (const QualityAssessment& a : _assessments) {
                _risks.append(deriveQualityRisk(a));
                _foldedIds.append(foldedForSearch(a.targetId));
                _foldedIds.append(foldedForSearch(a.qualityId));
                ++_counts[0];
                switch (a.status) {
                    case QualityStatus::passed:
                        ++_counts[1];
                        break;
                    case QualityStatus::caution:
                        ++_counts[2];
                        break;
                    case QualityStatus::retestRecommended:
                        ++_counts[3];
                        break;
                    case QualityStatus::uninterpretable:
                        ++_counts[4];
                        break;
                    case QualityStatus::pending:
                        ++_counts[5];
                        break;
                    case QualityStatus::unknown:
                        break;
                }
            }
            _selected = reselected(_assessments, _selected, &QualityAssessment::qualityId);
            refilter();
            _page = std::min(_page, totalPages());
            _loading = false;
            Q_EMIT changed();
        },
        QStringLiteral("solution quality load"));
}

void QualityWorkbench::refilter() {
    const QString term = foldedForSearch(_search.trimmed());
    const QStringMatcher matcher(term, Qt::CaseSensitive);
    _filtered.clear();
    for (qsizetype i = 0; i < _assessments.size(); ++i) {
        const QualityAssessment& a = _assessments[i];
        if (_statusFilter && a.status != *_statusFilter) continue;
        if (_riskFilter && _risks[i] != *_riskFilter) continue;
        if (!term.isEmpty() && matcher.indexIn(_foldedIds[2 * i]) < 0 &&
            matcher.indexIn(_foldedIds[2 * i + 1]) < 0)
            continue;
        _filtered.append(i);
    }
}

void QualityWorkbench::select(const QualityAssessment& assessment) {
    _selected = assessment;
    Q_EMIT changed();
}

void QualityWorkbench::setStatusFilter(const std::optional<QualityStatus>& status) {
    _statusFilter = status;
    _page = 1;
    refilter();
    Q_EMIT listChanged();
}

void QualityWorkbench::setRiskFilter(const std::optional<QualityRiskLevel>& risk) {
    _riskFilter = risk;
    _page = 1;
    refilter();
    Q_EMIT listChanged();
}

void QualityWorkbench::setSearch(const QString& text) {
    _search = text;
    _page = 1;
    refilter();
    Q_EMIT listChanged();
}

void QualityWorkbench::previousPage() {
    if (_page <= 1) return;
    --_page;
    Q_EMIT listChanged();
}

void QualityWorkbench::nextPage() {
    if (_page >= totalPages()) return;
    ++_page;
    Q_EMIT listChanged();
}

void QualityWorkbench::replaceQuery(QualityQuery query) { _query = std::move(query); }

void QualityWorkbench::applyHandleResult(const QualityActionResult&) { load(); }

int QualityWorkbench::totalPages() const {
    if (_filtered.isEmpty()) return 1;
    return int((_filtered.size() + kPageSize - 1) / kPageSize);
}

QList<QualityAssessment> QualityWorkbench::filtered() const {
    QList<QualityAssessment> rows;
    rows.reserve(_filtered.size());
    for (qsizetype i : _filtered) rows.append(_assessments[i]);
    return rows;
}

QList<QualityAssessment> QualityWorkbench::visibleRows() const {
    const qsizetype start = qsizetype(_page - 1) * kPageSize;
    QList<QualityAssessment> rows;
    for (qsizetype i = start; i < std::min(start + kPageSize, _filtered.size()); ++i)
        rows.append(_assessments[_filtered[i]]);
    return rows;
}

SolutionQualityScreen::SolutionQualityScreen(std::shared_ptr<const SolutionHost> host,
                                             bool handlingEnabled, QualityQuery query,
                                             QWidget* parent)
    : SolutionPaletteScope(host->theme.palette, parent),
      _host(std::move(host)),
      _handlingEnabled(handlingEnabled),
      _workbench(new QualityWorkbench(_host->repository, std::move(query), this)) {
    connect(_workbench, &QualityWorkbench::changed, this, [this] { redraw(); });
    connect(_workbench, &QualityWorkbench::listChanged, this, [this] { redrawList(); });

    _statusBox = qualityFilterBox(QStringLiteral("solution-quality-status"),
                                  QStringLiteral("质控状态"), this);
    _statusBox->addItem(QStringLiteral("全部状态"));
    for (QualityStatus status :
         {QualityStatus::pending, QualityStatus::passed, QualityStatus::caution,
          QualityStatus::retestRecommended, QualityStatus::uninterpretable}) {
        _statusBox->addItem(qualityStatusLook(palette(), status).label, int(status));
    }
    connect(_statusBox, &QComboBox::activated, this, [this](int index) {
        const QVariant value = _statusBox->itemData(index);
        _workbench->setStatusFilter(value.isValid() ? std::optional(QualityStatus(value.toInt()))
                                                    : std::nullopt);
    });
    _riskBox =
        qualityFilterBox(QStringLiteral("solution-quality-risk"), QStringLiteral("风险等级"), this);
    _riskBox->addItem(QStringLiteral("全部风险"));
    for (QualityRiskLevel risk :
         {QualityRiskLevel::high, QualityRiskLevel::medium, QualityRiskLevel::low}) {
        _riskBox->addItem(qualityRiskLook(palette(), risk).label, int(risk));
    }
    connect(_riskBox, &QComboBox::activated, this, [this](int index) {
        const QVariant value = _riskBox->itemData(index);
        _workbench->setRiskFilter(value.isValid() ? std::optional(QualityRiskLevel(value.toInt()))
                                                  : std::nullopt);
    });
    _search = solutionSearchField(QStringLiteral("solution-quality-search"),
                                  QStringLiteral("搜索成员 / 质控编号"), this);
    _search->setAccessibleName(QStringLiteral("搜索成员 / 质控编号"));
    _search->setFixedWidth(240);
    connect(_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { _workbench->setSearch(text); });

    QToolButton* refresh = solutionRefreshButton(QStringLiteral("solution-quality-refresh"), this);
    connect(refresh, &QToolButton::clicked, this, [this] { _workbench->load(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new framework::PageAppBar(QStringLiteral("方案质控"), {refresh}, this);
    showSolutionBackWhenAbove(bar, this, _host->navigation,
                              QStringLiteral("solution-quality-back"));
    column->addWidget(bar);
    // The filters live outside the rebuilt content, so typing keeps its focus; hidden until
    // there are assessments to filter.
    auto* filters = new QWidget(this);
    filters->setObjectName(QStringLiteral("solution-quality-filters"));
    // The flow lays out over the whole rectangle it is given, so a box holds the margins; its
    // runs start at the left edge, where the tiles below start.
    auto* filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(24, 8, 24, 0);
    auto* flow = new framework::FlowLayout(12, 8);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    filterRow->addLayout(flow, 1);
    flow->addWidget(_statusBox);
    flow->addWidget(_riskBox);
    flow->addWidget(_search);
    column->addWidget(filters);
    _content = new SolutionLoadStateView(this);
    column->addWidget(_content, 1);
    redraw();
}

void SolutionQualityScreen::showEvent(QShowEvent* event) {
    SolutionPaletteScope::showEvent(event);
    if (std::exchange(_started, true)) return;
    // After the first frame, which shows the empty state.
    QTimer::singleShot(0, _workbench, [this] { _workbench->load(); });
}

void SolutionQualityScreen::setQuery(QualityQuery query) {
    if (sameQualityScope(query, _workbench->query())) return;
    _workbench->replaceQuery(std::move(query));
    _workbench->load();
}

bool SolutionQualityScreen::canHandle() const {
    return _handlingEnabled && _host->permissionChecker->can(SolutionCapability::handleQuality);
}

void SolutionQualityScreen::openActionDialog(const QualityAssessment& assessment) {
    framework::bindTo(
        this, showQualityActionDialog(assessment, this, _host, _workbench->query()),
        [this](std::optional<QualityActionResult> result) {
            if (!result) return;
            _workbench->applyHandleResult(*result);
            framework::Application::toast(QStringLiteral("质控处理已提交"));
        },
        QStringLiteral("solution quality handling"));
}

void SolutionQualityScreen::syncFilterBoxes() {
    const QualityWorkbench& w = *_workbench;
    _statusBox->setCurrentIndex(w.statusFilter() ? _statusBox->findData(int(*w.statusFilter()))
                                                 : 0);
    _riskBox->setCurrentIndex(w.riskFilter() ? _riskBox->findData(int(*w.riskFilter())) : 0);
}

void SolutionQualityScreen::redrawList() {
    if (!_masterDetail) {
        redraw();
        return;
    }
    syncFilterBoxes();
    const int scrolled = _list->verticalScrollBar()->value();
    _masterDetail->replaceList(buildList(_masterDetail));
    _list->verticalScrollBar()->setValue(scrolled);
}

void SolutionQualityScreen::redraw() {
    const QualityWorkbench& w = *_workbench;
    syncFilterBoxes();
    _search->parentWidget()->setVisible(!w.assessments().isEmpty());
    _masterDetail = nullptr;
    if (w.assessments().isEmpty()) _list = nullptr;
    if (w.loading() && w.assessments().isEmpty()) {
        _content->showProgress();
    } else if (w.error() && w.assessments().isEmpty()) {
        _content->showError(QStringLiteral("质控加载失败"), [this] { _workbench->load(); });
    } else if (w.assessments().isEmpty()) {
        _content->showEmpty(QStringLiteral("当前项目组暂无质控记录"),
                            QStringLiteral("verified_user"));
    } else {
        const int scrolled = _list ? _list->verticalScrollBar()->value() : 0;
        const bool cardFocused = cardHasFocus<QualityCard>(*this);
        _content->showContent(buildContent());
        _list->verticalScrollBar()->setValue(scrolled);
        if (cardFocused) focusSelectedCard<QualityCard>(*_list);
    }
}

QWidget* SolutionQualityScreen::buildContent() {
    const QualityWorkbench& w = *_workbench;
    // Parented at once, so the controls below find the screen's palette.
    auto* body = new QWidget(_content);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 12, 24, 12);
    column->setSpacing(12);
    if (w.loading()) column->addWidget(new InlineLoading(body));
    if (w.error()) {
        column->addWidget(new StaleBanner(
            QStringLiteral("刷新失败，以下仍显示上一次结果"), [this] { _workbench->load(); },
            body));
    }
    column->addWidget(buildTiles(body));
    QWidget* detail = nullptr;
    if (w.selected()) {
        std::function<void()> handle;
        if (canHandle()) handle = [this, a = *w.selected()] { openActionDialog(a); };
        detail = solutionQualityDetail(*w.selected(), body, std::move(handle));
    } else {
        detail = new QWidget(body);
        auto* hint = new QVBoxLayout(detail);
        hint->addStretch(1);
        auto* icon = new QLabel(detail);
        icon->setPixmap(
            framework::kitIconPixmap(QStringLiteral("rule_folder"), palette().neutral, 48));
        hint->addWidget(icon, 0, Qt::AlignHCenter);
        hint->addWidget(solutionText(QStringLiteral("请选择左侧质控记录查看详情"), detail, 14, 400,
                                     palette().neutral),
                        0, Qt::AlignHCenter);
        hint->addStretch(1);
    }
    _masterDetail = new SolutionMasterDetail(buildList(body), detail, kQualityListWidth,
                                             kQualityListHeight, body);
    column->addWidget(_masterDetail, 1);
    return body;
}

QWidget* SolutionQualityScreen::buildTiles(QWidget* parent) {
    const QualityWorkbench::StatusCounts& counts = _workbench->counts();
    const SolutionPalette& p = palette();
    QScrollArea* strip = new QScrollArea(parent);
    strip->setObjectName(QStringLiteral("solution-quality-tiles"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* row = new QWidget(strip);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    const std::array<std::pair<const char*, QColor>, 6> tiles{{{"总质控", p.primary},
                                                               {"通过", p.success},
                                                               {"谨慎解释", p.warning},
                                                               {"建议补测", p.warning},
                                                               {"不可解释", p.danger},
                                                               {"待质控", p.neutral}}};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        layout->addWidget(
            qualitySummaryTile(QString::fromUtf8(tiles[i].first), counts[i], tiles[i].second, row),
            1);
    }
    strip->setWidget(row);
    strip->setFixedHeight(row->sizeHint().height() + 4);
    return strip;
}

QWidget* SolutionQualityScreen::buildList(QWidget* parent) {
    const QualityWorkbench& w = *_workbench;
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(new SectionTitle(QStringLiteral("质控记录"), box), 1);
    const int all = int(w.assessments().size());
    const QString countText = w.filteredCount() == all
                                  ? QStringLiteral("共 %1 条").arg(all)
                                  : QStringLiteral("%1 / %2 条").arg(w.filteredCount()).arg(all);
    QLabel* count = solutionText(countText, box, 12, 400,
                                 framework::AppTheme::tokens().scheme.onSurfaceVariant);
    count->setObjectName(QStringLiteral("solution-quality-count"));
    count->setWordWrap(false);
    header->addWidget(count);
    column->addLayout(header);
    _list = solutionVerticalScroll(QStringLiteral("solution-quality-list"), box);
    auto* cards = new QWidget(_list);
    auto* cardColumn = new QVBoxLayout(cards);
    cardColumn->setContentsMargins(0, 0, 4, 0);
    cardColumn->setSpacing(8);
    const QList<QualityAssessment> rows = w.visibleRows();
    if (rows.isEmpty()) {
        cardColumn->addWidget(new EmptyState(QStringLiteral("没有符合筛选条件的质控记录"),
                                             QStringLiteral("filter_off"), cards));
    }
    const QString selectedId = w.selected() ? w.selected()->qualityId : QString();
    for (const QualityAssessment& a : rows) {
        cardColumn->addWidget(new QualityCard(
            a, w.selected() && a.qualityId == selectedId, [this, a] { _workbench->select(a); },
            cards));
    }
    cardColumn->addStretch(1);
    _list->setWidget(cards);
    column->addWidget(_list, 1);
    if (w.totalPages() > 1) {
        SolutionAction previous;
        if (w.page() > 1) previous = [this] { _workbench->previousPage(); };
        SolutionAction next;
        if (w.page() < w.totalPages()) next = [this] { _workbench->nextPage(); };
        column->addWidget(new SolutionPaginationBar(w.page(), w.totalPages(),
                                                    QualityWorkbench::kPageSize,
                                                    std::move(previous), std::move(next), box));
    }
    return box;
}

}  // namespace solution
