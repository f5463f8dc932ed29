#include "client/features/review/history/history_screen.h"

#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "client/data/research_api.h"
#include "client/data/scoring_api.h"
#include "client/features/review/history/history_cards.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/paginator.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"

namespace client {

namespace {

// A guess until a card is measured: four one-line texts.
constexpr int kHistoryCardEstimate = 110;

// A grid of columns at most 400 wide over a tab's page of records; a card is made when its
// record comes near the viewport.
template <class T, class Card>
framework::VirtualMasonryGrid* historyGrid(const std::optional<framework::PageResult<T>>& page) {
    auto* grid = new framework::VirtualMasonryGrid(400, 20);
    auto* cards = new framework::KeyedCards(
        framework::KeyedCards::madePerEntry(
            [&page](const framework::KeyedCards::Entry& entry) -> QWidget* {
                return new Card((*page->result)[entry.source]);
            },
            kHistoryCardEstimate),
        grid);
    grid->setDelegate(cards);
    grid->setModel(cards);
    return grid;
}

// One tab: the placeholder or the grid over the page-number bar.
QWidget* historyTab(const QString& empty, QStackedWidget* stack,
                    framework::VirtualMasonryGrid* grid, framework::Paginator* pager) {
    auto* tab = new QWidget;
    auto* column = new QVBoxLayout(tab);
    stack->addWidget(new framework::Empty(empty));
    auto* cards = new QWidget;
    auto* cardsColumn = new QVBoxLayout(cards);
    cardsColumn->setContentsMargins(0, 0, 0, 0);
    cardsColumn->addWidget(grid, 1);
    pager->setFixedHeight(48);
    cardsColumn->addWidget(pager);
    stack->addWidget(cards);
    column->addWidget(stack, 1);
    return tab;
}

// The page's cards, each made anew: a new page is a new revision of every place.
template <class T>
void fillHistoryGrid(framework::VirtualMasonryGrid* grid, framework::Paginator* pager,
                     const framework::PageResult<T>& page, quint64 revision) {
    QList<framework::KeyedCards::Entry> entries;
    for (qsizetype i = 0; i < page.result->size(); ++i)
        entries.append({QString::number(i), revision, 0, i});
    static_cast<framework::KeyedCards*>(grid->model())->setEntries(std::move(entries));
    grid->verticalScrollBar()->setValue(0);
    pager->setTotal(page.page.total, page.page.size);
    pager->setCurrentPage(int(std::max<qint64>(1, page.page.current) - 1));
}

template <class T>
bool historyHasCards(const std::optional<framework::PageResult<T>>& page) {
    return page && page->result && !page->result->isEmpty();
}

}  // namespace

HistoryScreen::HistoryScreen(std::shared_ptr<ScoringApi> scoring, std::shared_ptr<ResearchApi> api,
                             QWidget* parent)
    : QWidget(parent),
      _scoring(std::move(scoring)),
      _api(std::move(api)),
      _tabs(new QTabBar),
      _scoringStack(new QStackedWidget),
      _scoringGrid(historyGrid<DwdScoringManual, ScoringHistoryCard>(_scorings)),
      _scoringPager(new framework::Paginator),
      _dialogStack(new QStackedWidget),
      _dialogGrid(historyGrid<DwdRecordInquiry, DialogHistoryCard>(_dialogs)),
      _dialogPager(new framework::Paginator) {
    _tabs->addTab(QStringLiteral("评分记录"));
    _tabs->addTab(QStringLiteral("话轮记录"));
    auto* pages = new QStackedWidget;
    pages->addWidget(
        historyTab(QStringLiteral("暂无评分"), _scoringStack, _scoringGrid, _scoringPager));
    pages->addWidget(
        historyTab(QStringLiteral("暂无话轮"), _dialogStack, _dialogGrid, _dialogPager));
    auto* box = new QWidget;
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->addWidget(_tabs);
    boxColumn->addWidget(pages, 1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new framework::PageAppBar(QStringLiteral("历史记录")));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->addWidget(new framework::CommonContainer(box, -1), 1);
    page->addLayout(body, 1);

    connect(_tabs, &QTabBar::currentChanged, pages, &QStackedWidget::setCurrentIndex);
    connect(_scoringPager, &framework::Paginator::pageChanged, this,
            [this](int index) { queryScorings(index + 1); });
    connect(_dialogPager, &framework::Paginator::pageChanged, this,
            [this](int index) { queryDialogs(index + 1); });
    showScorings();
    showDialogs();
    queryScorings(1);
    queryDialogs(1);
}

int HistoryScreen::scoringView() const { return _scoringStack->currentIndex(); }
int HistoryScreen::dialogView() const { return _dialogStack->currentIndex(); }

void HistoryScreen::queryScorings(qint64 page) {
    framework::bindTo(
        this, _scoring->recordScoringPage(page),
        [this](const framework::PageResult<DwdScoringManual>& result) {
            _scorings = result;
            showScorings();
        },
        QStringLiteral("Loading the scoring history"));
}

void HistoryScreen::queryDialogs(qint64 page) {
    framework::bindTo(
        this, _api->recordDialogPage(page),
        [this](const framework::PageResult<DwdRecordInquiry>& result) {
            _dialogs = result;
            showDialogs();
        },
        QStringLiteral("Loading the dialogue history"));
}

void HistoryScreen::showScorings() {
    const bool cards = historyHasCards(_scorings);
    _scoringStack->setCurrentIndex(cards ? 1 : 0);
    if (cards) fillHistoryGrid(_scoringGrid, _scoringPager, *_scorings, ++_pagesShown);
}

void HistoryScreen::showDialogs() {
    const bool cards = historyHasCards(_dialogs);
    _dialogStack->setCurrentIndex(cards ? 1 : 0);
    if (cards) fillHistoryGrid(_dialogGrid, _dialogPager, *_dialogs, ++_pagesShown);
}

}  // namespace client
