#include "client/screen/scoring_screen.h"

#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>

#include "client/screen/page_app_bar.h"
#include "client/screen/scoring/scoring_task_patient_detail.h"
#include "client/screen/scoring/scoring_task_table.h"
#include "framework/config/config.h"
#include "framework/widgets/containers.h"

namespace client {

ScoringScreen::ScoringScreen(std::shared_ptr<ScoringStore> store, std::shared_ptr<ResearchApi> api,
                             QWidget* parent)
    : QWidget(parent),
      _table(new ScoringTaskTable(store, std::move(api))),
      _detail(new ScoringTaskPatientDetail(store)) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new PageAppBar(QStringLiteral("病历评分")));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(new framework::CommonContainer(_table, -1), 1);
    auto* side = new QWidget;
    side->setFixedWidth(int(framework::Config::calcSideWidth(1280, 0.4, 450)));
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
