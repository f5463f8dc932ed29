#include "client/features/review/record/record_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "client/data/stores/project_store.h"
#include "client/features/review/record/record_patient_pane.h"
#include "client/features/review/record/record_patient_table.h"
#include "framework/config/config.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/page_app_bar.h"

namespace client {

RecordScreen::RecordScreen(Services services, QWidget* parent)
    : QWidget(parent),
      _services(std::move(services)),
      _groups(new QComboBox),
      _table(new RecordPatientTable(_services.research, _services.api)),
      _detail(new RecordPatientPane(_services)) {
    auto* tile = new QWidget;
    tile->setFixedWidth(400);
    auto* tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("默认任务分组："));
    label->setStyleSheet(
        QStringLiteral("color: %1;").arg(framework::AppColors::mainColor().name()));
    tileRow->addWidget(label);
    tileRow->addWidget(_groups, 1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new framework::PageAppBar(QStringLiteral("患者病历"), {tile}));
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

    connect(_groups, &QComboBox::activated, this, [this](int index) {
        const qint64 id = _groups->itemData(index).toLongLong();
        try {
            _services.projects->resetSelectedGroup(id);
        } catch (const std::exception&) {
            showSelectedGroup();  // the group is no longer loaded
        }
    });
    connect(_services.projects.get(), &ProjectStore::selectedGroupChanged, this,
            &RecordScreen::showSelectedGroup);

    if (_services.projects->researchGroups().isEmpty()) {
        framework::bindTo(
            this, _services.projects->getAllGroups(),
            [this](const QList<models::ResearchGroup>& groups) {
                if (groups.isEmpty()) return;
                QTimer::singleShot(500, this, [this, groups] { refreshGroups(groups); });
            },
            QStringLiteral("Loading the task groups"));
    } else {
        refreshGroups(_services.projects->researchGroups());
    }
}

void RecordScreen::refreshGroups(const QList<models::ResearchGroup>& groups) {
    std::optional<qint64> chosen;
    for (const auto& g : _services.projects->researchGroups()) {
        if (g.selected) chosen = g.id;  // the last flagged one wins
    }
    if (!chosen && !_services.projects->selectedGroup() && !groups.isEmpty()) {
        chosen = groups.first().id;
    }
    _groups->clear();
    for (const auto& g : groups) {
        _groups->addItem(QString::number(g.id) + QStringLiteral("组. ") + g.name, g.id);
    }
    if (chosen) {
        try {
            _services.projects->resetSelectedGroup(*chosen);
        } catch (const std::exception&) {
            // Not among the loaded groups: the menu keeps what is selected.
        }
    }
    showSelectedGroup();
}

void RecordScreen::showSelectedGroup() {
    _groups->setCurrentIndex(_groups->findData(_services.projects->taskGroupId()));
}

}  // namespace client
