#include "solution/screens/solution_library_screen.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "solution/data/solution_repository.h"
#include "solution/host/solution_host.h"
#include "solution/solution_logging.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_load_state_view.h"
#include "solution/ui/solution_settled.h"

namespace solution {

namespace {

constexpr int kLibraryCardHeight = 196;
constexpr int kLibraryCardGap = 14;
constexpr int kLibraryMaxColumns = 4;

// A small painted label; an emphasised one is bolder and a little wider. Painted, not styled:
// a style sheet per badge costs more than the whole card.
class LibraryBadge : public QWidget {
public:
    LibraryBadge(const QString& text, QWidget* parent, QColor foreground = {},
                 QColor background = {}, bool emphasis = false)
        : QWidget(parent), _text(text), _emphasis(emphasis) {
        const auto& tokens = framework::AppTheme::tokens();
        _foreground = foreground.isValid() ? foreground : tokens.scheme.onSurfaceVariant;
        _background = background.isValid() ? background : tokens.scheme.surfaceContainerHigh;
        QFont f = font();
        f.setPixelSize(12);
        if (_emphasis) f.setWeight(QFont::Bold);
        setFont(f);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(text);
    }
    QString text() const { return _text; }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(_text) + (_emphasis ? 16 : 12), metrics.height() + 4};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(_background);
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        painter.setPen(_foreground);
        painter.drawText(rect(), Qt::AlignCenter, _text);
    }

private:
    QString _text;
    QColor _foreground;
    QColor _background;
    bool _emphasis;
};

// The tool icon on a light fill of its colour, drawn once into one picture.
QPixmap libraryIconTile(const QString& icon, const QColor& color) {
    QPixmap tile(36, 36);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = color;
    fill.setAlphaF(0.12f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0, 0, 36, 36), 8, 8);
    painter.drawPixmap(8, 8, framework::kitIconPixmap(icon, color, 20));
    return tile;
}

int libraryPageCount(const SolutionPageInfo& info) {
    if (info.total <= 0) return 1;
    // A page size of 0 or less gives no count: one page.
    if (info.size <= 0) return 1;
    return int((info.total + info.size - 1) / info.size);
}

// One solution: the whole card opens it; "下发" issues its latest published version.
class LibraryCard : public QFrame {
public:
    LibraryCard(const DigitalSolution& solution, int radius, SolutionAction onOpen,
                SolutionAction onDispatch, QWidget* parent)
        : QFrame(parent), _onOpen(std::move(onOpen)), _radius(radius) {
        setObjectName(QStringLiteral("solution-card-") + solution.solutionId);
        setFixedHeight(kLibraryCardHeight);
        // No width of its own: the grid narrows with the screen and drops columns instead.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(_onOpen ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setAccessibleName(solution.name);
        const SolutionPalette& palette = SolutionPaletteScope::of(parent);
        const auto& tokens = framework::AppTheme::tokens();
        const DigitalToolType primaryType =
            solution.toolTypes.isEmpty() ? DigitalToolType::unknown : solution.toolTypes.first();
        const SolutionMeta type = toolTypeMeta(palette, primaryType);

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 14, 16, 12);
        column->setSpacing(8);
        auto* header = new QHBoxLayout;
        auto* tile = new QLabel(this);
        tile->setObjectName(QStringLiteral("solution-card-icon-") + type.icon);
        tile->setFixedSize(36, 36);
        tile->setPixmap(libraryIconTile(type.icon, palette.primary));
        header->addWidget(tile);
        auto* name = new framework::ElidedLabel(solution.name, 1, this);
        name->setFont(framework::TextStyle{.weight = 700}.font(name->font()));
        header->addWidget(name, 1);
        const SolutionStatusMeta status = statusMeta(solution.status);
        header->addWidget(
            new LibraryBadge(status.label, this, status.foreground, status.background, true));
        column->addLayout(header);

        auto* badges = new framework::FlowLayout(6, 6);
        badges->addWidget(new LibraryBadge(solution.solutionCode, this));
        badges->addWidget(new LibraryBadge(type.label, this));
        for (const QString& scene : solution.scenes.mid(0, 2)) {
            badges->addWidget(new LibraryBadge(sceneMeta(palette, scene).label, this));
        }
        column->addLayout(badges);

        auto* description = new framework::ElidedLabel(
            solution.description.value_or(QStringLiteral("暂无描述")), 2, this);
        QPalette dimmed = description->palette();
        dimmed.setColor(QPalette::WindowText, tokens.scheme.onSurfaceVariant);
        description->setPalette(dimmed);
        column->addWidget(description);
        column->addStretch(1);
        auto* divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        QPalette line = divider->palette();
        line.setColor(QPalette::WindowText, tokens.scheme.outlineVariant);
        divider->setPalette(line);
        column->addWidget(divider);

        auto* footer = new QHBoxLayout;
        auto* history = new QLabel(this);
        history->setPixmap(framework::kitIconPixmap(QStringLiteral("history"),
                                                    tokens.scheme.onSurfaceVariant, 16));
        footer->addWidget(history);
        const QString version = solution.latestPublishedVersion.value_or(QString());
        auto* versionLabel = new QLabel(version.isEmpty() ? QStringLiteral("暂无发布版本")
                                                          : QStringLiteral("当前版本 ") + version,
                                        this);
        versionLabel->setTextFormat(Qt::PlainText);
        footer->addWidget(versionLabel, 1);
        auto* dispatch = new QPushButton(QStringLiteral("下发"), this);
        dispatch->setObjectName(QStringLiteral("solution-card-dispatch"));
        dispatch->setProperty("kitButton", "filled");
        dispatch->setIcon(framework::kitIcon(QStringLiteral("send"), tokens.kit.white, 16));
        dispatch->setEnabled(bool(onDispatch));
        dispatch->setToolTip(onDispatch ? QStringLiteral("下发方案")
                                        : QStringLiteral("方案发布后可下发"));
        if (onDispatch)
            connect(dispatch, &QPushButton::clicked, this, [onDispatch] { onDispatch(); });
        footer->addWidget(dispatch);
        column->addLayout(footer);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& tokens = framework::AppTheme::tokens();
        painter.setPen(
            QPen(hasFocus() ? tokens.focusRing : tokens.scheme.outlineVariant, hasFocus() ? 2 : 1));
        painter.setBrush(tokens.cardColor);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), _radius, _radius);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Taken, so the release comes here too.
        if (!_onOpen) {
            QFrame::mousePressEvent(event);
            return;
        }
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QFrame::mouseReleaseEvent(event);
        if (_onOpen && rect().contains(event->position().toPoint())) _onOpen();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (_onOpen && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            _onOpen();
            return;
        }
        QFrame::keyPressEvent(event);
    }

private:
    SolutionAction _onOpen;
    int _radius;
};

}  // namespace

SolutionLibraryScreen::SolutionLibraryScreen(std::shared_ptr<const SolutionHost> host,
                                             std::function<void()> onCreate, QWidget* parent)
    : SolutionPaletteScope(host->theme.palette, parent),
      _host(std::move(host)),
      _onCreate(std::move(onCreate)) {
    const auto& tokens = framework::AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 0);
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(24, 0, 24, 0);
    _search = solutionSearchField(QStringLiteral("solution-library-search"),
                                  QStringLiteral("搜索方案名称或编号"), this);
    connect(_search, &QLineEdit::returnPressed, this, [this] {
        _keyword = _search->text();
        reload(true);
    });
    toolbar->addWidget(_search, 1);
    _sceneFilter = new QComboBox(this);
    _sceneFilter->setObjectName(QStringLiteral("solution-library-scene"));
    _sceneFilter->addItem(QStringLiteral("场景：全部"));
    _sceneFilter->addItem(QStringLiteral("医院"), QStringLiteral("clinical"));
    _sceneFilter->addItem(QStringLiteral("科研"), QStringLiteral("research"));
    _sceneFilter->addItem(QStringLiteral("学校"), QStringLiteral("school"));
    connect(_sceneFilter, &QComboBox::activated, this, [this](int index) {
        const QVariant value = _sceneFilter->itemData(index);
        _scene = value.isValid() ? std::optional(value.toString()) : std::nullopt;
        reload(true);
    });
    toolbar->addWidget(_sceneFilter);
    const auto addButton = [&](const char* name, const char* icon, const QString& tip) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setIcon(framework::kitIcon(QLatin1String(icon), tokens.scheme.onSurface, 20));
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        toolbar->addWidget(button);
        return button;
    };
    QToolButton* create = addButton("solution-library-create", "add", QStringLiteral("新增方案"));
    create->setEnabled(bool(_onCreate));
    connect(create, &QToolButton::clicked, this, [this] {
        if (_onCreate) _onCreate();
    });
    QToolButton* refresh = addButton("solution-library-refresh", "refresh", QStringLiteral("刷新"));
    connect(refresh, &QToolButton::clicked, this, [this] { reload(false); });
    column->addLayout(toolbar);
    _content = new SolutionLoadStateView(this);
    column->addWidget(_content, 1);
    _content->showProgress();
}

void SolutionLibraryScreen::showEvent(QShowEvent* event) {
    SolutionPaletteScope::showEvent(event);
    // Shown again after a page stood above it (the composer, another tab of the hub): the
    // current page is asked again, so what was published meanwhile shows. A window the system
    // shows again (restored from its icon) keeps what it had.
    if (std::exchange(_started, true) && event->spontaneous()) return;
    // After the first frame, which shows the progress.
    QTimer::singleShot(0, this, [this] { reload(false); });
}

void SolutionLibraryScreen::reload(bool resetPage) {
    if (resetPage) _page = 1;
    const framework::LatestOnly::Ticket ticket = _latest.ticket();
    _gridHost = nullptr;
    _grid = nullptr;
    _cards.clear();
    if (!_host->permissionChecker->can(SolutionCapability::viewSolutions)) {
        _content->showMessage(QStringLiteral("无权限访问数字方案"));
        return;
    }
    _content->showProgress();
    SolutionQuery query;
    query.current = _page;
    query.size = kPageSize;
    query.keyword = _keyword;
    query.scene = _scene;
    framework::bindTo(
        this, settled(_host->repository->listSolutions(query)),
        [this, ticket](Settled<SolutionPage<DigitalSolution>> result) {
            if (!_latest.isCurrent(ticket)) return;
            if (!result.value) {
                qCWarning(lcSolution) << "solution library load failed:" << result.failure;
                _content->showError(QStringLiteral("数字方案加载失败"), [this] { reload(false); });
                return;
            }
            showPage(*result.value);
        },
        QStringLiteral("solution library load"));
}

void SolutionLibraryScreen::goToPage(int page) {
    if (page < 1 || page == _page) return;
    _page = page;
    reload(false);
}

void SolutionLibraryScreen::showPage(const SolutionPage<DigitalSolution>& page) {
    if (page.records.isEmpty()) {
        _content->showEmpty(QStringLiteral("暂无可用数字方案"), QStringLiteral("inbox"));
        return;
    }
    const bool mayOpen = _host->permissionChecker->can(SolutionCapability::viewSolutionDetail);
    const bool mayBind = _host->permissionChecker->can(SolutionCapability::bindSolution);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = solutionVerticalScroll(QString(), body);
    _gridHost = new QWidget;
    _gridHost->setObjectName(QStringLiteral("solution-library-grid"));
    _grid = new QGridLayout(_gridHost);
    const SolutionLibraryStyle& style = _host->theme.libraryStyle;
    _grid->setContentsMargins(style.gridPadding, 0, style.gridPadding, style.gridPadding);
    _grid->setSpacing(kLibraryCardGap);
    _grid->setAlignment(Qt::AlignTop);
    const std::shared_ptr<SolutionNavigation> navigation = _host->navigation;
    for (const DigitalSolution& solution : page.records) {
        SolutionAction onOpen;
        if (mayOpen)
            onOpen = [navigation, id = solution.solutionId] { navigation->openSolutionDetail(id); };
        SolutionAction onDispatch;
        const QString version = solution.latestPublishedVersion.value_or(QString()).trimmed();
        // A blank version is no version: the server would issue its own default.
        if (mayBind && solution.status == DigitalSolutionStatus::published && !version.isEmpty()) {
            onDispatch = [navigation, id = solution.solutionId,
                          v = *solution.latestPublishedVersion] { navigation->openBinding(id, v); };
        }
        _cards.append(new LibraryCard(solution, style.cardRadius, std::move(onOpen),
                                      std::move(onDispatch), this));
        _cards.last()->setParent(_gridHost);
    }
    _columns = 0;
    _gridHost->installEventFilter(this);
    scroll->setWidget(_gridHost);
    column->addWidget(scroll, 1);
    const int pageCount = libraryPageCount(page.pageInfo);
    if (pageCount > 1) {
        const int current = int(page.pageInfo.current);
        SolutionAction previous;
        if (current >= 2) previous = [this, current] { goToPage(current - 1); };
        SolutionAction next;
        if (current < pageCount) next = [this, current] { goToPage(current + 1); };
        auto* bar = new SolutionPaginationBar(current, pageCount, int(page.pageInfo.size),
                                              std::move(previous), std::move(next), body);
        bar->setContentsMargins(24, 8, 24, 12);
        column->addWidget(bar);
    }
    _content->showContent(body);
    placeCards();
}

bool SolutionLibraryScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _gridHost && event->type() == QEvent::Resize) placeCards();
    return SolutionPaletteScope::eventFilter(watched, event);
}

int SolutionLibraryScreen::columnsFor(int width, const SolutionLibraryStyle& style) {
    return qBound(1, width / qMax(1, style.tileWidth), kLibraryMaxColumns);
}

void SolutionLibraryScreen::placeCards() {
    if (!_grid) return;
    const int columns = columnsFor(_gridHost->width(), _host->theme.libraryStyle);
    if (columns == _columns) return;
    _columns = columns;
    for (QWidget* card : _cards) _grid->removeWidget(card);
    for (int c = 0; c < kLibraryMaxColumns; ++c) _grid->setColumnStretch(c, c < columns ? 1 : 0);
    for (int i = 0; i < _cards.size(); ++i) _grid->addWidget(_cards[i], i / columns, i % columns);
}

}  // namespace solution
