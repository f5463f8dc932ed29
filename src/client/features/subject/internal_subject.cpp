#include "client/features/subject/internal_subject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStringList>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "client/data/project_api.h"
#include "client/data/research_api.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/profile_detail_factory.h"
#include "client/features/subject/nav_entry_view.h"
#include "client/features/subject/subject_entries.h"
#include "client/features/subject/subject_profile_card.h"
#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/screen/background/background_glow.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/widgets/back_arrow_button.h"
#include "l10n/app_localizations.h"
#include "models/stores/hospital_store.h"
#include "models/stores/user_store.h"
#include "widgets/api/hospital_api.h"
#include "widgets/date/date_range_controller.h"

Q_LOGGING_CATEGORY(lcInternalSubject, "client.internalsubject")

namespace client {

namespace {

// A guess until a day of results is measured: its heading and one row of cards.
constexpr int kDataDayEstimate = 160;

// The subject's group from the store; a store that has not loaded it yet (a page opened before
// any list, as the subject mode restored at start-up is) loads the groups first. None when the
// account has no such group or the load fails.
QCoro::Task<std::optional<models::ResearchGroup>> groupOf(std::shared_ptr<ProjectStore> projects,
                                                          qint64 groupId) {
    try {
        co_return projects->queryGroup(groupId);
    } catch (const framework::NotFoundError&) {
    }
    try {
        // The answer itself: a newer load may have taken the store's place meanwhile. (Named:
        // g++ 12 destroys the temporaries of a co_await expression twice.)
        auto loading = projects->getAllGroups();
        const QList<models::ResearchGroup> groups = co_await std::move(loading);
        for (const models::ResearchGroup& group : groups) {
            if (group.id == groupId) co_return group;
        }
    } catch (const std::exception& error) {
        qCDebug(lcInternalSubject) << "Subject groups not loaded:" << error.what();
    }
    co_return std::nullopt;
}

}  // namespace

int InternalSubject::initialTab(int tabIndex, bool researchEdition) {
    if (researchEdition) return 0;
    return std::clamp(tabIndex - 1, 0, kTabCount - 1);
}

InternalSubject::InternalSubject(int tabIndex, SubjectPageServices services, bool isSubjectMode,
                                 QWidget* parent)
    : QWidget(parent),
      _services(std::move(services)),
      _subject(_services.research->userSubject().value_or(models::UserSubject{})),
      _tabs(new QTabBar(this)),
      _views(new QStackedWidget(this)),
      _modes(new QStackedWidget(this)),
      _basic(new QScrollArea),
      _dateRange(new widgets::DateRangeController(7, this)),
      _entries(
          new SubjectEntries(this, _services, {.mayRunQuiz = [this] { return allowQuiz(); }})) {
    _services.hospital->clearOraPatientProfile();
    _services.hospital->cleanVisitNo();
    const bool research = _services.languages->code() == QLatin1String("RES");
    _state.currentTab = initialTab(tabIndex, research);
    _state.userId = _subject.userId;
    _state.subjectId = _subject.id;
    _state.groupId = _subject.groupId;
    _state.clinicalId = _subject.clinicalId.value_or(-1);
    _state.patIdNo = _subject.subjectNo.value_or(_subject.subjectNum.value_or(QString()));
    _state.patIndex = _subject.subjectIndex.value_or(QString());
    framework::fireAndForget(
        [](std::shared_ptr<ResearchApi> api, qint64 id) -> QCoro::Task<> {
            co_await api->refreshSubjectActivity(id);
        }(_services.researchApi, _subject.id),
        QStringLiteral("Subject activity (non-fatal)"));

    const l10n::AppLocalizations& words = framework::AppLocale::l10n(*this);
    _state.inSubjectMode = isSubjectMode;
    auto* normal = new QWidget;
    auto* layout = new QVBoxLayout(normal);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    // The list opens this page without the sidebar: the arrow is the way back.
    bar->addWidget(new framework::BackArrowButton(normal));
    auto* title = new QLabel(QStringLiteral("<b>%1详情</b>").arg(words.subject()), this);
    bar->addWidget(title);
    bar->addSpacing(20);
    if (!_services.users->isOpenProject()) {
        const bool mine = allowQuiz();
        _ownerTag =
            new QLabel(mine ? QStringLiteral("我的被试") : QStringLiteral("他人被试"), this);
        _ownerTag->setStyleSheet(
            QStringLiteral("color: white; font-size: 12pt; padding: 2px 6px; border-radius: 4px;"
                           "background: %1;")
                .arg(mine ? QStringLiteral("#4CAF50") : QStringLiteral("rgba(244, 67, 54, 180)")));
        bar->addWidget(_ownerTag);
    }
    bar->addStretch(1);
    bar->addWidget(buildTimeFilter());
    bar->addSpacing(10);
    auto* enter =
        new QPushButton(framework::kitIcon(QStringLiteral("face"), QColor(0xFF438AFF), 18),
                        QStringLiteral("被试模式"), this);
    enter->setObjectName(QStringLiteral("enterSubjectMode"));
    enter->setFlat(true);
    bar->addWidget(enter);
    bar->addSpacing(5);
    auto* refresh =
        new QPushButton(framework::kitIcon(QStringLiteral("history"), QColor(0xFF438AFF), 18),
                        QStringLiteral("刷新"), this);
    refresh->setFlat(true);
    bar->addWidget(refresh);
    bar->addSpacing(10);
    layout->addLayout(bar);

    auto* glow = new framework::BackgroundGlow(this);
    auto* body = new QVBoxLayout(glow);
    body->setContentsMargins(4, 10, 4, 0);
    const QStringList names{QStringLiteral("基本"), words.examiner(),       words.subject(),
                            QStringLiteral("全评"), QStringLiteral("就诊"), QStringLiteral("诊断"),
                            QStringLiteral("医嘱"), QStringLiteral("门诊"), QStringLiteral("住院"),
                            QStringLiteral("出院"), QStringLiteral("病程"), QStringLiteral("检查"),
                            QStringLiteral("检验")};
    for (int i = 0; i < names.size(); ++i) {
        _tabs->addTab(names[i]);
    }
    _views->addWidget(_basic);
    _views->addWidget(_entries->researchView());
    _views->addWidget(_entries->subjectView());
    // The days of results can grow long: a row is made when it comes near the view.
    _dataView = new framework::VirtualMasonryGrid(QWIDGETSIZE_MAX, 0);
    _dataDays = new framework::KeyedCards(
        framework::KeyedCards::madePerEntry(
            [this](const framework::KeyedCards::Entry& entry) { return dataDayRow(entry.source); },
            kDataDayEstimate),
        this);
    _dataView->setDelegate(_dataDays);
    _dataView->setModel(_dataDays);
    _views->addWidget(_dataView);
    // Back from a data entry, the tab shows what was entered there.
    connect(_entries, &SubjectEntries::dataEntryClosed, this,
            [this] { loadTabData(_state.currentTab); });
    buildHospitalTabs();
    _basic->setWidgetResizable(true);
    _basic->setFrameShape(QFrame::NoFrame);
    const auto onEdit = [this] { showEditPopup(); };
    _basic->setWidget(_services.profileDetail
                          ? _services.profileDetail->create(onEdit, nullptr)
                          : new SubjectProfileCard(onEdit, _services.research, _services.hospital));
    _tabs->setExpanding(false);
    _tabs->setFixedHeight(40);
    _tabs->setStyleSheet(QStringLiteral("QTabBar { background: white; border-radius: 15px; }"));
    body->addWidget(_tabs, 0, Qt::AlignHCenter);
    body->addWidget(_views, 1);
    layout->addWidget(glow, 1);
    _modes->addWidget(normal);
    _modes->addWidget(buildSubjectModeView());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_modes);
    // Made before the bar's buttons and the tabs' content, the tabs would come last on Tab.
    QWidget::setTabOrder(refresh, _tabs);
    _modes->setCurrentIndex(_state.inSubjectMode ? 1 : 0);
    if (!_tabs->isTabVisible(_state.currentTab)) _state.currentTab = 0;
    _tabs->setCurrentIndex(_state.currentTab);
    _views->setCurrentIndex(_state.currentTab);
    _timeFilter->setVisible(_state.currentTab >= InternalSubjectState::kFirstHospitalTab);
    connect(_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // The chosen tab's heavier type widens it; without a new size hint the strip keeps its
        // old width and scrolls its first tab out of view.
        _tabs->updateGeometry();
        _state.currentTab = index;
        _views->setCurrentIndex(index);
        _timeFilter->setVisible(index >= InternalSubjectState::kFirstHospitalTab);
        loadTabData(index);
    });
    connect(refresh, &QPushButton::clicked, this, [this] { loadTabData(_state.currentTab); });
    connect(enter, &QPushButton::clicked, this, [this] { enterSubjectMode(); });
    connect(_entries, &SubjectEntries::changed, this, &InternalSubject::rebuildSubjectMode);
    rebuildSubjectMode();
    buildDataNavList();
    // The tab the page opens on loads at once, a hospital tab included.
    QTimer::singleShot(0, this, [this] {
        framework::bindTo(
            this, groupOf(_services.projects, _state.groupId),
            [this](const std::optional<models::ResearchGroup>& group) {
                // Without a group the loads that need it stay off.
                _state.group = group;
                _entries->setGroup(_state.group);
                loadPatientProfile();
                loadTabData(_state.currentTab);
                if (_state.inSubjectMode) {
                    _entries->refreshSubjectSchedule();
                } else {
                    checkSubjectMode();
                }
            },
            QStringLiteral("Subject group"));
    });
}

void InternalSubject::loadTabData(int index) {
    if (_state.currentTab == 1) _entries->refreshResearchSchedule();
    if (_state.currentTab == 2) _entries->refreshSubjectSchedule();
    if (_state.currentTab == 3) refreshSubjectData();
    if (index >= InternalSubjectState::kFirstHospitalTab && index < kTabCount) {
        queryHospitalTab(index);
    }
}

QWidget* InternalSubject::basicTab() const { return _basic; }

bool InternalSubject::allowQuiz() const {
    const auto& project = _services.users->userProject();
    if (project && project->dutyMode == 0) return true;
    const qint64 me = _services.auth->userId();
    return _subject.assistantId == me || _subject.researchId == me;
}

void InternalSubject::loadPatientProfile() {
    const qint64 clinicalId = _state.clinicalId;
    if (clinicalId < 1) {
        qCDebug(lcInternalSubject) << "clinicalId is empty";
        return;
    }
    framework::bindTo(
        this, _services.hospitalApi->queryOraPatientProfile(clinicalId),
        [this](const models::OraPatientProfile& profile) {
            // A reply for a subject the workspace has left must not show under another one.
            const auto& current = _services.research->userSubject();
            if (!current || current->id != _subject.id) return;
            _services.hospital->setOraPatientProfile(profile);
        },
        QStringLiteral("Patient profile"));
}

}  // namespace client
