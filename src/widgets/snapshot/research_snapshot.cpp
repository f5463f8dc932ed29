#include "widgets/snapshot/research_snapshot.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/extensions/app_locale.h"
#include "framework/widgets/screen_furniture.h"
#include "widgets/snapshot/app_navigation_bar.h"
#include "widgets/snapshot/device_health_page_factory.h"
#include "widgets/snapshot/task_research_screen.h"

namespace widgets {

ResearchSnapshot::ResearchSnapshot(Services services, qint64 userId, qint64 groupId, QString title,
                                   QWidget* parent)
    : QWidget(parent),
      _pages(new QStackedWidget(this)),
      _tasks(new TaskResearchScreen(std::move(services.tasks), userId, groupId, std::move(title))),
      _none(new QWidget) {
    if (services.devices) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(services.devices->create(userId, false, {}, scroll));
        _devices = scroll;
    } else {
        _devices = new framework::Empty(QStringLiteral("暂无数据"));
    }
    _pages->addWidget(_tasks);
    _pages->addWidget(_devices);
    _pages->addWidget(_none);

    const l10n::AppLocalizations& l10n = framework::AppLocale::l10n(*this);
    _bar = new AppNavigationBar(
        0, [this](int index) { selectTab(index); },
        {{QStringLiteral("home"), l10n.home(), QStringLiteral("home")},
         {QStringLiteral("trending_up"), l10n.datasets(), QStringLiteral("dataFlow")}},
        this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_pages, 1);
    _bar->raise();
    _bar->setBackdrop(_pages);
}

void ResearchSnapshot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _bar->setGeometry(0, height() - _bar->height(), width(), _bar->height());
}

void ResearchSnapshot::selectTab(int index) {
    _selected = index;
    _bar->setSelectedIndex(index);
    _pages->setCurrentWidget(index == 0 ? _tasks : index == 1 ? _devices : _none);
    _bar->setBackdrop(_pages);
}

QWidget* ResearchSnapshot::currentPage() const { return _pages->currentWidget(); }

}  // namespace widgets
