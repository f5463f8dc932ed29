#include "client/features/review/components/review_task_screen.h"

#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>

#include "client/features/review/components/review_task_patient_detail.h"
#include "client/features/review/components/review_task_table.h"
#include "framework/config/config.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/page_app_bar.h"

namespace client {

ReviewTaskScreen::ReviewTaskScreen(const QString& title, ReviewTaskTable* table,
                                   ReviewTaskPatientDetail* detail, double maxSide, QWidget* parent)
    : QWidget(parent), _table(table), _detail(detail) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new framework::PageAppBar(title));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(new framework::CommonContainer(_table, -1), 1);
    auto* side = new QWidget;
    side->setFixedWidth(int(framework::Config::calcSideWidth(1280, 0.4, maxSide)));
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabBar;
    tabs->addTab(QStringLiteral("病历详情"));
    sideColumn->addWidget(tabs);
    sideColumn->addWidget(_detail, 1);
    row->addWidget(new framework::CommonContainer(side, -1));
    page->addLayout(row, 1);
}

}  // namespace client
