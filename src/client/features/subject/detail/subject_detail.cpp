#include "client/features/subject/detail/subject_detail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <variant>

#include "client/data/project_api.h"
#include "client/data/research_api.h"
#include "client/data/services/user_mode_gate.h"
#include "client/data/services/user_mode_persistence.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/global.h"
#include "client/features/subject/data_entry_route.h"
#include "client/features/subject/detail/subject_detail_panels.h"
#include "client/features/subject/device_preview_widget.h"
#include "client/features/subject/media/subject_media_view.h"
#include "client/features/subject/profile/subject_profile.h"
#include "client/features/subject/subject_edit_popup.h"
#include "client/features/subject/subject_entries.h"
#include "client/features/subject/subject_overview.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/router.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/widgets/audio/audio_play_queue.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/screen_furniture.h"
#include "l10n/app_localizations.h"
#include "models/dataflow/flow_type_map.h"
#include "widgets/card/result_cards.h"

namespace client {

namespace {

Q_LOGGING_CATEGORY(lcSubjectDetail, "client.subjectdetail")

// The assessment rows' cards: each 300 wide, margin 10.
constexpr int kSlot = 300;
constexpr int kCardMargin = 10;

framework::IconTextButton* toolbarButton(const QString& icon, const QString& text,
                                         std::function<void()> onPressed) {
    auto* button = new framework::IconTextButton(std::move(onPressed), icon, text,
                                                 {.mainAxisSize = framework::MainAxisSize::min});
    button->setObjectName(text);
    return button;
}

void pushRoute(const QString& path, QVariant extra = {}) {
    framework::fireAndForget(
        [](QString to, QVariant data) -> QCoro::Task<> { co_await Global::push(to, data); }(
                                          path, std::move(extra)),
        QStringLiteral("open ") + path);
}

}  // namespace

SubjectDetail::SubjectDetail(int tabIndex, SubjectPageServices services, QWidget* parent)
    : QWidget(parent),
      _services(std::move(services)),
      _isResearch(_services.languages->code() == QStringLiteral("RES")),
      // Children before the entry tabs, so that the views go before what feeds them.
      _tabBar(new QTabBar(this)),
      _pages(new QStackedWidget(this)),
      _entries(new SubjectEntries(this, _services,
                                  {.phased = false,
                                   .issues = !UserModeGate::isActive(),
                                   .noTasksText = QStringLiteral("暂无任务"),
                                   .subjectTreeProduct = framework::Config::productLine})) {
    if (const auto& subject = _services.research->userSubject()) {
        _userId = subject->userId;
        _subjectId = subject->id;
        _groupId = subject->groupId;
    }
    const l10n::AppLocalizations& words = framework::AppLocale::l10n(*this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 10, 16, 10);
    root->setSpacing(10);
    auto* titleRow = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("返回"));
    back->setObjectName(QStringLiteral("back"));
    connect(back, &QPushButton::clicked, this, [this] {
        framework::Router* router = framework::Router::of(this);
        if (router && router->canPop()) router->pop();
    });
    titleRow->addWidget(back);
    auto* title = new QLabel(words.subject() + QStringLiteral("详情"));
    title->setObjectName(QStringLiteral("pageTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    titleRow->addWidget(new SubjectProfile(_services.auth, _services.research));
    // The kiosk keeps the subject as it is.
    if (!UserModeGate::isActive()) {
        titleRow->addWidget(toolbarButton(QStringLiteral("edit"), QStringLiteral("修改"),
                                          [this] { showEditPopup(); }));
    }
    root->addLayout(titleRow);
    if (_isResearch)
        _media = new SubjectMediaView(_subjectId, UserModeGate::isActive(), _services.subjectApi);
    root->addWidget(buildToolbar());

    if (_isResearch) {
        _tabs.append(Tab::overview);
        _overview = new SubjectOverviewV2(
            _userId, _groupId, _services,
            [this](const models::UserDetailMerge& records, bool hasData, const QString& day) {
                onSelectedMerge(records, hasData, day);
            });
        _pages->addWidget(_overview);
    }
    _tabs.append(Tab::research);
    _pages->addWidget(_entries->researchView());
    _tabs.append(Tab::subject);
    _pages->addWidget(_entries->subjectView());
    // Back from a data entry, the tab shows what was entered there.
    connect(_entries, &SubjectEntries::dataEntryClosed, this, [this] { refreshData(); });
    _tabs.append(Tab::assessment);
    _assessment = new QWidget;
    _assessmentColumn = new QVBoxLayout(_assessment);
    _assessmentColumn->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(_assessment);
    _pages->addWidget(scroller);
    showAssessment();
    if (_isResearch) {
        _tabs.append(Tab::media);
        _pages->addWidget(_media);
        connect(_media, &SubjectMediaView::uploadStatusChanged, this,
                [this](const QString& status) {
                    if (!_uploadStatus) return;
                    _uploadStatus->setText(status);
                    _uploadStatus->setVisible(!status.isEmpty());
                    _fileButton->setVisible(status.isEmpty());
                });
    }
    for (const Tab tab : std::as_const(_tabs)) {
        _tabBar->addTab(tab == Tab::overview     ? QStringLiteral("数据看板")
                        : tab == Tab::research   ? words.examiner() + QStringLiteral("录入")
                        : tab == Tab::subject    ? words.subject() + QStringLiteral("录入")
                        : tab == Tab::assessment ? QStringLiteral("全评数据")
                                                 : QStringLiteral("多媒体文件"));
    }
    _tabBar->setFixedHeight(40);
    _tabBar->setExpanding(false);
    root->addWidget(_tabBar, 0, Qt::AlignHCenter);
    root->addWidget(_pages, 1);

    // The research edition always opens on its dashboard; the others number their tabs from
    // 1, clamped to the tabs there are.
    _currentTab = _isResearch ? 0 : std::clamp(tabIndex - 1, 0, int(_tabs.size()) - 1);
    _tabBar->setCurrentIndex(_currentTab);
    _pages->setCurrentIndex(_currentTab);
    connect(_tabBar, &QTabBar::currentChanged, this, &SubjectDetail::selectTab);

    _dayPanel = new SubjectDayRecordsPanel(this);
    _phonePanel =
        new SubjectPhonePanel(_userId, _groupId, _services.projects, _services.phone, this);

    if (_subjectId > 0) {
        framework::bindTo(
            this, _services.researchApi->refreshSubjectActivity(_subjectId), [](qint64) {},
            QStringLiteral("refreshSubjectActivity"));
    }
    QTimer::singleShot(0, this, [this] {
        // A group the project store does not hold leaves the loads that need it off.
        try {
            _group = _services.projects->queryGroup(_groupId);
        } catch (const std::exception& e) {
            qCDebug(lcSubjectDetail) << "No group for the subject:" << e.what();
        }
        _entries->setGroup(_group);
        framework::AudioPlayQueue::instance().stop(true);
        refreshData();
    });
}

SubjectDetail::~SubjectDetail() { framework::AudioPlayQueue::instance().stop(true); }

QWidget* SubjectDetail::buildToolbar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const bool userMode = UserModeGate::isActive();
    if (userMode) {
        auto* notice = new QLabel(QStringLiteral("当前页面已隐藏任务下发与配置动作。"));
        notice->setObjectName(QStringLiteral("userModeNotice"));
        notice->setStyleSheet(QStringLiteral("color: grey;"));
        row->addWidget(notice);
    }
    row->addStretch(1);
    if (_isResearch) {
        row->addWidget(toolbarButton(QStringLiteral("phone_iphone"), QStringLiteral("APP"),
                                     [this] { _phonePanel->toggle(); }));
    }
    row->addWidget(toolbarButton(QStringLiteral("face"), QStringLiteral("用户模式"),
                                 [this] { enterUserMode(); }));
    if (!userMode) {
        row->addWidget(toolbarButton(QStringLiteral("task_alt"), QStringLiteral("任务"),
                                     [] { pushRoute(QStringLiteral("/subject/resources")); }));
    }
    if (_isResearch && !userMode) {
        // While a recording uploads, its status stands in place of "文件".
        auto* file = toolbarButton(QStringLiteral("upload_file"), QStringLiteral("文件"),
                                   [this] { _media->selectFile(); });
        auto* status = new QLabel;
        status->setObjectName(QStringLiteral("uploadStatus"));
        status->setStyleSheet(QStringLiteral("color: grey;"));
        status->hide();
        _uploadStatus = status;
        _fileButton = file;
        row->addWidget(file);
        row->addWidget(status);
        row->addWidget(toolbarButton(QStringLiteral("photo_library"), QStringLiteral("相册"),
                                     [this] { _media->takePicture(); }));
    }
    if (_isResearch) {
        row->addSpacing(60);
        row->addWidget(toolbarButton(QStringLiteral("mic"), QStringLiteral("录音"),
                                     [] { pushRoute(QStringLiteral("/subject/record")); }));
        row->addWidget(toolbarButton(QStringLiteral("folder"), QStringLiteral("缓存"),
                                     [] { pushRoute(QStringLiteral("/subject/cached")); }));
        row->addWidget(
            toolbarButton(QStringLiteral("bluetooth"), QStringLiteral("采集数据"), [this] {
                openDevicePreview(this, _services.acquisition, _services.auth,
                                  _services.research->userSubject());
            }));
        row->addSpacing(60);
    }
    row->addWidget(toolbarButton(QStringLiteral("refresh"), QStringLiteral("刷新"),
                                 [this] { refreshData(); }));
    return bar;
}

void SubjectDetail::selectTab(int index) {
    if (index < 0 || index >= _tabs.size()) return;
    _currentTab = index;
    _pages->setCurrentIndex(index);
    refreshData();
}

void SubjectDetail::refreshData() {
    const Tab tab = _tabs.value(_currentTab);
    if (tab == Tab::research) _entries->refreshResearchSchedule();
    if (tab == Tab::subject) _entries->refreshSubjectSchedule();
    if (tab == Tab::assessment) refreshSubjectData();
    // The files load once; later choices and "刷新" keep the page shown.
    if (tab == Tab::media && !_media->hasPage()) _media->queryCollectPage(1);
}

void SubjectDetail::refreshSubjectData() {
    if (!_group) return;
    framework::bindTo(
        this, _services.projectApi->querySubjectDataDetail(_userId, _subjectId, _group->id),
        [this](SubjectDataDetails details) {
            details.resetList();
            _dataDetails = std::move(details);
            showAssessment();
        },
        QStringLiteral("querySubjectDataDetail"));
}

void SubjectDetail::showAssessment() {
    while (QLayoutItem* item = _assessmentColumn->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (!_dataDetails || _dataDetails->navList.isEmpty()) {
        _assessmentColumn->addWidget(new framework::Empty(QStringLiteral("暂无数据")));
        return;
    }
    for (const SubjectDataDetailNavList& day : std::as_const(_dataDetails->navList)) {
        auto* heading = new QLabel(day.text);
        heading->setObjectName(QStringLiteral("dayTitle"));
        heading->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
        _assessmentColumn->addWidget(heading);
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        _assessmentColumn->addWidget(divider);
        auto* cards = new QWidget;
        auto* row = new QHBoxLayout(cards);
        row->setContentsMargins(0, 0, 0, 0);
        for (const SubjectDataRecord& record : day.list) {
            QWidget* card = nullptr;
            // A card's margin lies inside its slot: a box as wide as the slot plus its
            // margins was cut at the right, the footer's date with it.
            if (const auto* quiz = std::get_if<models::UserQuiz>(&record)) {
                card = new widgets::QuizSettleCard(*quiz, kSlot - 2 * kCardMargin, kCardMargin);
            } else if (const auto* summary = std::get_if<models::UserSummary>(&record)) {
                card = new widgets::SummaryCard(
                    *summary, [this, s = *summary](qint64 nodeId) { openSummary(s, nodeId); });
            } else if (const auto* report = std::get_if<models::UserReport>(&record)) {
                card = new widgets::UserReportCard(
                    *report, kSlot - 2 * kCardMargin, kCardMargin, [](const models::UserReport& r) {
                        if (r.type == 102) {
                            pushRoute(QStringLiteral("/subject/detail/psyReportReview"),
                                      QVariant::fromValue(r));
                        } else if (r.type == 101 || r.type == 103) {
                            pushRoute(QStringLiteral("/subject/detail/htp/view/") +
                                      QString::number(r.id));
                        }
                    });
            }
            if (!card) continue;
            card->setFixedWidth(kSlot);
            row->addWidget(card);
        }
        row->addStretch(1);
        auto* scroller = new QScrollArea;
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setWidget(cards);
        scroller->setMinimumHeight(cards->sizeHint().height() + 16);
        _assessmentColumn->addWidget(scroller);
    }
    _assessmentColumn->addStretch(1);
}

void SubjectDetail::openSummary(const models::UserSummary& summary, qint64 nodeId) {
    if (!_group) return;
    _entries->pushDataEntry({.tableType = models::tableTypeOfFlowType(summary.flowType),
                             .jsonId = summary.jsonId,
                             .targetId = _userId,
                             .parentId = _group->researchNavId,
                             .groupId = _group->id,
                             .nodeId = summary.nodeId,
                             .revertId = summary.id,
                             .revertType = 1,
                             .revertNodeId = nodeId,
                             .twinId = _subjectId});
}

void SubjectDetail::showEditPopup() {
    const auto& subject = _services.research->userSubject();
    if (!subject) return;
    showSubjectEditPopup(this, _services, *subject, SubjectEditForm::Variant::general,
                         [this] { refreshData(); });
}

void SubjectDetail::onSelectedMerge(const models::UserDetailMerge& records, bool hasData,
                                    const QString& title) {
    if (!hasData) {
        _dayPanel->hide();
        return;
    }
    _dayPanel->showDay(records, title);
    placePanels();
}

void SubjectDetail::enterUserMode() {
    const auto& subject = _services.research->userSubject();
    if (!subject) {
        framework::Application::toast(QStringLiteral("当前被试信息为空，无法进入用户模式"));
        return;
    }
    const qint64 account = _services.auth->userId();
    framework::bindTo(
        this, UserModePersistence::activate(std::optional(*subject), account),
        [] { Global::go(QStringLiteral("/subject/home")); }, QStringLiteral("enter user mode"));
}

void SubjectDetail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePanels();
}

void SubjectDetail::placePanels() {
    _phonePanel->setFixedHeight(std::max(200, (window() ? window()->height() : height()) - 160));
    for (QWidget* panel : {static_cast<QWidget*>(_dayPanel), static_cast<QWidget*>(_phonePanel)}) {
        panel->adjustSize();
        panel->move(width() - panel->width() - 10, height() - panel->height() - 10);
    }
}

}  // namespace client
