#include "client/features/subject/subject_screen.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/global.h"
#include "client/features/common/paged_grid.h"
#include "client/features/subject/enrolment_date.h"
#include "client/features/subject/subject_enrolment_form.h"
#include "client/features/subject/subject_list_defaults.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/paginator.h"
#include "framework/platform/vibration.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/screen/background/background_glow.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/screen_furniture.h"
#include "l10n/app_localizations.h"
#include "models/api/subject_api.h"
#include "models/stores/user_store.h"
#include "research/widgets/research_cards.h"

Q_LOGGING_CATEGORY(lcSubjectScreen, "client.subject")

namespace client {

namespace {

// A guess until a card is measured: the logo row and the footer.
constexpr int kSubjectCardEstimate = 130;

QString subjectWord(const QWidget& context) {
    return framework::AppLocale::l10n(context).subject();
}

// The group icon of an open project, a person of an examiner-led one, else a question mark.
QIcon dutyModeIcon(std::optional<qint64> dutyMode) {
    const qint64 mode = dutyMode.value_or(0);
    if (mode == 0) return framework::kitIcon(QStringLiteral("group_work"), QColor(0xFF4CAF50), 16);
    if (mode == 1) return framework::kitIcon(QStringLiteral("face"), QColor(0xFF9C27B0), 16);
    return framework::kitIcon(QStringLiteral("help_outline"), QColor(0xFF9E9E9E), 16);
}

QString shortened(const QString& name) {
    return name.size() > 8 ? name.left(8) + QStringLiteral("...") : name;
}

QPushButton* barButton(const QString& text, const QString& icon, QWidget* parent) {
    auto* button = new QPushButton(framework::kitIcon(icon, QColor(0xFF438AFF), 18), text, parent);
    button->setFlat(true);
    return button;
}

}  // namespace

SubjectScreen::SubjectScreen(Services services, QWidget* parent)
    : QWidget(parent),
      _services(std::move(services)),
      _choice(_services.projects, _services.prefs),
      _projectMenu(new QComboBox(this)),
      _groupMenu(new QComboBox(this)),
      _examinerMenu(new QComboBox(this)),
      _completionMenu(new QComboBox(this)),
      _search(new QLineEdit(this)),
      _searchButton(barButton(QString(), QStringLiteral("search"), this)),
      _enrolButton(barButton(QStringLiteral("入组"), QStringLiteral("add"), this)),
      _refreshButton(barButton(QStringLiteral("刷新"), QStringLiteral("history"), this)),
      _body(new QStackedWidget(this)),
      _grid(new framework::VirtualMasonryGrid(400, 20, _body)),
      _cards(new framework::KeyedCards(
          framework::KeyedCards::madePerEntry(
              [this](const framework::KeyedCards::Entry& entry) {
                  return subjectCard((*_services.research->subjectPage()->result)[entry.source]);
              },
              kSubjectCardEstimate),
          this)),
      _paginator(new framework::Paginator(framework::Paginator::Style::NumberedButtons, this)) {
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("<b>%1管理</b>").arg(subjectWord(*this)), this);
    bar->addWidget(title, 1);
    _completionMenu->addItem(QStringLiteral("隐藏完成度"), false);
    _completionMenu->addItem(QStringLiteral("显示完成度"), true);
    _search->setFixedWidth(140);
    _search->setPlaceholderText(QStringLiteral("输入") + subjectWord(*this) +
                                QStringLiteral("称呼/编号"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{_projectMenu, _groupMenu, _examinerMenu, _completionMenu,
                                         _search, _searchButton, _enrolButton, _refreshButton}) {
        bar->addWidget(w);
    }
    layout->addLayout(bar);

    auto* glow = new framework::BackgroundGlow(this);
    auto* glowLayout = new QVBoxLayout(glow);
    glowLayout->setContentsMargins(0, 0, 0, 0);
    _body->addWidget(new framework::Empty(QStringLiteral("暂无") + subjectWord(*this), {}, _body));
    _grid->setDelegate(_cards);
    _grid->setModel(_cards);
    _body->addWidget(_grid);
    glowLayout->addWidget(_body, 1);
    _paginator->setFixedHeight(48);
    glowLayout->addWidget(_paginator, 0, Qt::AlignHCenter);
    layout->addWidget(glow, 1);

    connect(_projectMenu, &QComboBox::activated, this,
            [this](int i) { selectProject(_projectMenu->itemData(i).toLongLong()); });
    connect(_groupMenu, &QComboBox::activated, this, [this](int i) {
        const qint64 id = _groupMenu->itemData(i).toLongLong();
        qCDebug(lcSubjectScreen) << "切换的组ID: " << id;
        _choice.chooseGroup(id);
        refreshSubjectPage(1);
    });
    connect(_examinerMenu, &QComboBox::activated, this, [this](int i) {
        _researchId = _examinerMenu->itemData(i).toLongLong();
        refreshSubjectPage(1);
    });
    connect(_completionMenu, &QComboBox::activated, this, [this](int i) {
        _quality = _completionMenu->itemData(i).toBool();
        refreshSubjectPage(1);
    });
    connect(_searchButton, &QPushButton::clicked, this, [this] { refreshSubjectPage(1); });
    connect(_refreshButton, &QPushButton::clicked, this, [this] { refreshSubjectPage(1); });
    connect(_enrolButton, &QPushButton::clicked, this, [this] { startEnrolment(); });
    connect(_paginator, &framework::Paginator::pageChanged, this,
            [this](int index) { refreshSubjectPage(index + 1); });
    connect(_services.research.get(), &ResearchStore::subjectPageChanged, this,
            [this] { buildSubjects(); });

    buildProjectMenu();
    buildGroupMenu();
    _examinerMenu->setVisible(false);
    buildSubjects();
    _choice.watch(
        this, [this](qint64 defProj, qint64 defGroup) { initScreen(defProj, defGroup); },
        QStringLiteral("Subject list projects"));
}

SubjectScreen::~SubjectScreen() = default;

int SubjectScreen::cardCount() const { return _cards->rowCount(); }

QList<QWidget*> SubjectScreen::cards() const { return _grid->liveWidgets(); }

bool SubjectScreen::isMy(const models::UserSubject& subject) const {
    const qint64 me = _services.auth->userId();
    return subject.researchId == me || subject.assistantId == me;
}

std::optional<QString> SubjectScreen::groupPhases(qint64 groupId) const {
    for (const models::ResearchGroup& g : _choice.groups()) {
        if (g.id == groupId) return g.phases;
    }
    if (_choice.group()) return _choice.group()->phases;
    return std::nullopt;
}

void SubjectScreen::initScreen(qint64 defProj, qint64 defGroup) {
    const qint64 previousGroup = _choice.groupId();
    if (!_choice.chooseLoadedProject({defProj, _choice.projectId()})) {
        buildProjectMenu();
        buildGroupMenu();
        _examinerMenu->clear();
        _examinerMenu->setVisible(false);
        _services.research->setSubjectPage(std::nullopt);
        return;
    }
    _services.users->setUserProject(_choice.project());
    buildProjectMenu();
    _choice.chooseGroupOf({defGroup, previousGroup});
    useGroups([this] { refreshSubjectPage(_pageNumber); });
}

void SubjectScreen::selectProject(qint64 projectId) {
    if (!_choice.chooseProject(projectId, lcSubjectScreen)) return;
    _services.users->setUserProject(_choice.project());
    _choice.chooseGroupOf({});
    useGroups([this] { refreshSubjectPage(1); });
}

void SubjectScreen::useGroups(std::function<void()> then) {
    if (_choice.groups().isEmpty()) {
        // A project without groups has nothing to list or enrol into; the old group is gone.
        buildGroupMenu();
        std::optional<framework::PageResult<models::UserSubject>> page =
            _services.research->subjectPage();
        if (page) page->clear();
        _services.research->setSubjectPage(page);
        return;
    }
    buildGroupMenu();
    _researchId = -1;
    const quint64 request = _choice.loadNumber();
    framework::bindTo(
        this, _services.projects->refreshProjectMembers(_choice.projectId()),
        [this, request, then = std::move(then)](const QList<research::ResearchMember>& members) {
            if (request != _choice.loadNumber()) return;
            if (!members.isEmpty()) {
                _examinerMenu->clear();
                _examinerMenu->addItem(QStringLiteral("所有主试"), qint64(-1));
                for (const research::ResearchMember& m : members) {
                    _examinerMenu->addItem(m.userName, m.userId);
                }
            }
            _examinerMenu->setCurrentIndex(0);
            _examinerMenu->setVisible(_examinerMenu->count() > 0);
            then();
        },
        QStringLiteral("Subject list members"));
}

void SubjectScreen::buildProjectMenu() {
    _projectMenu->clear();
    for (const framework::UserProject& p : _services.projects->researchProjects()) {
        _projectMenu->addItem(dutyModeIcon(p.dutyMode), p.shortName(), p.id);
    }
    if (_choice.project())
        _projectMenu->setCurrentIndex(_projectMenu->findData(_choice.projectId()));
    _projectMenu->setVisible(_projectMenu->count() > 0);
}

void SubjectScreen::buildGroupMenu() {
    _groupMenu->clear();
    for (const models::ResearchGroup& g : _choice.groups()) {
        _groupMenu->addItem(shortened(g.name), g.id);
    }
    const qint64 groupId = _choice.groupId();
    if (groupId != -1) _groupMenu->setCurrentIndex(_groupMenu->findData(groupId));
    _groupMenu->setVisible(_groupMenu->count() > 0);
    _enrolButton->setEnabled(groupId != -1);
}

void SubjectScreen::refreshSubjectPage(qint64 page) {
    _pageNumber = page;
    const qint64 groupId = _choice.groupId();
    if (groupId == -1) return;
    const quint64 request = ++_pageRequest;
    models::SubjectPageFilter filter{.keyword = _search->text(),
                                     .projectId = -1,
                                     .quality = _quality,
                                     .researchId = _researchId,
                                     .size = kPageSize};
    const qint64 projectId = _choice.projectId();
    framework::bindTo(
        this, _services.subjects->querySubjectPage(page, groupId, filter),
        [this, request, page, projectId,
         groupId](const framework::PageResult<models::UserSubject>& reply) {
            if (request != _pageRequest) return;  // an answer to an older request
            if (reply.isEmpty()) {
                const int count = framework::Paginator::pageCount(reply.total(), reply.page.size);
                if (page > count) {
                    refreshSubjectPage(count);
                    return;
                }
            }
            qCDebug(lcSubjectScreen)
                << "Subject page" << page << "of group" << groupId << ":"
                << (reply.result ? reply.result->size() : 0) << "of" << reply.total();
            _services.research->setSubjectPage(reply);
            saveSubjectDefaults(_services.prefs, projectId, groupId);
        },
        QStringLiteral("Subject page"));
}

void SubjectScreen::buildSubjects() {
    showPagedCards<models::UserSubject>(
        _services.research->subjectPage(), _cards, ++_cardsRevision,
        [](const models::UserSubject& s) { return QString::number(s.id); }, _paginator, _body);
}

QWidget* SubjectScreen::subjectCard(const models::UserSubject& subject) {
    research::SubjectCard::Options options;
    options.actionText = QStringLiteral("详情");
    options.ownSubject = isMy(subject);
    options.phases = groupPhases(subject.groupId);
    return new research::SubjectCard(
        subject, [this, subject] { openSubject(subject); }, options);
}

void SubjectScreen::openSubject(const models::UserSubject& subject) {
    if (const auto& vibration = _services.vibration) {
        if (vibration->hasVibrator()) vibration->vibrate();
    }
    _services.research->setUserSubject(subject);
    framework::bindTo(
        this, Global::push(QStringLiteral("/subject/detail")),
        [this](const QVariant&) { refreshSubjectPage(_pageNumber); },
        QStringLiteral("Subject detail"));
}

void SubjectScreen::startEnrolment() {
    if (_choice.groupId() == -1) return;
    if (!framework::Config::isInternal) {
        showPopup();
        return;
    }
    framework::bindTo(
        this,
        framework::showConfirm(this, QStringLiteral("选择入组方式"),
                               {.cancelButtonText = QStringLiteral("创建被试"),
                                .confirmButtonText = QStringLiteral("患者入组")}),
        [this](std::optional<bool> patient) {
            if (!patient) return;
            if (!*patient) {
                showPopup();
                return;
            }
            framework::bindTo(
                this,
                framework::showConfirm(this, QStringLiteral("选择患者类型"),
                                       {.cancelButtonText = QStringLiteral("门诊患者"),
                                        .confirmButtonText = QStringLiteral("住院患者")}),
                [](std::optional<bool> inpatient) {
                    if (!inpatient) return;
                    framework::fireAndForget(
                        [](bool in) -> QCoro::Task<> {
                            co_await Global::push(in ? QStringLiteral("/patients")
                                                     : QStringLiteral("/outpatients"));
                        }(*inpatient),
                        QStringLiteral("Patient enrolment"));
                },
                QStringLiteral("Patient type"));
        },
        QStringLiteral("Enrolment kind"));
}

void SubjectScreen::showPopup() {
    auto* form =
        new SubjectEnrolmentForm({.groups = _choice.groups(),
                                  .groupId = _choice.groupId(),
                                  .lastTime = enrolmentLastTime(_choice.group(), _choice.project()),
                                  .now = QDateTime::currentMSecsSinceEpoch()});
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(form);
    scroll->setMinimumWidth(form->width() + 24);
    auto* submit = new QPushButton(QStringLiteral("提交"));
    submit->setObjectName(QStringLiteral("submit"));
    QToolButton* close = nullptr;
    QWidget* title = framework::closableDialogTitle(
        QStringLiteral("<b>新增%1</b>").arg(subjectWord(*this)), &close);
    auto* dialog = new framework::CommonAlertDialog(scroll, {submit}, title, this);
    dialog->setObjectName(QStringLiteral("enrolmentDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDismissible(false);
    connect(close, &QToolButton::clicked, dialog, [dialog] { dialog->pop(); });
    // A failed request leaves the dialog open with its values.
    connect(submit, &QPushButton::clicked, dialog, [this, form, dialog] {
        const auto& languages = _services.languages;
        const std::optional<framework::Json> body =
            form->requestBody(languages->languageType(), !framework::Config::isInternal);
        if (!body) return;
        const QString text = QString::fromStdString(body->dump());
        qCDebug(lcSubjectScreen) << "Enrolment into group" << (*body)["groupId"].get<qint64>()
                                 << "with keys" << form->form()->fieldNames();
        _services.research->setCreateRequestBody(*body);
        framework::bindTo(
            dialog, _services.subjects->createSubject(text),
            [this, dialog](const models::UserSubject& created) {
                qCDebug(lcSubjectScreen) << "Enrolled subject" << created.id;
                refreshSubjectPage(1);
                dialog->pop(true);
            },
            QStringLiteral("Enrolment"));
    });
    dialog->open();
}

}  // namespace client
