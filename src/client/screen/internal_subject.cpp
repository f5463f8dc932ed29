#include "client/screen/internal_subject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStringList>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <variant>

#include "client/data/research_api.h"
#include "client/screen/profile_detail_factory.h"
#include "client/screen/subject_edit_form.h"
#include "client/services/research_store.h"
#include "client/stores/project_store.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/config/module/drisk_dio_exception.h"
#include "framework/constants/app_colors.h"
#include "framework/core/event/event_type.h"
#include "framework/core/phone_masking.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/service_locator.h"
#include "framework/screen/background/background_glow.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/widgets/dialogs.h"
#include "l10n/app_localizations.h"
#include "models/api/subject_api.h"
#include "models/stores/hospital_store.h"
#include "models/stores/user_store.h"
#include "widgets/api/hospital_api.h"

Q_LOGGING_CATEGORY(lcInternalSubject, "client.internalsubject")

namespace client {

namespace {

QString genderName(qint64 gender) {
    if (gender == 1) return QStringLiteral("男");
    if (gender == 2) return QStringLiteral("女");
    return QStringLiteral("未知");
}

QLabel* line(const QString& text, QWidget* parent, const QString& name = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

QString DataEntryRoute::path() const {
    QStringList segments;
    for (qint64 v : {tableType, jsonId, targetId, parentId, groupId, nodeId, revertId, revertType,
                     revertNodeId, twinId}) {
        segments.append(QString::number(v));
    }
    return QStringLiteral("/subject/detail/entry/") + segments.join(u'/');
}

int InternalSubject::initialTab(int tabIndex, bool researchEdition) {
    if (researchEdition) return 0;
    return std::clamp(tabIndex - 1, 0, kTabCount - 1);
}

qint64 InternalSubject::tableTypeOf(qint64 flowType) {
    switch (flowType) {
        case 3:
            return 4;
        case 4:
            return 3;
        case 6:
            return 13;
        case 7:
            return 10;
        case 8:
            return 7;
        case 18:
            return 14;
        case 34:
            return 21;
        case 39:
            return 25;
        default:
            return 0;
    }
}

InternalSubject::InternalSubject(int tabIndex, QWidget* parent)
    : QWidget(parent),
      _research(framework::getIt().get<ResearchStore>()),
      _users(framework::getIt().get<models::UserStore>()),
      _auth(framework::getIt().get<framework::AuthStore>()),
      _hospital(framework::getIt().get<models::HospitalStore>()),
      _hospitalApi(framework::getIt().get<widgets::HospitalApi>()),
      _researchApi(framework::getIt().get<ResearchApi>()),
      _subject(_research->userSubject().value_or(models::UserSubject{})),
      _tabs(new QTabBar(this)),
      _views(new QStackedWidget(this)),
      _basic(new QWidget) {
    _hospital->clearOraPatientProfile();
    _hospital->cleanVisitNo();
    const bool research =
        framework::getIt().get<framework::LanguageStore>()->code() == QLatin1String("RES");
    _currentTab = initialTab(tabIndex, research);
    framework::fireAndForget(
        [](std::shared_ptr<ResearchApi> api, qint64 id) -> QCoro::Task<> {
            co_await api->refreshSubjectActivity(id);
        }(_researchApi, _subject.id),
        QStringLiteral("Subject activity (non-fatal)"));

    const l10n::AppLocalizations& words = framework::AppLocale::l10n(*this);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("<b>%1详情</b>").arg(words.subject()), this);
    bar->addWidget(title);
    bar->addSpacing(20);
    if (!_users->isOpenProject()) {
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
        _tabs->setTabVisible(i, i == 0);  // the other views come with their pages
        _views->addWidget(i == 0 ? _basic : new QWidget);
    }
    _tabs->setExpanding(false);
    _tabs->setFixedHeight(40);
    _tabs->setStyleSheet(QStringLiteral("QTabBar { background: white; border-radius: 15px; }"));
    body->addWidget(_tabs, 0, Qt::AlignHCenter);
    body->addWidget(_views, 1);
    layout->addWidget(glow, 1);
    const int shown = _tabs->isTabVisible(_currentTab) ? _currentTab : 0;
    _tabs->setCurrentIndex(shown);
    _views->setCurrentIndex(shown);
    connect(_tabs, &QTabBar::currentChanged, this, [this](int index) {
        _currentTab = index;
        _views->setCurrentIndex(index);
    });
    connect(refresh, &QPushButton::clicked, this, [this] { loadPatientProfile(); });
    connect(_hospital.get(), &models::HospitalStore::oraPatientProfileChanged, this,
            [this] { buildBasic(); });
    buildBasic();
    QTimer::singleShot(0, this, [this] { loadPatientProfile(); });
}

bool InternalSubject::allowQuiz() const {
    const auto& project = _users->userProject();
    if (project && project->dutyMode == 0) return true;
    const qint64 me = _auth->userId();
    return _subject.assistantId == me || _subject.researchId == me;
}

void InternalSubject::loadPatientProfile() {
    const qint64 clinicalId = _subject.clinicalId.value_or(-1);
    if (clinicalId < 1) {
        qCDebug(lcInternalSubject) << "clinicalId is empty";
        return;
    }
    framework::bindTo(
        this, _hospitalApi->queryOraPatientProfile(clinicalId),
        [this](const models::OraPatientProfile& profile) {
            // A reply for a subject the workspace has left must not show under another one.
            const auto& current = _research->userSubject();
            if (!current || current->id != _subject.id) return;
            _hospital->setOraPatientProfile(profile);
        },
        QStringLiteral("Patient profile"));
}

void InternalSubject::buildBasic() {
    if (framework::getIt().isRegistered<ProfileDetailFactory>()) {
        // The profile view follows the stores itself: it is built once.
        if (_basic->layout()) return;
        auto* column = new QVBoxLayout(_basic);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(
            framework::getIt().get<ProfileDetailFactory>()->create([this] { showEditPopup(); }));
        return;
    }
    delete _basic->layout();
    qDeleteAll(_basic->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* column = new QVBoxLayout(_basic);
    column->setAlignment(Qt::AlignTop);
    auto* card = new QWidget(_basic);
    card->setObjectName(QStringLiteral("subjectCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#subjectCard { background: white; border-radius: 8px; }"));
    auto* lines = new QVBoxLayout(card);
    const models::UserSubject shown = _research->userSubject().value_or(_subject);
    auto* head = new QHBoxLayout;
    head->addWidget(line(QStringLiteral("<b>%1</b>").arg(shown.name.toHtmlEscaped()), card,
                         QStringLiteral("name")));
    head->addStretch(1);
    auto* edit = new QToolButton(card);
    edit->setObjectName(QStringLiteral("edit"));
    edit->setIcon(framework::kitIcon(QStringLiteral("edit"), QColor(0xFF438AFF), 18));
    edit->setToolTip(QStringLiteral("编辑"));
    edit->setAutoRaise(true);
    connect(edit, &QToolButton::clicked, this, [this] { showEditPopup(); });
    head->addWidget(edit);
    lines->addLayout(head);
    lines->addWidget(line(QStringLiteral("编号: ") + shown.subjectNumStr(), card));
    lines->addWidget(line(QStringLiteral("性别: ") + genderName(shown.gender) +
                              QStringLiteral("    年龄: ") + QString::number(shown.age),
                          card, QStringLiteral("genderAge")));
    lines->addWidget(
        line(QStringLiteral("手机号码: ") +
                 framework::maskPhoneNumbers(shown.phoneNumber.value_or(QStringLiteral("--"))),
             card, QStringLiteral("phone")));
    column->addWidget(card);
    const auto& profile = _hospital->oraPatientProfile();
    if (!profile) return;
    auto* patient = new QWidget(_basic);
    patient->setObjectName(QStringLiteral("patientCard"));
    auto* rows = new QVBoxLayout(patient);
    rows->addWidget(line(QStringLiteral("患者: ") + profile->patientName, patient,
                         QStringLiteral("patientName")));
    rows->addWidget(line(QStringLiteral("病案号: ") + profile->patIdNo, patient));
    if (profile->patientNo) {
        rows->addWidget(line(QStringLiteral("患者编号: ") + *profile->patientNo, patient));
    }
    if (profile->inhospNo) {
        rows->addWidget(
            line(QStringLiteral("住院号: ") + QString::number(*profile->inhospNo), patient));
    }
    column->addWidget(patient);
}

void InternalSubject::showEditPopup() {
    if (!allowQuiz()) {
        framework::Application::toast(QStringLiteral("您没有权限进行测验"));
        return;
    }
    const models::UserSubject current = _research->userSubject().value_or(_subject);
    qint64 lastTime = 0;
    auto projects = framework::getIt().get<ProjectStore>();
    std::optional<research::ResearchGroup> group;
    try {
        group = projects->queryGroup(current.groupId);
    } catch (const std::exception&) {
        group = std::nullopt;  // a group the store does not hold: the project's end applies
    }
    if (group && group->endTime && *group->endTime > 0) {
        lastTime = *group->endTime;
    } else if (projects->selectedProject() && projects->selectedProject()->endTime > 0) {
        lastTime = projects->selectedProject()->endTime;
    }
    auto* form = new SubjectEditForm(current, lastTime);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(form);
    scroll->setMinimumSize(form->width() + 24, 500);
    auto* submit = new QPushButton(QStringLiteral("提交"));
    submit->setObjectName(QStringLiteral("submit"));
    QToolButton* close = nullptr;
    QWidget* title = framework::closableDialogTitle(
        QStringLiteral("<b style=\"font-size:20pt; color:%1\">编辑%2者信息</b>")
            .arg(framework::AppColors::mainColor().name(),
                 framework::AppLocale::l10n(*this).subject()),
        &close);
    auto* dialog = new framework::CommonAlertDialog(scroll, {submit}, title, this);
    dialog->setObjectName(QStringLiteral("editDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDismissible(false);
    connect(close, &QToolButton::clicked, dialog, [dialog] { dialog->pop(); });
    connect(submit, &QPushButton::clicked, dialog, [this, form, dialog] {
        const std::optional<framework::Json> body =
            form->requestBody(!framework::Config::isInternal);
        if (!body) return;
        const QString text = QString::fromStdString(body->dump());
        qCDebug(lcInternalSubject) << "Subject edit of" << (*body)["id"].get<qint64>();
        _research->setCreateRequestBody(text);
        framework::bindTo(
            dialog,
            [](std::shared_ptr<models::SubjectApi> api,
               QString text) -> QCoro::Task<std::variant<models::UserSubject, QString>> {
                try {
                    co_return co_await api->updateUserSubject(text);
                } catch (const framework::DriskDioException& e) {
                    co_return e.text();
                }
            }(framework::getIt().get<models::SubjectApi>(), text),
            [this, dialog](const std::variant<models::UserSubject, QString>& reply) {
                if (const auto* refused = std::get_if<QString>(&reply)) {
                    qCDebug(lcInternalSubject) << "Subject edit failed";
                    framework::Application::toast(*refused);
                    return;
                }
                const auto& updated = std::get<models::UserSubject>(reply);
                _research->setUserSubject(updated);
                framework::Application::toast(QStringLiteral("修改成功"));
                framework::Application::emit(framework::EventType::needUpdateSubjectPage,
                                             QVariant::fromValue(updated));
                buildBasic();
                dialog->pop(true);
            },
            QStringLiteral("Subject edit"));
    });
    dialog->open();
}

}  // namespace client
