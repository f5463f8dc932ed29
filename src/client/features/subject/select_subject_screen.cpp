#include "client/features/subject/select_subject_screen.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/paged_grid.h"
#include "client/features/subject/enrolment_date.h"
#include "client/features/subject/subject_enrolment_form.h"
#include "client/features/subject/subject_list_defaults.h"
#include "framework/config/config.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/paginator.h"
#include "framework/platform/tab_order.h"
#include "framework/platform/vibration.h"
#include "framework/stores/language_store.h"
#include "framework/widgets/screen_furniture.h"
#include "l10n/app_localizations.h"
#include "models/api/subject_api.h"
#include "research/widgets/research_cards.h"

Q_LOGGING_CATEGORY(lcSelectSubject, "client.selectsubject")

namespace client {

namespace {

QPushButton* selectBarButton(const QString& text, const QString& icon, QWidget* parent) {
    auto* button = new QPushButton(framework::kitIcon(icon, QColor(0xFF438AFF), 18), text, parent);
    button->setFlat(true);
    return button;
}

QScrollArea* selectScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace

SelectSubjectScreen::SelectSubjectScreen(std::function<void(const models::UserSubject&)> onSelected,
                                         Services services, QWidget* parent)
    : QWidget(parent),
      _onSelected(std::move(onSelected)),
      _services(std::move(services)),
      _choice(_services.projects, _services.prefs),
      _tabBar(new QTabBar(this)),
      _tabs(new QStackedWidget(this)),
      _projectMenu(new QComboBox(this)),
      _groupMenu(new QComboBox(this)),
      _search(new QLineEdit(this)),
      _searchButton(selectBarButton(QString(), QStringLiteral("search"), this)),
      _refreshButton(selectBarButton(QStringLiteral("刷新"), QStringLiteral("refresh"), this)),
      _body(new QStackedWidget(this)),
      _cards(new QWidget),
      _grid(new framework::MasonryGrid(350, 20, _cards)),
      _paginator(new framework::Paginator(framework::Paginator::Style::NumberedButtons, this)),
      _formColumn(new QVBoxLayout),
      _submit(new QPushButton(QStringLiteral("提交"), this)) {
    const QString word = framework::AppLocale::l10n(*this).subject();
    _tabBar->addTab(word);
    _tabBar->addTab(QStringLiteral("新增") + word);
    connect(_tabBar, &QTabBar::currentChanged, _tabs, &QStackedWidget::setCurrentIndex);

    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(10);
    bar->addWidget(new QLabel(QStringLiteral("项目："), list));
    bar->addWidget(_projectMenu);
    bar->addWidget(new QLabel(QStringLiteral("分组："), list));
    bar->addWidget(_groupMenu);
    bar->addStretch(1);
    _search->setFixedWidth(160);
    _search->setPlaceholderText(QStringLiteral("输入") + word + QStringLiteral("称呼/编号"));
    bar->addWidget(_search);
    bar->addWidget(_searchButton);
    bar->addWidget(_refreshButton);
    listColumn->addLayout(bar);
    _body->addWidget(new framework::Empty(QStringLiteral("暂无") + word, {}, _body));
    _body->addWidget(selectScroll(_cards));
    listColumn->addWidget(_body, 1);
    _paginator->setFixedHeight(48);
    listColumn->addWidget(_paginator, 0, Qt::AlignHCenter);
    _tabs->addWidget(list);

    auto* enrolment = new QWidget;
    enrolment->setLayout(_formColumn);
    _formColumn->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _submit->setObjectName(QStringLiteral("submit"));
    _formColumn->addWidget(_submit, 0, Qt::AlignHCenter);
    _tabs->addWidget(selectScroll(enrolment));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_tabBar);
    layout->addWidget(_tabs, 1);

    connect(_projectMenu, &QComboBox::activated, this,
            [this](int i) { selectProject(_projectMenu->itemData(i).toLongLong()); });
    connect(_groupMenu, &QComboBox::activated, this, [this](int i) {
        const qint64 id = _groupMenu->itemData(i).toLongLong();
        qCDebug(lcSelectSubject) << "切换的组ID: " << id;
        _choice.chooseGroup(id);
        if (_form) _form->setGroup(id, enrolmentLastTime(_choice.group(), _choice.project()));
        refreshSubjectPage(1);
    });
    // Enter in the field does not search; the two buttons do.
    connect(_searchButton, &QPushButton::clicked, this, [this] { refreshSubjectPage(1); });
    connect(_refreshButton, &QPushButton::clicked, this, [this] { refreshSubjectPage(1); });
    connect(_paginator, &framework::Paginator::pageChanged, this,
            [this](int index) { refreshSubjectPage(index + 1); });
    connect(_submit, &QPushButton::clicked, this, &SelectSubjectScreen::submit);
    connect(_services.research.get(), &ResearchStore::subjectPageChanged, this,
            [this] { buildSubjects(); });

    buildMenus();
    newForm();
    buildSubjects();
    _choice.watch(
        this, [this](qint64 defProj, qint64 defGroup) { initScreen(defProj, defGroup); },
        QStringLiteral("Subject selection projects"));
}

SelectSubjectScreen::~SelectSubjectScreen() = default;

QList<QWidget*> SelectSubjectScreen::cards() const { return gridWidgets(_grid); }

void SelectSubjectScreen::initScreen(qint64 defProj, qint64 defGroup) {
    if (_choice.chooseLoadedProject({defProj})) _choice.chooseGroupOf({defGroup});
    useGroups();
}

void SelectSubjectScreen::selectProject(qint64 projectId) {
    if (!_choice.chooseProject(projectId, lcSelectSubject)) return;
    _choice.chooseGroupOf({});
    useGroups();
}

void SelectSubjectScreen::useGroups() {
    // Without groups nothing is listed or enrolled; an old group id would list another
    // project's subjects.
    buildMenus();
    newForm();
    if (_choice.groupId() == -1) {
        std::optional<framework::PageResult<models::UserSubject>> page =
            _services.research->subjectPage();
        if (page && _choice.project()) {
            page->clear();
        } else {
            page = std::nullopt;
        }
        _services.research->setSubjectPage(page);
        return;
    }
    refreshSubjectPage(1);
}

void SelectSubjectScreen::buildMenus() {
    _projectMenu->clear();
    for (const framework::UserProject& p : _services.projects->researchProjects()) {
        _projectMenu->addItem(p.name, p.id);
    }
    if (_choice.project())
        _projectMenu->setCurrentIndex(_projectMenu->findData(_choice.projectId()));
    _groupMenu->clear();
    for (const models::ResearchGroup& g : _choice.groups()) _groupMenu->addItem(g.name, g.id);
    const qint64 groupId = _choice.groupId();
    if (groupId != -1) _groupMenu->setCurrentIndex(_groupMenu->findData(groupId));
    _submit->setEnabled(groupId != -1);
}

void SelectSubjectScreen::newForm() {
    if (_form) {
        _formColumn->removeWidget(_form);
        _form->deleteLater();
    }
    _form =
        new SubjectEnrolmentForm({.groups = _choice.groups(),
                                  .groupId = _choice.groupId(),
                                  .lastTime = enrolmentLastTime(_choice.group(), _choice.project()),
                                  .now = QDateTime::currentMSecsSinceEpoch(),
                                  .nameLabel = QStringLiteral("昵称"),
                                  .remarkRequired = true});
    _formColumn->insertWidget(0, _form, 0, Qt::AlignHCenter);
    // A new form joins the Tab order at the window's end; "提交" follows it.
    framework::putInTabOrderBefore(framework::tabStopsOf(_form), _submit);
}

void SelectSubjectScreen::refreshSubjectPage(qint64 page) {
    const qint64 groupId = _choice.groupId();
    if (groupId < 0) {
        _services.research->setSubjectPage(std::nullopt);
        return;
    }
    const quint64 request = ++_pageRequest;
    const qint64 projectId = _choice.projectId();
    framework::bindTo(
        this,
        _services.subjects->querySubjectPage(
            page, groupId, {.keyword = _search->text(), .projectId = -1, .size = kPageSize}),
        [this, request, projectId,
         groupId](const framework::PageResult<models::UserSubject>& reply) {
            if (request != _pageRequest) return;  // an answer to an older request
            qCDebug(lcSelectSubject)
                << "Subject page of group" << groupId << ":"
                << (reply.result ? reply.result->size() : 0) << "of" << reply.total();
            _services.research->setSubjectPage(reply);
            saveSubjectDefaults(_services.prefs, projectId, groupId);
        },
        QStringLiteral("Subject selection page"));
}

void SelectSubjectScreen::buildSubjects() {
    const auto& page = _services.research->subjectPage();
    showPagedGrid<models::UserSubject>(
        page, _grid, _paginator, _body, [this, &page](qsizetype i) -> QWidget* {
            const models::UserSubject& subject = (*page->result)[i];
            research::SubjectCard::Options options;
            options.actionText = QStringLiteral("立即开始");
            return new research::SubjectCard(
                subject, [this, subject] { select(subject); }, options, _cards);
        });
}

void SelectSubjectScreen::select(const models::UserSubject& subject) {
    if (const auto& vibration = _services.vibration) {
        if (vibration->hasVibrator()) vibration->vibrate();
    }
    const models::UserSubject chosen = subject;
    _services.research->setUserSubject(chosen);
    if (_onSelected) _onSelected(chosen);
}

void SelectSubjectScreen::submit() {
    if (_choice.groupId() == -1 || !_form) return;
    const auto& languages = _services.languages;
    const std::optional<framework::Json> body =
        _form->requestBody(languages->languageType(), !framework::Config::isInternal);
    if (!body) return;
    qCDebug(lcSelectSubject) << "Enrolment into group" << _choice.groupId() << "with keys"
                             << _form->form()->fieldNames();
    _services.research->setCreateRequestBody(*body);
    framework::bindTo(
        this, _services.subjects->createSubject(QString::fromStdString(body->dump())),
        [this](const models::UserSubject& created) {
            qCDebug(lcSelectSubject) << "Enrolled subject" << created.id;
            newForm();
            refreshSubjectPage(1);
        },
        QStringLiteral("Subject selection enrolment"));
}

}  // namespace client
