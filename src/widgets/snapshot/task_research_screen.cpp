#include "widgets/snapshot/task_research_screen.h"

#include <QDebug>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/utils/asset_path.h"
#include "models/api/task_api.h"
#include "models/api/user_api.h"
#include "models/stores/user_store.h"
#include "widgets/snapshot/task_snapshot_list.h"

namespace widgets {

namespace {

constexpr int kNarrowBelow = 600;

// Logs a failed task query and yields nothing, so the tasks stay.
QCoro::Task<std::optional<std::optional<framework::UserTaskWithUndoneCnt>>> tasksOrNothing(
    QCoro::Task<std::optional<framework::UserTaskWithUndoneCnt>> query) {
    try {
        co_return co_await std::move(query);
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("查询任务失败") << e.what();
    }
    co_return std::nullopt;
}

}  // namespace

TaskResearchScreen::TaskResearchScreen(Services services, qint64 userId, qint64 groupId,
                                       QString title, QWidget* parent)
    : QWidget(parent),
      _userId(userId),
      _groupId(groupId),
      _userApi(std::move(services.userApi)),
      _userStore(std::move(services.userStore)),
      _taskApi(std::move(services.taskApi)),
      _model(std::make_unique<TaskSnapshotListModel>()) {
    _delegate = std::make_unique<TaskSnapshotDelegate>(
        *_model, _taskApi,
        [this](qint64 id) {
            _tasks.removeIf([id](const framework::UserTask& t) { return t.id == id; });
            showTasks();
        },
        [this](qint64 id, qint64 status) {
            for (framework::UserTask& t : _tasks) {
                if (t.id == id) t.status = status;
            }
            showTasks();
        });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* illustration = new QLabel(this);
    illustration->setObjectName(QStringLiteral("snapshotIllustration"));
    illustration->setPixmap(
        QPixmap(framework::resolveAssetPath(QStringLiteral("assets/images/smileyface.png")))
            .scaledToHeight(220, Qt::SmoothTransformation));
    column->addWidget(illustration, 0, Qt::AlignRight);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("snapshotTitle"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPixelSize(20);
    heading->setFont(bold);
    heading->setContentsMargins(20, 0, 20, 10);
    column->addWidget(heading);

    _list = new framework::VirtualListView(this);
    _list->setObjectName(QStringLiteral("snapshotPanel"));
    _list->setStyleSheet(
        QStringLiteral("#snapshotPanel { background: #F7F9FC; border-top-left-radius: 24px; "
                       "border-top-right-radius: 24px; }"));
    _list->setDelegate(_delegate.get());
    _list->setModel(_model.get());
    column->addWidget(_list, 1);
    _bottomSpace = new QWidget(this);
    _bottomSpace->setFixedHeight(60);
    column->addWidget(_bottomSpace);

    connect(_userStore.get(), &models::UserStore::userProjectChanged, this,
            &TaskResearchScreen::showTasks);
    _refreshHandle = framework::Application::eventBus().on(
        framework::EventType::needRefreshTask,
        [this](const QVariant&) { QTimer::singleShot(200, this, &TaskResearchScreen::refresh); },
        true);
    showTasks();
    QTimer::singleShot(0, this, &TaskResearchScreen::refresh);
}

TaskResearchScreen::~TaskResearchScreen() {
    framework::Application::eventBus().off(framework::EventType::needRefreshTask, _refreshHandle);
    _list->setModel(nullptr);
}

void TaskResearchScreen::refresh() {
    try {
        framework::bindTo(
            this,
            tasksOrNothing(_userApi->queryUserTaskPageWithUndoneCnt(
                _groupId, framework::Config::productLine, _userId)),
            [this](std::optional<std::optional<framework::UserTaskWithUndoneCnt>> answer) {
                if (!answer || !*answer) return;
                const auto& page = (*answer)->result;
                if (!page.result) return;
                _tasks = *page.result;
                showTasks();
            },
            QStringLiteral("snapshot tasks"));
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("查询发生错误 ") + QString::fromUtf8(e.what());
    }
}

void TaskResearchScreen::showTasks() { _model->reset(_tasks, _userStore->navCategories()); }

void TaskResearchScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _narrow = window()->width() < kNarrowBelow;
    _bottomSpace->setVisible(_narrow);
}

void TaskResearchScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0xE3, 0xF2, 0xFD));
    gradient.setColorAt(1, QColor(0xE8, 0xF5, 0xE9));
    p.fillRect(rect(), gradient);
}

}  // namespace widgets
