#include "quintarel/pages/skill_browser_page/skill_browser_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/push_widget_page.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/widgets/back_arrow_button.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/hub/hub_filters.h"
#include "quintarel/widgets/hub/skill_view_parts.h"
#include "quintarel/widgets/murn_skill_hub.h"
#include "quintarel/widgets/swipe_card.h"

namespace quintarel {

namespace {

constexpr int kBrowserCardHeight = 96;
const QColor kBrowserRed = QColor::fromRgba(0xFFE53935);

QCoro::Task<QList<SkillEntry>> loadBrowserSkills(std::shared_ptr<SkillRegistry> registry,
                                                 QString murnId) {
    QCoro::Task<QList<SkillEntry>> load = registry->listAll(std::move(murnId));
    co_return co_await std::move(load);
}

// The error text of a failed delete, or none. After a delete the Murn's figures are counted
// again, so its skill count follows.
QCoro::Task<std::optional<QString>> deleteBrowserSkill(std::shared_ptr<SkillRegistry> registry,
                                                       std::shared_ptr<MurnStore> murns,
                                                       qint64 murnId, QString dirName,
                                                       QString name) {
    std::optional<QString> failure;
    try {
        QCoro::Task<> remove =
            registry->deleteSkill(QString::number(murnId), std::move(dirName), std::move(name));
        co_await std::move(remove);
    } catch (...) {
        failure = framework::errorText(std::current_exception());
        qCWarning(lcQuintarel).noquote() << "SkillBrowserPage: delete failed" << *failure;
    }
    if (!failure) {
        QCoro::Task<> recount = murns->refreshSummary(murnId);
        co_await std::move(recount);
    }
    co_return failure;
}

}  // namespace

SkillBrowserPage::SkillBrowserPage(HubServices services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)) {
    setObjectName(QStringLiteral("skillBrowserPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#skillBrowserPage{background:#F5F6F8;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 10, 12, 6);
    barRow->addWidget(
        new framework::BackArrowButton(bar, [this] { framework::popWidgetPage(this); }));
    barRow->addWidget(
        hubText(QStringLiteral("专长库"), 18, QColor::fromRgba(0xFF1A1A1A), 700, bar));
    barRow->addStretch(1);
    _hubButton = new QToolButton(bar);
    _hubButton->setObjectName(QStringLiteral("browserHub"));
    _hubButton->setAutoRaise(true);
    _hubButton->setToolTip(QStringLiteral("专长市场"));
    _hubButton->setIcon(
        framework::kitIcon(QStringLiteral("travel_explore"), QColor::fromRgba(0xFF616161), 22));
    _refresh = new QToolButton(bar);
    _refresh->setObjectName(QStringLiteral("browserRefresh"));
    _refresh->setAutoRaise(true);
    _refresh->setToolTip(QStringLiteral("刷新"));
    _refresh->setIcon(
        framework::kitIcon(QStringLiteral("refresh"), QColor::fromRgba(0xFF616161), 22));
    barRow->addWidget(_hubButton);
    barRow->addWidget(_refresh);
    column->addWidget(bar);
    connect(_hubButton, &QToolButton::clicked, this, &SkillBrowserPage::openHub);
    connect(_refresh, &QToolButton::clicked, this, [this] {
        _loading = true;
        rebuild();
        _loadSkills();
    });

    auto* body = new QWidget(this);
    column->addWidget(body, 1);
    _stack = new QStackedLayout(body);
    QWidget* loading = hubLoadingPage(body);
    const HubStatePage empty =
        hubEmptyPage(QStringLiteral("extension"), QStringLiteral("暂无专长"),
                     QStringLiteral("AI 在工作中会自动积累可复用专长"), body);
    empty.title->setObjectName(QStringLiteral("browserEmpty"));
    auto* listPage = new QWidget(body);
    auto* listColumn = new QVBoxLayout(listPage);
    listColumn->setContentsMargins(12, 4, 12, 0);
    _search = new HubSearchField(QStringLiteral("搜索专长名称、标签、描述…"), listPage);
    listColumn->addWidget(_search);
    _chipsHolder = new QWidget(listPage);
    (new QVBoxLayout(_chipsHolder))->setContentsMargins(0, 6, 0, 6);
    listColumn->addWidget(_chipsHolder);
    _noMatch =
        hubText(QStringLiteral("没有匹配的专长"), 14, QColor::fromRgba(0xFF9E9E9E), 400, listPage);
    _noMatch->setObjectName(QStringLiteral("browserNoMatch"));
    _noMatch->setAlignment(Qt::AlignCenter);
    listColumn->addWidget(_noMatch, 1);
    _cards = new framework::KeyedCards(framework::KeyedCards::madePerEntry(
                                           [this](const framework::KeyedCards::Entry& entry) {
                                               return makeCard(_shown[entry.source]);
                                           },
                                           kBrowserCardHeight + 8),
                                       this);
    _list = new framework::VirtualListView(listPage);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setDelegate(_cards);
    _list->setModel(_cards);
    listColumn->addWidget(_list, 1);
    _stack->addWidget(loading);
    _stack->addWidget(empty.page);
    _stack->addWidget(listPage);
    connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        _query = text;
        _search->setClearShown(!text.isEmpty());
        rebuild();
    });
    rebuild();
    _loadSkills();
}

SkillBrowserPage::~SkillBrowserPage() {
    _list->setModel(nullptr);
    _list->setDelegate(nullptr);
}

int SkillBrowserPage::page() const { return _stack->currentIndex(); }

void SkillBrowserPage::_loadSkills() {
    const std::optional<qint64> murnId =
        _services.murns ? _services.murns->activeMurnId() : std::nullopt;
    if (!murnId || !_services.registry) {
        _loading = false;
        rebuild();
        return;
    }
    auto run = [](std::shared_ptr<SkillRegistry> registry,
                  QString id) -> QCoro::Task<std::optional<QList<SkillEntry>>> {
        try {
            QCoro::Task<QList<SkillEntry>> load = loadBrowserSkills(std::move(registry), id);
            co_return co_await std::move(load);
        } catch (...) {
            qCWarning(lcQuintarel).noquote() << "SkillBrowserPage: load failed"
                                             << framework::errorText(std::current_exception());
        }
        co_return std::nullopt;
    };
    framework::bindTo(
        this, run(_services.registry, QString::number(*murnId)),
        [this](std::optional<QList<SkillEntry>> skills) {
            if (skills) _skills = std::move(*skills);
            _loading = false;
            rebuild();
        },
        QStringLiteral("SkillBrowserPage: load"));
}

QList<SkillEntry> SkillBrowserPage::shownSkills() const {
    const QString query = _query.toLower();
    QList<SkillEntry> shown;
    for (const SkillEntry& skill : _skills) {
        if (_category != QLatin1String("all") && skill.category != _category) continue;
        // The name as shown is searched too: a market skill's title is what the reader knows.
        bool matches = query.isEmpty() || skill.name.toLower().contains(query) ||
                       skill.shownName().toLower().contains(query) ||
                       skill.description.toLower().contains(query);
        for (const QString& tag : skill.tags) matches = matches || tag.toLower().contains(query);
        if (matches) shown.append(skill);
    }
    return shown;
}

void SkillBrowserPage::rebuild() {
    if (_loading) {
        _stack->setCurrentIndex(0);
        return;
    }
    if (_skills.isEmpty()) {
        _stack->setCurrentIndex(1);
        return;
    }
    QStringList categories;
    for (const SkillEntry& skill : _skills)
        if (!categories.contains(skill.category)) categories.append(skill.category);
    std::sort(categories.begin(), categories.end());
    if (!categories.contains(_category)) _category = QStringLiteral("all");
    if (_chips) {
        _chips->hide();
        _chips->deleteLater();
        _chips = nullptr;
    }
    if (categories.size() >= 2) {
        QList<QPair<QString, QString>> choices{{QStringLiteral("all"), QStringLiteral("全部")}};
        for (const QString& category : categories) choices.append({category, category});
        _chips = new HubChoiceChips(
            choices,
            [this](QString value) {
                _category = value;
                rebuild();
            },
            _chipsHolder);
        _chips->setSelected(_category);
        _chipsHolder->layout()->addWidget(_chips);
    }
    _chipsHolder->setVisible(_chips != nullptr);
    _shown = shownSkills();
    QList<framework::KeyedCards::Entry> entries;
    ++_revision;
    for (qsizetype i = 0; i < _shown.size(); ++i)
        entries.append({.key = _shown[i].id, .revision = _revision, .kind = 0, .source = i});
    _cards->setEntries(std::move(entries));
    _noMatch->setVisible(_shown.isEmpty());
    _list->setVisible(!_shown.isEmpty());
    _stack->setCurrentIndex(2);
}

QWidget* SkillBrowserPage::makeCard(const SkillEntry& skill) {
    auto* holder = new QWidget;
    auto* outer = new QVBoxLayout(holder);
    outer->setContentsMargins(0, 4, 0, 4);
    auto* face = new QFrame;
    face->setObjectName(QStringLiteral("browserFace"));
    face->setStyleSheet(QStringLiteral("#browserFace{background:white;border-radius:10px;}"));
    QHBoxLayout* row = skillCardRow(face);
    row->addWidget(hubIconTile(hubCategoryStyle(skill.category), 44, 22, 10, 0.10, face));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    QLabel* name = hubText(skill.shownName(), 14, QColor::fromRgba(0xFF1A1A1A), 700, face);
    name->setObjectName(QStringLiteral("browserName"));
    nameRow->addWidget(name);
    if (skill.useCount > 0) {
        QLabel* usage = hubPill(QString::number(skill.useCount) + QStringLiteral("次"),
                                QColor::fromRgba(0xFF4CAF50), 0.12, 11, 500, 4, face);
        usage->setObjectName(QStringLiteral("browserUsage"));
        nameRow->addWidget(usage);
    }
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    texts->addWidget(hubElided(skill.description, 2, 13, QColor::fromRgba(0xFF757575), 400, face));
    if (!skill.tags.isEmpty()) {
        addSkillCardTags(texts, skill.tags.mid(0, 5), QStringLiteral("browserTag"), face);
    }
    row->addLayout(texts, 1);
    QToolButton* remove = skillDeleteButton(QStringLiteral("browserDelete"), face);
    connect(remove, &QToolButton::clicked, this, [this, skill] { askDelete(skill); });
    row->addWidget(remove);
    auto* card = new SwipeCard(
        face, [this, skill] { openDetail(skill); },
        [this, skill, holder] {
            auto* swiped = holder->findChild<SwipeCard*>();
            QPointer<SwipeCard> guard(swiped);
            askDelete(skill, [guard] {
                if (guard) guard->slideBack();
            });
        },
        holder);
    card->setObjectName(QStringLiteral("browserCard"));
    card->setFixedHeight(kBrowserCardHeight);
    outer->addWidget(card);
    return holder;
}

void SkillBrowserPage::askDelete(const SkillEntry& skill, std::function<void()> onNo) {
    framework::bindTo(
        this, askSkillDeletion(this, skill),
        [this, skill, onNo](std::optional<bool> yes) {
            if (yes == true)
                _deleteSkill(skill);
            else if (onNo)
                onNo();
        },
        QStringLiteral("SkillBrowserPage: delete question"));
}

void SkillBrowserPage::_deleteSkill(const SkillEntry& skill) {
    const std::optional<models::MurnProfile> murn =
        _services.murns ? _services.murns->activeMurn() : std::nullopt;
    if (!murn || !_services.registry) return;
    const QString id = skill.id;
    framework::bindTo(
        this,
        deleteBrowserSkill(_services.registry, _services.murns, murn->id, murn->dir, skill.name),
        [this, id](std::optional<QString> failure) {
            if (failure) {
                framework::Application::toast(QStringLiteral("删除失败：") + *failure);
                rebuild();
                return;
            }
            _skills.erase(std::remove_if(_skills.begin(), _skills.end(),
                                         [&id](const SkillEntry& s) { return s.id == id; }),
                          _skills.end());
            rebuild();
        },
        QStringLiteral("SkillBrowserPage: delete"));
}

void SkillBrowserPage::openDetail(const SkillEntry& skill) {
    const SkillSheet parts = startSkillSheet(QStringLiteral("browserDetail"), skill.category, 0.10);
    QWidget* sheet = parts.sheet;
    QVBoxLayout* column = parts.column;
    parts.texts->addWidget(
        hubText(skill.shownName(), 16, QColor::fromRgba(0xFF1A1A1A), 700, sheet));
    QLabel* description = hubText(skill.description, 13, QColor::fromRgba(0xFF757575), 400, sheet);
    description->setWordWrap(true);
    parts.texts->addWidget(description);
    QToolButton* close = finishSkillSheetHeader(parts);
    if (!skill.tags.isEmpty()) column->addWidget(skillTagFlow(skill.tags, sheet));
    addSkillSheetBody(column, skill.content, sheet);
    auto* footer = new QHBoxLayout;
    QLabel* usage =
        hubText(QStringLiteral("使用 ") + QString::number(skill.useCount) +
                    QStringLiteral(" 次 · ") + skillSourceStyle(skillSourceOf(skill)).label,
                12, QColor::fromRgba(0xFF9E9E9E), 400, sheet);
    usage->setObjectName(QStringLiteral("browserDetailUsage"));
    footer->addWidget(usage, 1);
    auto* remove = new QPushButton(QStringLiteral("删除"), sheet);
    remove->setObjectName(QStringLiteral("browserDetailDelete"));
    remove->setIcon(framework::kitIcon(QStringLiteral("delete"), kBrowserRed, 16));
    remove->setStyleSheet(QStringLiteral(
        "QPushButton{color:#E53935;border:1px solid #E53935;border-radius:6px;padding:4px 12px;}"));
    footer->addWidget(remove);
    column->addLayout(footer);
    framework::BottomSheetOverlay* overlay = framework::BottomSheetOverlay::open(
        this, sheet, {.initial = 0.80, .minimum = 0.4, .maximum = 0.95},
        {.topRadius = 16, .background = QColor(Qt::white)});
    connect(close, &QToolButton::clicked, overlay, &framework::BottomSheetOverlay::close);
    connect(remove, &QPushButton::clicked, this, [this, overlay, skill] {
        overlay->close();
        askDelete(skill);
    });
}

void SkillBrowserPage::openHub() {
    if (window()->width() >= MurnSkillHub::kDesktopWidth)
        MurnSkillHubDialog::open(this, _services);
    else
        MurnSkillHubPage::open(this, _services);
}

}  // namespace quintarel
