#include "quintarel/widgets/hub/skill_rows_tab.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "framework/widgets/dialogs.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/hub/hub_filters.h"
#include "quintarel/widgets/hub/publish_skill_dialog.h"
#include "quintarel/widgets/hub/skill_source_badge.h"
#include "quintarel/widgets/hub/skill_view_parts.h"

namespace quintarel {

namespace {

constexpr int kInstalledCardHeight = 92;

// A white card that runs `onTap` on a click or Enter.
class TappableCard : public QFrame {
public:
    TappableCard(std::function<void()> onTap, QWidget* parent)
        : QFrame(parent), _onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("installedSkillCard"));
        setStyleSheet(
            QStringLiteral("#installedSkillCard{background:white;border-radius:10px;}"
                           "#installedSkillCard:focus{border:1px solid #438AFF;}"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            _onTap();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            _onTap();
        else
            QFrame::keyPressEvent(event);
    }

private:
    std::function<void()> _onTap;
};

}  // namespace

SkillRowsTab::SkillRowsTab(Mode mode, HubServices services, QWidget* parent)
    : QWidget(parent), _mode(mode), _services(std::move(services)) {
    const bool mine = _mode == Mode::mine;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (mine) {
        const std::shared_ptr<MurnSkillHubStore> store = _services.skills;
        _sources = new HubChoiceChips(
            {{QStringLiteral("all"), QStringLiteral("全部")},
             {QStringLiteral("autoLearned"), QStringLiteral("AI积累")},
             {QStringLiteral("user"), QStringLiteral("用户创建")},
             {QStringLiteral("agent"), QStringLiteral("自动任务")},
             {QStringLiteral("market"), QStringLiteral("来自市场")}},
            [store](QString value) { store->setMySource(value); }, this);
        _sources->setContentsMargins(12, 8, 12, 8);
        column->addWidget(_sources);
        auto* divider = new QFrame(this);
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background:#EEEEEE;"));
        column->addWidget(divider);
    }
    auto* body = new QWidget(this);
    column->addWidget(body, 1);
    _stack = new QStackedLayout(body);
    QWidget* loading = hubLoadingPage(this);
    const HubStatePage empty =
        hubEmptyPage(QStringLiteral("extension"),
                     mine ? QStringLiteral("暂无专长") : QStringLiteral("还没有安装任何专长"),
                     mine ? QStringLiteral("AI 在工作中会自动积累可复用专长")
                          : QStringLiteral("前往「专长市场」浏览并安装专长"),
                     this);
    empty.title->setObjectName(QStringLiteral("skillRowsEmpty"));

    _cards = new framework::KeyedCards(framework::KeyedCards::madePerEntry(
                                           [this](const framework::KeyedCards::Entry& entry) {
                                               return makeCard(_shown[entry.source]);
                                           },
                                           kInstalledCardHeight + 8),
                                       this);
    _list = new framework::VirtualListView(this);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setDelegate(_cards);
    _list->setModel(_cards);
    _stack->addWidget(loading);
    _stack->addWidget(empty.page);
    _stack->addWidget(_list);
    MurnSkillHubStore* store = _services.skills.get();
    connect(store, &MurnSkillHubStore::mySkillsChanged, this, &SkillRowsTab::follow);
    connect(store, &MurnSkillHubStore::isLoadingMyChanged, this, &SkillRowsTab::follow);
    connect(store, &MurnSkillHubStore::selectedMySourceChanged, this, &SkillRowsTab::follow);
    follow();
}

SkillRowsTab::~SkillRowsTab() {
    _list->setModel(nullptr);
    _list->setDelegate(nullptr);
}

int SkillRowsTab::page() const { return _stack->currentIndex(); }

QList<SkillEntry> SkillRowsTab::shownSkills() const { return _shown; }

void SkillRowsTab::follow() {
    _shown =
        _mode == Mode::mine ? _services.skills->filteredMySkills() : _services.skills->mySkills();
    if (_sources) _sources->setSelected(_services.skills->selectedMySource());
    QList<framework::KeyedCards::Entry> entries;
    ++_revision;
    for (qsizetype i = 0; i < _shown.size(); ++i)
        entries.append({.key = _shown[i].id, .revision = _revision, .kind = 0, .source = i});
    _cards->setEntries(std::move(entries));
    if (_services.skills->isLoadingMy())
        _stack->setCurrentIndex(0);
    else
        _stack->setCurrentIndex(_shown.isEmpty() ? 1 : 2);
}

QWidget* SkillRowsTab::makeCard(const SkillEntry& skill) {
    auto* holder = new QWidget;
    auto* outer = new QVBoxLayout(holder);
    outer->setContentsMargins(12, 4, 12, 4);
    auto* card = new TappableCard([this, skill] { openDetail(skill); }, holder);
    card->setFixedHeight(kInstalledCardHeight);
    outer->addWidget(card);
    QHBoxLayout* row = skillCardRow(card);
    row->addWidget(hubIconTile(hubCategoryStyle(skill.category), 48, 24, 10, 0.18, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    QLabel* name = hubText(skill.shownName(), 14, QColor::fromRgba(0xFF1A1A1A), 600, card);
    name->setObjectName(QStringLiteral("installedName"));
    nameRow->addWidget(name);
    nameRow->addWidget(new SkillSourceBadge(skillSourceOf(skill), true, card));
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    const bool mine = _mode == Mode::mine;
    if (!mine || !skill.description.isEmpty()) {
        framework::ElidedLabel* description =
            hubElided(skill.description, 2, 13, QColor::fromRgba(0xFF757575), 400, card);
        description->setObjectName(QStringLiteral("skillRowDescription"));
        texts->addWidget(description);
    }
    if (mine && !skill.tags.isEmpty()) {
        addSkillCardTags(texts, skill.tags.mid(0, 4), QStringLiteral("skillRowTag"), card);
    }
    if (!mine && skill.useCount > 0) {
        QLabel* usage = hubText(
            QStringLiteral("使用 ") + QString::number(skill.useCount) + QStringLiteral(" 次"), 11,
            QColor::fromRgba(0xFFBDBDBD), 400, card);
        usage->setObjectName(QStringLiteral("installedUsage"));
        texts->addWidget(usage);
    }
    row->addLayout(texts, 1);
    if (skill.marketSkillId) {
        auto* uninstall = new QPushButton(QStringLiteral("卸载"), card);
        uninstall->setObjectName(QStringLiteral("installedUninstall"));
        uninstall->setFlat(true);
        uninstall->setStyleSheet(QStringLiteral("color:#E53935;"));
        connect(uninstall, &QPushButton::clicked, this, [this, skill] { askUninstall(skill); });
        row->addWidget(uninstall);
    } else {
        if (mine) {
            auto* publish = new QToolButton(card);
            publish->setObjectName(QStringLiteral("skillRowPublish"));
            publish->setToolTip(QStringLiteral("发布到市场"));
            publish->setAutoRaise(true);
            publish->setIcon(framework::kitIcon(QStringLiteral("upload"),
                                                framework::AppColors::mainColor(), 20));
            connect(publish, &QToolButton::clicked, this, [this, skill] { openPublish(skill); });
            row->addWidget(publish);
        }
        QToolButton* remove = skillDeleteButton(QStringLiteral("installedDelete"), card);
        connect(remove, &QToolButton::clicked, this, [this, skill] { askDelete(skill); });
        row->addWidget(remove);
    }
    return holder;
}

void SkillRowsTab::askDelete(const SkillEntry& skill) {
    const std::shared_ptr<MurnSkillHubStore> store = _services.skills;
    framework::bindTo(
        this, askSkillDeletion(this, skill),
        [store, skill](std::optional<bool> yes) {
            if (yes == true)
                framework::fireAndForget(store->removeMySkill(skill),
                                         QStringLiteral("InstalledTab: delete"));
        },
        QStringLiteral("InstalledTab: delete"));
}

void SkillRowsTab::askUninstall(const SkillEntry& skill) {
    const std::shared_ptr<MurnSkillHubStore> store = _services.skills;
    framework::bindTo(
        this,
        framework::showConfirm(this,
                               _mode == Mode::mine
                                   ? QStringLiteral("确认从当前 Murn 卸载市场技能「") +
                                         skill.shownName() + QStringLiteral("」？")
                                   : QStringLiteral("确认移除专长「") + skill.shownName() +
                                         QStringLiteral("」？将从当前助理移除。"),
                               {.confirmButtonText = QStringLiteral("卸载"),
                                .dialogType = framework::DialogType::error,
                                .title = QStringLiteral("移除专长")}),
        [store, skill](std::optional<bool> yes) {
            if (yes == true && skill.marketSkillId)
                framework::fireAndForget(store->uninstallSkill(*skill.marketSkillId),
                                         QStringLiteral("InstalledTab: uninstall"));
        },
        QStringLiteral("InstalledTab: uninstall"));
}

void SkillRowsTab::openDetail(const SkillEntry& skill) {
    const SkillSheet parts =
        startSkillSheet(QStringLiteral("installedDetail"), skill.category, 0.18);
    QWidget* sheet = parts.sheet;
    QVBoxLayout* column = parts.column;
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(hubText(skill.shownName(), 16, QColor::fromRgba(0xFF1A1A1A), 700, sheet));
    if (_mode == Mode::mine)
        nameRow->addWidget(new SkillSourceBadge(skillSourceOf(skill), false, sheet));
    nameRow->addStretch(1);
    parts.texts->addLayout(nameRow);
    if (!skill.description.isEmpty()) {
        QLabel* description =
            hubText(skill.description, 13, QColor::fromRgba(0xFF757575), 400, sheet);
        description->setWordWrap(true);
        parts.texts->addWidget(description);
    }
    QToolButton* close = finishSkillSheetHeader(parts);
    if (_mode == Mode::mine && !skill.tags.isEmpty()) {
        QWidget* tags = skillTagFlow(skill.tags, sheet);
        tags->setObjectName(QStringLiteral("skillDetailTags"));
        column->addWidget(tags);
    }
    addSkillSheetBody(column, skill.content, sheet);
    framework::BottomSheetOverlay* overlay = framework::BottomSheetOverlay::open(
        this, sheet,
        {.initial = _mode == Mode::mine ? 0.80 : 0.75, .minimum = 0.4, .maximum = 0.95},
        {.topRadius = 16, .background = QColor(Qt::white)});
    connect(close, &QToolButton::clicked, overlay, &framework::BottomSheetOverlay::close);
}

void SkillRowsTab::openPublish(const SkillEntry& skill) {
    PublishSkillDialog::open(this, skill, _services.skills);
}

}  // namespace quintarel
