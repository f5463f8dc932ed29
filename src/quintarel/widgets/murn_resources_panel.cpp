#include "quintarel/widgets/murn_resources_panel.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/core/errors.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_list_view.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/skill_source_badge.h"
#include "quintarel/widgets/murn_time_texts.h"

namespace quintarel {

namespace {

constexpr int kResourceRowHeight = 52;
const QColor kResourceGrey = QColor::fromRgba(0xFF9E9E9E);

QCoro::Task<QList<SkillEntry>> loadResourceSkills(std::shared_ptr<SkillRegistry> registry,
                                                  QString murnId) {
    if (!registry) co_return QList<SkillEntry>{};
    try {
        QCoro::Task<QList<SkillEntry>> load = registry->listAll(std::move(murnId));
        co_return co_await std::move(load);
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << "MurnResourcesPanel: load failed" << framework::errorText(std::current_exception());
    }
    co_return QList<SkillEntry>{};
}

QWidget* resourceEmptyView(const QString& text, QLabel** label, QWidget* parent) {
    auto* view = new QWidget(parent);
    auto* column = new QVBoxLayout(view);
    column->addStretch(1);
    column->addWidget(hubIcon(QStringLiteral("inbox"), QColor::fromRgba(0xFFBDBDBD), 36, view), 0,
                      Qt::AlignHCenter);
    QLabel* title = hubText(text, 13, kResourceGrey, 400, view);
    title->setObjectName(QStringLiteral("resourceEmpty"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addStretch(1);
    if (label) *label = title;
    return view;
}

}  // namespace

MurnResourcesPanel::MurnResourcesPanel(qint64 murnId, std::shared_ptr<SkillRegistry> registry,
                                       QWidget* parent)
    : QWidget(parent), _stack(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("murnResourcesPanel"));
    _stack->addWidget(hubLoadingPage(this));
    framework::bindTo(
        this, loadResourceSkills(std::move(registry), QString::number(murnId)),
        [this](QList<SkillEntry> skills) {
            _skills = std::move(skills);
            _loading = false;
            showLoaded();
        },
        QStringLiteral("MurnResourcesPanel: load"));
}

MurnResourcesPanel::~MurnResourcesPanel() {
    if (_list) {
        _list->setModel(nullptr);
        _list->setDelegate(nullptr);
    }
}

void MurnResourcesPanel::showLoaded() {
    auto* loaded = new QWidget(this);
    auto* column = new QVBoxLayout(loaded);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _tabs = new QTabBar(loaded);
    _tabs->setObjectName(QStringLiteral("resourceTabs"));
    const QString main = framework::AppColors::mainColor().name();
    _tabs->setStyleSheet(
        QStringLiteral("QTabBar::tab:selected{color:%1;border-bottom:2px solid %1;}").arg(main));
    _tabs->addTab(QStringLiteral("专长 (") + QString::number(_skills.size()) + QStringLiteral(")"));
    _tabs->addTab(QStringLiteral("知识库 (0)"));
    column->addWidget(_tabs);
    auto* pages = new QStackedWidget(loaded);
    if (_skills.isEmpty()) {
        pages->addWidget(resourceEmptyView(QStringLiteral("暂无已安装专长"), &_skillsEmpty, pages));
    } else {
        _rows = new framework::KeyedCards(framework::KeyedCards::madePerEntry(
                                              [this](const framework::KeyedCards::Entry& entry) {
                                                  return makeRow(_skills[entry.source]);
                                              },
                                              kResourceRowHeight),
                                          this);
        QList<framework::KeyedCards::Entry> entries;
        for (qsizetype i = 0; i < _skills.size(); ++i)
            entries.append({.key = _skills[i].id, .source = i});
        _rows->setEntries(entries);
        _list = new framework::VirtualListView(pages);
        _list->setObjectName(QStringLiteral("resourceSkills"));
        _list->setFrameShape(QFrame::NoFrame);
        _list->setDelegate(_rows);
        _list->setModel(_rows);
        pages->addWidget(_list);
    }
    pages->addWidget(resourceEmptyView(QStringLiteral("暂无已安装知识库"), nullptr, pages));
    column->addWidget(pages, 1);
    connect(_tabs, &QTabBar::currentChanged, pages, &QStackedWidget::setCurrentIndex);
    _stack->addWidget(loaded);
    _stack->setCurrentWidget(loaded);
}

QWidget* MurnResourcesPanel::makeRow(const SkillEntry& skill) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("resourceRow"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(2);
    auto* title = new QHBoxLayout;
    title->setSpacing(0);
    QLabel* name = hubText(skill.shownName(), 13, QColor::fromRgba(0xFF212121), 600, row);
    name->setObjectName(QStringLiteral("resourceName"));
    title->addWidget(name, 1);
    const QColor blue = QColor::fromRgba(0xFF1976D2);
    QLabel* category = hubPill(skill.category, blue, 0.08, 9, 500, 4, row);
    category->setObjectName(QStringLiteral("resourceCategory"));
    title->addWidget(category);
    title->addSpacing(6);
    auto* badge = new SkillSourceBadge(skillSourceOf(skill), true, row);
    badge->setObjectName(QStringLiteral("resourceSource"));
    title->addWidget(badge);
    column->addLayout(title);
    if (skill.lastUsedAt.isValid()) {
        QLabel* used = hubText(QStringLiteral("最近使用：") +
                                   murnLastUsedTime(skill.lastUsedAt, QDateTime::currentDateTime()),
                               12, kResourceGrey, 400, row);
        used->setObjectName(QStringLiteral("resourceLastUsed"));
        column->addWidget(used);
    }
    return row;
}

}  // namespace quintarel
