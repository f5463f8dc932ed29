#include "client/features/export/export_config_screen.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>

#include "client/data/export/export_logging.h"
#include "client/data/services/export_permission.h"
#include "client/data/stores/export_store.h"
#include "client/features/export/controllers/export_controller.h"
#include "client/features/export/widgets/data_type_tab_section.h"
#include "client/features/export/widgets/enrollment_time_filter_bar.h"
#include "client/features/export/widgets/export_action_buttons.h"
#include "client/features/export/widgets/export_config_panel.h"
#include "client/features/export/widgets/export_progress_section.h"
#include "client/features/export/widgets/preview_data_dialog.h"
#include "client/features/export/widgets/project_group_selector.h"
#include "client/features/export/widgets/subject_list_card.h"
#include "framework/config/application.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"

namespace client {

namespace {

constexpr int kTwoColumnWidth = 900;

// The project, then its group (all groups without one; nothing further when no loaded group has
// the id), whose choice loads the groups' questionnaires and forms, then the first subject page.
QCoro::Task<> chooseProject(std::shared_ptr<ExportController> c, framework::UserProject project,
                            std::optional<qint64> group) {
    c->onProjectSelected(project);
    auto groups = c->loadResearchGroups(project.id);
    co_await std::move(groups);
    std::optional<models::ResearchGroup> chosen;
    if (group) {
        for (const auto& g : c->groups) {
            if (g.id == *group) chosen = g;
        }
        if (!chosen) co_return;
    }
    c->onGroupSelected(chosen);
    auto subjects = c->loadSubjects(true);
    co_await std::move(subjects);
}

QWidget* card(QWidget* content, QWidget* parent) {
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("exportCard"));
    frame->setStyleSheet(QStringLiteral("#exportCard { background: white; border-radius: 8px; }"));
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(content);
    content->setParent(frame);
    return frame;
}

}  // namespace

ExportConfigScreen::ExportConfigScreen(std::shared_ptr<ExportController> controller,
                                       std::optional<qint64> projectId,
                                       std::optional<qint64> groupId, QWidget* parent)
    : QWidget(parent),
      _controller(std::move(controller)),
      _store(_controller->store()),
      _projectId(projectId),
      _groupId(groupId) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _reload = new QPushButton(QStringLiteral("刷新"), this);
    _reset = new QPushButton(QStringLiteral("重置"), this);
    auto* bar =
        new framework::PageAppBar(QStringLiteral("科研项目数据导出"), {_reload, _reset}, this);
    bar->showBackWhenPoppable();
    outer->addWidget(bar);
    if (!canExportData()) {
        qCWarning(lcExport).noquote()
            << QStringLiteral("⚠️ 无导出权限，导出页不可用");
        _reload->setEnabled(false);
        _reset->setEnabled(false);
        outer->addWidget(new framework::Empty(QStringLiteral("无导出权限"), {}, this), 1);
        return;
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    _columns = new QBoxLayout(QBoxLayout::LeftToRight, body);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    _columns->addLayout(left, 3);
    _columns->addLayout(right, 2);

    _selector = new ProjectGroupSelector(body);
    _subjects = new SubjectListCard(body);
    _enrolment = new EnrollmentTimeFilterBar(_controller, body);
    _subjects->setFilterBar(_enrolment);
    _dataTypes = new DataTypeTabSection(body);
    _config = new ExportConfigPanel(_store, body);
    _actions = new ExportActionButtons(_store, body);
    _progress = new ExportProgressSection(_store, body);
    left->addWidget(card(_selector, body));
    left->addWidget(card(_subjects, body));
    left->addWidget(card(_dataTypes, body));
    left->addStretch(1);
    right->addWidget(card(_config, body));
    right->addWidget(_actions);
    right->addWidget(_progress);
    right->addStretch(1);

    _controller->onChanged = [this] { refresh(); };

    connect(_selector, &ProjectGroupSelector::projectChosen, this, [this](int index) {
        if (index < 0 || index >= _controller->projects.size()) return;
        run(chooseProject(_controller, _controller->projects[index], std::nullopt),
            QStringLiteral("加载被试列表"));
    });
    connect(_selector, &ProjectGroupSelector::groupChosen, this, [this](int index) {
        std::optional<models::ResearchGroup> group;
        if (index >= 0 && index < _controller->groups.size()) group = _controller->groups[index];
        _controller->onGroupSelected(group);
        refresh();
        run(_controller->loadSubjects(true), QStringLiteral("加载被试列表"));
    });
    connect(_subjects, &SubjectListCard::searchRequested, this, [this](const QString& text) {
        _controller->onSubjectSearch(text);
        refresh();
    });
    connect(_subjects, &SubjectListCard::subjectToggled, this, [this](qint64 id, bool on) {
        _controller->toggleSubjectSelection(id, on);
        refresh();
    });
    connect(_subjects, &SubjectListCard::selectAllRequested, this, [this] {
        _controller->toggleSelectAllSubjects();
        refresh();
    });
    connect(_subjects, &SubjectListCard::moreRequested, this,
            &ExportConfigScreen::loadMoreSubjects);
    connect(_subjects, &SubjectListCard::retryRequested, this, [this] {
        _controller->subjectPageFailures = 0;
        loadMoreSubjects();
    });
    connect(_enrolment, &EnrollmentTimeFilterBar::changed, this, &ExportConfigScreen::refresh);
    connect(_dataTypes, &DataTypeTabSection::toggled, this,
            [this](DataTypeTabSection::Kind kind, qint64 id, bool on) {
                switch (kind) {
                    case DataTypeTabSection::quiz:
                        _controller->toggleQuizSelection(id, on);
                        break;
                    case DataTypeTabSection::form:
                        _controller->toggleFormSelection(id, on);
                        break;
                    case DataTypeTabSection::device:
                        _controller->toggleDeviceHealthDataType(id, on);
                        break;
                    case DataTypeTabSection::clinical:
                        _controller->togglePatientDataType(id, on);
                        break;
                }
                refresh();
            });
    connect(_dataTypes, &DataTypeTabSection::selectAllRequested, this,
            [this](DataTypeTabSection::Kind kind) {
                switch (kind) {
                    case DataTypeTabSection::quiz:
                        _controller->toggleSelectAllQuizzes();
                        break;
                    case DataTypeTabSection::form:
                        _controller->toggleSelectAllForms();
                        break;
                    case DataTypeTabSection::device:
                        _controller->toggleSelectAllDeviceHealthDataTypes();
                        break;
                    case DataTypeTabSection::clinical:
                        _controller->toggleSelectAllPatientDataTypes();
                        break;
                }
                refresh();
            });
    connect(_dataTypes, &DataTypeTabSection::refreshRequested, this,
            [this](DataTypeTabSection::Kind kind) {
                switch (kind) {
                    case DataTypeTabSection::quiz:
                        run(_controller->fetchQuizMetadata(_controller->selectedQuizIds),
                            QStringLiteral("查询问卷元数据"));
                        break;
                    case DataTypeTabSection::form:
                        run(_controller->fetchFormMetadata(_controller->selectedFormIds),
                            QStringLiteral("查询表单元数据"));
                        break;
                    case DataTypeTabSection::device:
                        run(_controller->fetchDeviceHealthMetadata(),
                            QStringLiteral("查询设备健康元数据"));
                        break;
                    case DataTypeTabSection::clinical:
                        run(_controller->fetchPatientMetadata(), QStringLiteral("查询患者元数据"));
                        break;
                }
            });
    connect(_dataTypes, &DataTypeTabSection::filterModeChanged, this, [this](bool byGroup) {
        _controller->toggleFilterMode(byGroup);
        refresh();
    });
    connect(_actions, &ExportActionButtons::previewRequested, this, [this] {
        framework::bindTo(
            this, _store.generatePreview(), [this] { openPreview(); }, QStringLiteral("生成预览"));
    });
    connect(_actions, &ExportActionButtons::exportRequested, this, [this] {
        framework::bindTo(
            this, _store.performExport(window()), [this] { refresh(); }, QStringLiteral("导出"));
    });
    // What 刷新 does, from the failed project list's own button.
    connect(_selector, &ProjectGroupSelector::projectsRetryRequested, _reload, &QPushButton::click);
    connect(_reload, &QPushButton::clicked, this, [this] {
        // Data-type selections, search texts and the filter mode stay.
        _controller->onProjectSelected(std::nullopt);
        refresh();
        loadInitialData(_projectId, _groupId);
    });
    connect(_reset, &QPushButton::clicked, this, &ExportConfigScreen::askReset);
    for (auto signal : {&ExportStore::subjectsChanged, &ExportStore::baseTimeRangeChanged,
                        &ExportStore::isExportingChanged}) {
        connect(&_store, signal, this, &ExportConfigScreen::refresh);
    }
    refresh();
    loadInitialData(projectId, groupId);
}

ExportConfigScreen::~ExportConfigScreen() {
    // Background loads keep the controller alive; they must not call into a page that is gone.
    _controller->onChanged = nullptr;
}

void ExportConfigScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!_columns) return;
    const bool single = event->size().width() < kTwoColumnWidth;
    if (single == _singleColumn) return;
    _singleColumn = single;
    _columns->setDirection(single ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void ExportConfigScreen::refresh() {
    if (!_columns) return;
    const bool enabled = !_store.isExporting();
    _selector->refresh(*_controller);
    _enrolment->setEnabledInput(enabled);
    _subjects->refresh(*_controller, enabled);
    _dataTypes->refresh(*_controller, enabled);
    _config->refresh(int(_controller->selectedSubjectIds.size()), enabled);
    const int dataTypes =
        int(_controller->selectedQuizIds.size() + _controller->selectedFormIds.size() +
            _controller->selectedPatientDataTypes.size() +
            _controller->selectedDeviceHealthDataTypes.size());
    _actions->refresh(int(_controller->selectedSubjectIds.size()), dataTypes);
}

void ExportConfigScreen::loadMoreSubjects() {
    if (_controller->isLoadingSubjects || _subjectRetryPending ||
        _controller->subjectPagingStopped()) {
        return;
    }
    // The controller logs and counts a failed page; the back-off decides when to ask again.
    auto attempt = [](std::shared_ptr<ExportController> controller) -> QCoro::Task<bool> {
        try {
            auto loading = controller->loadSubjects();
            co_await std::move(loading);
            co_return true;
        } catch (const std::exception&) {
            co_return false;
        }
    };
    framework::bindTo(
        this, attempt(_controller),
        [this](bool loaded) {
            const std::optional<int> delay = _controller->subjectRetryDelayMs();
            if (!loaded && delay) {
                _subjectRetryPending = true;
                QTimer::singleShot(*delay, this, [this] {
                    _subjectRetryPending = false;
                    loadMoreSubjects();
                });
            }
            refresh();
        },
        QStringLiteral("加载被试列表"));
    refresh();
}

void ExportConfigScreen::run(QCoro::Task<> task, const QString& what) {
    auto guarded = [](QCoro::Task<> t, QString name) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const std::exception& e) {
            framework::Application::toast(name + QStringLiteral("失败: ") +
                                          QString::fromUtf8(e.what()));
        }
    };
    framework::bindTo(
        this, guarded(std::move(task), what), [this] { refresh(); }, what);
    refresh();
}

void ExportConfigScreen::loadInitialData(std::optional<qint64> projectId,
                                         std::optional<qint64> groupId) {
    // The lists load side by side; a failure among them is the page's "加载数据失败".
    auto lists = [](std::shared_ptr<ExportController> c) -> QCoro::Task<> {
        auto projects = c->loadResearchProjects();
        auto quizzes = c->loadQuizDataTypes();
        auto forms = c->loadFormDataTypes();
        auto patients = c->loadPatientDataTypes();
        auto devices = c->loadDeviceHealthDataTypes();
        std::exception_ptr failure;
        for (QCoro::Task<>* task : {&projects, &quizzes, &forms, &patients, &devices}) {
            try {
                co_await std::move(*task);
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
        if (failure) std::rethrow_exception(failure);
    };
    // The page's project, when the loaded list has it.
    auto choose = [](std::shared_ptr<ExportController> c, qint64 project,
                     std::optional<qint64> group) -> QCoro::Task<> {
        for (const auto& p : c->projects) {
            if (p.id != project) continue;
            auto choosing = chooseProject(c, p, group);
            co_await std::move(choosing);
            co_return;
        }
    };
    auto guarded = [](QCoro::Task<> first) -> QCoro::Task<bool> {
        try {
            co_await std::move(first);
        } catch (const std::exception& e) {
            framework::Application::toast(QStringLiteral("加载数据失败: ") +
                                          QString::fromUtf8(e.what()));
            co_return false;
        }
        co_return true;
    };
    framework::bindTo(
        this, guarded(lists(_controller)),
        [this, choose, projectId, groupId](bool loaded) {
            refresh();
            if (loaded && projectId) {
                run(choose(_controller, *projectId, groupId), QStringLiteral("加载导出数据"));
            }
        },
        QStringLiteral("加载导出数据"));
    refresh();
}

void ExportConfigScreen::askReset() {
    framework::bindTo(
        this,
        framework::showConfirm(this, QStringLiteral("确定要重置所有导出配置吗？"),
                               {.title = QStringLiteral("重置配置")}),
        [this](std::optional<bool> confirmed) {
            if (!confirmed.value_or(false)) return;
            _controller->reset();
            _subjects->searchField()->clear();
            _dataTypes->searchField(DataTypeTabSection::quiz)->clear();
            _dataTypes->searchField(DataTypeTabSection::form)->clear();
            refresh();
        },
        QStringLiteral("Asking before resetting the export configuration"));
}

void ExportConfigScreen::openPreview() {
    refresh();
    if (!_store.previewData()) {
        if (_store.errorMessage()) framework::Application::toast(*_store.errorMessage());
        return;
    }
    new PreviewDataDialog(*_store.previewData(), window());
}

}  // namespace client
