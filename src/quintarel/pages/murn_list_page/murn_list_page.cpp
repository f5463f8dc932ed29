#include "quintarel/pages/murn_list_page/murn_list_page.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/button_row_focus.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/push_widget_page.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "quintarel/pages/murn_dashboard_page/murn_dashboard_page.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/create_murn_dialog.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/murn_time_texts.h"
#include "quintarel/widgets/snack_bar/murn_snack_bar.h"

namespace quintarel {

namespace {

constexpr int kListItemKind = 0;
constexpr int kListSectionKind = 1;
constexpr int kDeletedToastMs = 2000;
const QColor kListGrey = QColor::fromRgba(0xFF9E9E9E);
const QColor kListInk = QColor::fromRgba(0xFF212121);
const QString kSectionKey = QStringLiteral("section");

QString listIconName(const models::MurnProfile& murn) {
    return hubResIconName(framework::ResIcons::value(murn.icon));
}

QPushButton* listAction(const QString& label, const QString& icon, const QColor& color, bool filled,
                        QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setObjectName(QStringLiteral("listAction"));
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(framework::kitIcon(icon, filled ? QColor(Qt::white) : color, 16));
    button->setStyleSheet(
        filled ? QStringLiteral("QPushButton{background:%1;color:white;border:none;"
                                "border-radius:8px;padding:7px 14px;}")
                     .arg(color.name())
               : QStringLiteral("QPushButton{background:white;color:%1;border:1px solid %1;"
                                "border-radius:8px;padding:6px 13px;}")
                     .arg(color.name()));
    return button;
}

void clearListLayout(QLayout* layout) {
    // Later: an action may be rebuilding the panel from its own click.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        if (QLayout* inner = item->layout()) clearListLayout(inner);
        delete item;
    }
}

}  // namespace

MurnListPage::MurnListPage(std::function<void(qint64)> onChat, MurnPageServices services,
                           QWidget* parent)
    : QWidget(parent), _onChat(std::move(onChat)), _services(std::move(services)) {
    setObjectName(QStringLiteral("murnListPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#murnListPage{background:#F5F6F8;}"));
    const QColor main = framework::AppColors::mainColor();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _create = new QPushButton(QStringLiteral("新建助理"));
    _create->setObjectName(QStringLiteral("listCreate"));
    _create->setFlat(true);
    _create->setIcon(framework::kitIcon(QStringLiteral("add"), main, 18));
    connect(_create, &QPushButton::clicked, this,
            [this] { CreateMurnDialog::open(this, _services); });
    column->addWidget(
        new framework::PageAppBar(kEmojiMark + QStringLiteral(" 我的助理"), {_create}, this));

    auto* body = new QWidget(this);
    _stack = new QStackedLayout(body);
    column->addWidget(body, 1);
    _stack->addWidget(hubLoadingPage(body));

    auto* empty = new QWidget(body);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    QLabel* mark = hubText(kEmojiMark, 56, kListInk, 400, empty);
    emptyColumn->addWidget(mark, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(hubText(QStringLiteral("还没有助理"), 15, kListGrey, 400, empty), 0,
                           Qt::AlignHCenter);
    QPushButton* emptyCreate =
        listAction(QStringLiteral("新建助理"), QStringLiteral("add"), main, true, empty);
    emptyCreate->setObjectName(QStringLiteral("listEmptyCreate"));
    connect(emptyCreate, &QPushButton::clicked, this,
            [this] { CreateMurnDialog::open(this, _services); });
    emptyColumn->addWidget(emptyCreate, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    _stack->addWidget(empty);

    _panes = new QWidget(body);
    auto* panes = new QHBoxLayout(_panes);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    _cards = new framework::KeyedCards(
        framework::KeyedCards::madePerEntry(
            [this](const framework::KeyedCards::Entry& entry) -> QWidget* {
                if (entry.kind == kListSectionKind) {
                    QLabel* label =
                        hubText(QStringLiteral("自建助理"), 12, kListGrey, 500, nullptr);
                    label->setObjectName(QStringLiteral("listSection"));
                    label->setContentsMargins(16, 10, 8, 4);
                    return label;
                }
                return makeItem(_rows[entry.source]);
            },
            60),
        this);
    _list = new framework::VirtualListView(_panes);
    _list->setObjectName(QStringLiteral("murnList"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setDelegate(_cards);
    _list->setModel(_cards);
    panes->addWidget(_list);
    _divider = new QFrame(_panes);
    _divider->setFixedWidth(1);
    _divider->setStyleSheet(QStringLiteral("background:#E0E0E0;"));
    panes->addWidget(_divider);
    auto* scroll = new QScrollArea(_panes);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    _detailHost = scroll;
    auto* detailHolder = new QWidget(scroll);
    _detailColumn = new QVBoxLayout(detailHolder);
    _detailColumn->setContentsMargins(24, 20, 24, 24);
    scroll->setWidget(detailHolder);
    panes->addWidget(scroll, 1);
    _stack->addWidget(_panes);

    if (_services.murns) {
        MurnStore* store = _services.murns.get();
        connect(store, &MurnStore::murnsChanged, this, &MurnListPage::rebuild);
        connect(store, &MurnStore::activeMurnIdChanged, this, &MurnListPage::rebuild);
        connect(store, &MurnStore::workspaceSummariesChanged, this, &MurnListPage::rebuild);
        connect(store, &MurnStore::isLoadingChanged, this, &MurnListPage::rebuild);
    }
    rebuild();
    QTimer::singleShot(0, this, [this] {
        if (!_services.murns || _services.murns->murns().isEmpty()) return;
        _selected = _services.murns->activeMurnId().value_or(_services.murns->murns().first().id);
        rebuild();
    });
}

MurnListPage::~MurnListPage() {
    _list->setModel(nullptr);
    _list->setDelegate(nullptr);
}

int MurnListPage::page() const { return _stack->currentIndex(); }

QStringList MurnListPage::rowKeys() const {
    QStringList keys;
    for (const framework::KeyedCards::Entry& entry : _cards->entries()) keys.append(entry.key);
    return keys;
}

QPushButton* MurnListPage::detailAction(const QString& label) const {
    return framework::buttonLabelled(_detailActions, label);
}

void MurnListPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if ((event->size().width() >= kTwoPaneWidth) != _twoPane) rebuild();
}

void MurnListPage::rebuild() {
    // The keyboard's place before the rebuild: a Murn's item, or a detail action by its label
    // and its place in the row (an action that goes hands the focus to the one after it).
    const framework::ButtonRowFocus focusedAction(_detailActions);
    QWidget* focused = QApplication::focusWidget();
    std::optional<qint64> focusedItem;
    if (focused && focused->objectName() == QLatin1String("listItem") &&
        _list->isAncestorOf(focused))
        focusedItem = focused->property("murnId").toLongLong();
    _twoPane = width() >= kTwoPaneWidth;
    const bool loading = _services.murns && _services.murns->isLoading();
    const QList<models::MurnProfile> murns =
        _services.murns ? _services.murns->murns() : QList<models::MurnProfile>{};
    if (loading) {
        _stack->setCurrentIndex(0);
        return;
    }
    if (murns.isEmpty()) {
        _stack->setCurrentIndex(1);
        return;
    }
    _stack->setCurrentIndex(2);
    _list->setFixedWidth(_twoPane ? kListWidth : QWIDGETSIZE_MAX);
    if (!_twoPane) _list->setMinimumWidth(0);
    _divider->setVisible(_twoPane);
    _detailHost->setVisible(_twoPane);

    _rows.clear();
    QList<framework::KeyedCards::Entry> entries;
    ++_revision;
    if (const std::optional<models::MurnProfile> first = _services.murns->defaultMurn()) {
        _rows.append(*first);
        entries.append({.key = QString::number(first->id), .revision = _revision, .source = 0});
    }
    const QList<models::MurnProfile> custom = _services.murns->customMurns();
    if (!custom.isEmpty())
        entries.append({.key = kSectionKey, .revision = _revision, .kind = kListSectionKind});
    for (const models::MurnProfile& murn : custom) {
        entries.append(
            {.key = QString::number(murn.id), .revision = _revision, .source = _rows.size()});
        _rows.append(murn);
    }
    _cards->setEntries(entries);
    rebuildDetail();
    if (focusedItem) {
        _list->relayout();
        if (QWidget* live = _list->liveWidget(QString::number(*focusedItem)))
            if (auto* item = live->findChild<QPushButton*>(QStringLiteral("listItem")))
                item->setFocus(Qt::OtherFocusReason);
    } else {
        focusedAction.restore(_detailActions);
    }
}

QWidget* MurnListPage::makeItem(const models::MurnProfile& murn) {
    const bool selected = _selected == murn.id;
    const bool active = _services.murns->activeMurnId() == murn.id;
    auto* item = new QPushButton;
    item->setObjectName(QStringLiteral("listItem"));
    item->setProperty("murnId", murn.id);
    item->setCursor(Qt::PointingHandCursor);
    item->setMinimumHeight(56);
    item->setStyleSheet(
        QStringLiteral("QPushButton#listItem{background:white;border:none;"
                       "border-radius:10px;margin:3px 8px;text-align:left;}"));
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(18, 8, 16, 8);
    row->setSpacing(10);
    row->addWidget(hubIcon(listIconName(murn), framework::AppColors::mainColor(), 22, item));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    framework::ElidedLabel* name =
        hubElided(murn.name, 1, 14, kListInk, selected ? 600 : 400, item);
    name->setObjectName(QStringLiteral("listItemName"));
    nameRow->addWidget(name, 1);
    if (active) {
        QLabel* badge =
            hubPill(QStringLiteral("激活"), QColor::fromRgba(0xFF388E3C), 0.12, 11, 600, 6, item);
        badge->setObjectName(QStringLiteral("listActiveBadge"));
        nameRow->addWidget(badge);
    }
    texts->addLayout(nameRow);
    const auto summary = _services.murns->workspaceSummaries().constFind(murn.id);
    QString second;
    if (summary != _services.murns->workspaceSummaries().constEnd() && summary->lastSessionAt)
        second = murnLastActiveTime(*summary->lastSessionAt, QDateTime::currentDateTime());
    else
        second = murn.description.value_or(QStringLiteral("暂无活动"));
    framework::ElidedLabel* line = hubElided(second, 1, 12, kListGrey, 400, item);
    line->setObjectName(QStringLiteral("listItemLine"));
    texts->addWidget(line);
    row->addLayout(texts, 1);
    for (QWidget* child : item->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    const qint64 id = murn.id;
    connect(item, &QPushButton::clicked, this, [this, id] { tapMurn(id); });
    return item;
}

void MurnListPage::tapMurn(qint64 id) {
    if (!_twoPane) {
        openDashboard(id);
        return;
    }
    _selected = id;
    rebuild();
}

void MurnListPage::openDashboard(qint64 id) {
    framework::pushWidgetPage(this, new MurnDashboardPage(id, {}, _services),
                              QStringLiteral("murn-dashboard-%1").arg(id));
}

void MurnListPage::rebuildDetail() {
    clearListLayout(_detailColumn);
    _detailActions.clear();
    _detail = nullptr;
    _activeChip = nullptr;
    if (!_twoPane) return;
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("listDetail"));
    _detail = panel;
    _detailColumn->addWidget(panel);
    _detailColumn->addStretch(1);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    if (!_selected) {
        QLabel* hint = hubText(QStringLiteral("请选择一个助理"), 14, kListGrey, 400, panel);
        hint->setObjectName(QStringLiteral("listNoSelection"));
        column->addWidget(hint, 0, Qt::AlignCenter);
        return;
    }
    const std::optional<models::MurnProfile> found = _services.murns->findMurn(*_selected);
    if (!found) return;
    const models::MurnProfile& murn = *found;
    const QColor main = framework::AppColors::mainColor();
    const QDateTime now = QDateTime::currentDateTime();

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    QLabel* tile = hubIconTile({listIconName(murn), main}, 56, 28, 12, 0.1, panel);
    header->addWidget(tile, 0, Qt::AlignTop);
    auto* headerTexts = new QVBoxLayout;
    headerTexts->setSpacing(6);
    QLabel* name = hubText(murn.name, 22, kListInk, 700, panel);
    name->setObjectName(QStringLiteral("listDetailName"));
    headerTexts->addWidget(name);
    if (murn.description && !murn.description->isEmpty()) {
        QLabel* description =
            hubText(*murn.description, 13, QColor::fromRgba(0xFF616161), 400, panel);
        description->setObjectName(QStringLiteral("listDetailDescription"));
        description->setWordWrap(true);
        headerTexts->addWidget(description);
    }
    if (!murn.domains.isEmpty()) {
        auto* tags = new QWidget(panel);
        auto* flow = new framework::FlowLayout(6, 6, tags);
        flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString& domain : murn.domains)
            flow->addWidget(hubPill(domain, QColor::fromRgba(0xFF2196F3), 0.08, 12, 500, 6, tags));
        headerTexts->addWidget(tags);
    }
    header->addLayout(headerTexts, 1);
    column->addLayout(header);

    const auto found_summary = _services.murns->workspaceSummaries().constFind(murn.id);
    const std::optional<models::MurnWorkspaceSummary> summary =
        found_summary == _services.murns->workspaceSummaries().constEnd()
            ? std::nullopt
            : std::optional(*found_summary);
    const models::MurnWorkspaceSummary figures =
        summary.value_or(models::MurnWorkspaceSummary::empty(QString::number(murn.id)));
    struct Figure {
        QString label;
        QString value;
        QString icon;
    };
    const QList<Figure> cards = {
        {QStringLiteral("今日对话"),
         QString::number(figures.todayActivityCount) + QStringLiteral(" 条"),
         QStringLiteral("chat_bubble_outline")},
        {QStringLiteral("累计对话"),
         QString::number(figures.totalActivityCount) + QStringLiteral(" 条"),
         QStringLiteral("history")},
        {QStringLiteral("专长"), QString::number(figures.skillCount) + QStringLiteral(" 个"),
         QStringLiteral("extension")},
        {QStringLiteral("笔记更新"),
         figures.lastMemoryUpdateAt ? murnListDate(*figures.lastMemoryUpdateAt, now)
                                    : QStringLiteral("未更新"),
         QStringLiteral("notes")},
    };
    auto* grid = new QWidget(panel);
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(10);
    for (int i = 0; i < cards.size(); ++i) {
        auto* card = new QWidget(grid);
        card->setObjectName(QStringLiteral("listFigure"));
        card->setAttribute(Qt::WA_StyledBackground);
        card->setStyleSheet(QStringLiteral("#listFigure{background:white;border-radius:10px;}"));
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(12, 10, 12, 10);
        cardColumn->addWidget(hubIcon(cards[i].icon, main, 20, card));
        QLabel* value = hubText(cards[i].value, 15, kListInk, 700, card);
        value->setObjectName(QStringLiteral("listFigureValue"));
        value->setProperty("label", cards[i].label);
        cardColumn->addWidget(value);
        cardColumn->addWidget(hubText(cards[i].label, 12, kListGrey, 400, card));
        gridLayout->addWidget(card, i / 3, i % 3);
    }
    for (int c = 0; c < 3; ++c) gridLayout->setColumnStretch(c, 1);
    column->addWidget(grid);

    column->addWidget(hubText(QStringLiteral("最近活动"), 15, kListInk, 600, panel));
    auto* box = new QWidget(panel);
    box->setObjectName(QStringLiteral("listRecent"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral(
        "#listRecent{background:white;border:1px solid #E5E7EB;border-radius:10px;}"));
    auto* recent = new QVBoxLayout(box);
    recent->setContentsMargins(14, 10, 14, 10);
    const auto line = [&](const QString& icon, const QString& text, const QColor& color) {
        auto* row = new QHBoxLayout;
        row->addWidget(hubIcon(icon, color, 16, box));
        QLabel* label = hubText(text, 13, color, 400, box);
        label->setObjectName(QStringLiteral("listRecentLine"));
        row->addWidget(label, 1);
        recent->addLayout(row);
    };
    const QColor ink = QColor::fromRgba(0xFF424242);
    if (summary && summary->lastSessionAt)
        line(QStringLiteral("access_time"),
             QStringLiteral("最近会话：") + murnListDate(*summary->lastSessionAt, now), ink);
    if (summary && summary->todayActivityCount > 0)
        line(QStringLiteral("chat_bubble_outline"),
             QStringLiteral("今日对话 ") + QString::number(summary->todayActivityCount) +
                 QStringLiteral(" 次"),
             ink);
    if (summary && summary->lastMemoryUpdateAt)
        line(QStringLiteral("notes"),
             QStringLiteral("笔记更新于 ") + murnListDate(*summary->lastMemoryUpdateAt, now), ink);
    if (!summary || (summary->todayActivityCount == 0 && !summary->lastSessionAt)) {
        QLabel* none = hubText(QStringLiteral("暂无记录"), 12, kListGrey, 400, box);
        none->setObjectName(QStringLiteral("listRecentNone"));
        recent->addWidget(none);
    }
    column->addWidget(box);

    auto* actions = new QWidget(panel);
    auto* flow = new framework::FlowLayout(8, 8, actions);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    flow->setContentsMargins(0, 0, 0, 0);
    const qint64 id = murn.id;
    const auto add = [&](QPushButton* button, std::function<void()> run) {
        connect(button, &QPushButton::clicked, this, std::move(run));
        flow->addWidget(button);
        _detailActions.append(button);
    };
    add(listAction(QStringLiteral("仪表盘"), QStringLiteral("dashboard_outlined"), main, true,
                   actions),
        [this, id] { openDashboard(id); });
    add(listAction(QStringLiteral("开始对话"), QStringLiteral("chat_bubble_outline"), main, true,
                   actions),
        [this, id] {
            if (_onChat) _onChat(id);
        });
    if (_services.murns->activeMurnId() != id) {
        add(listAction(QStringLiteral("切换到此助理"), QStringLiteral("play"), main, true, actions),
            [this, id] {
                framework::bindTo(
                    this, _services.murns->switchMurn(id), [] {},
                    QStringLiteral("MurnListPage: switchMurn"));
            });
    } else {
        QLabel* chip = hubPill(QStringLiteral("✓ 当前激活"), QColor::fromRgba(0xFF388E3C), 0.12, 13,
                               600, 8, actions);
        chip->setObjectName(QStringLiteral("listActiveChip"));
        _activeChip = chip;
        flow->addWidget(chip);
    }
    add(listAction(QStringLiteral("配置"), QStringLiteral("tune"), QColor::fromRgba(0xFF616161),
                   false, actions),
        [id] {
            framework::Application::emit(framework::EventType::routerPush,
                                         QStringLiteral("/murns/%1/config").arg(id));
        });
    if (murn.type == models::MurnType::custom)
        add(listAction(QStringLiteral("删除"), QStringLiteral("delete"),
                       QColor::fromRgba(0xFFE53935), false, actions),
            [this, murn] { _confirmDelete(murn); });
    column->addWidget(actions);
}

void MurnListPage::_confirmDelete(const models::MurnProfile& murn) {
    if (!_services.murns) return;
    auto run = [](QPointer<MurnListPage> page, std::shared_ptr<MurnStore> store, QString name,
                  qint64 id) -> QCoro::Task<bool> {
        QCoro::Task<std::optional<bool>> asking =
            framework::showConfirm(page,
                                   QStringLiteral("确定要删除「") + name +
                                       QStringLiteral("」吗？\n此操作无法撤销，相关数据将被归档。"),
                                   {.confirmButtonText = QStringLiteral("删除"),
                                    .dialogType = framework::DialogType::error,
                                    .title = QStringLiteral("删除助理")});
        const std::optional<bool> yes = co_await std::move(asking);
        if (yes != true || !page) co_return false;
        QCoro::Task<bool> remove = store->deleteMurn(id);
        co_return co_await std::move(remove);
    };
    const QString name = murn.name;
    framework::bindTo(
        this, run(this, _services.murns, name, murn.id),
        [this, name](bool deleted) {
            if (!deleted) return;
            _selected = _services.murns->activeMurnId();
            rebuild();
            showMurnSnackBar(this, name + QStringLiteral(" 已删除"), true, kDeletedToastMs);
        },
        QStringLiteral("MurnListPage: delete"));
}

}  // namespace quintarel
