#include "client/features/project/project_screen.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "client/data/project_api.h"
#include "client/features/common/global.h"
#include "client/features/common/settled.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/core/json/json.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/date_picker_dialog.h"
#include "framework/platform/enter_key_action.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/screen/background/background_glow.h"
#include "framework/stores/auth_store.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/form_radio_groups.h"
#include "framework/widgets/form_text_field.h"
#include "framework/widgets/list_placeholder.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"
#include "l10n/app_localizations.h"
#include "research/widgets/research_cards.h"

Q_LOGGING_CATEGORY(lcProjectScreen, "client.project")

namespace client {

namespace {

constexpr int kRangeDays = 3650;
// A guess until a card is measured: a title, two lines of description and the footer.
constexpr int kProjectCardEstimate = 150;

QString dayText(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yy年MM月dd日"));
}

QDate dayOf(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).date(); }

}  // namespace

ProjectRangeBounds ProjectRangeBounds::of(const std::optional<framework::UserProject>& edited,
                                          QDate today) {
    ProjectRangeBounds bounds;
    bounds.first = edited && edited->startTime > 0 ? dayOf(edited->startTime) : today;
    bounds.last = bounds.first.addDays(kRangeDays);
    if (edited && edited->startTime > 0 && edited->endTime > 0) {
        const QDate start = std::max(dayOf(edited->startTime), bounds.first);
        const QDate end = std::min(dayOf(edited->endTime), bounds.last);
        if (start <= end) bounds.initial = std::pair{start, end};
    }
    return bounds;
}

ProjectScreen::ProjectScreen(std::shared_ptr<ProjectApi> api,
                             std::shared_ptr<framework::AuthStore> auth, QWidget* parent)
    : QWidget(parent), _api(std::move(api)), _auth(std::move(auth)) {
    // With multi: another page already listening must not keep this one from reloading.
    _relogin = framework::Application::on(
        framework::EventType::relogin, [this](const QVariant&) { onReLogin(); }, true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    _addButton = new QPushButton(framework::kitIcon(QStringLiteral("add"), QColor(0xFF2196F3), 18),
                                 QStringLiteral("新增项目"));
    _addButton->setObjectName(QStringLiteral("addProject"));
    _addButton->setFlat(true);
    connect(_addButton, &QPushButton::clicked, this, [this] { toggleAdding(); });
    auto* bar = new framework::PageAppBar(QString(), {_addButton}, this);
    _title = bar->title();
    root->addWidget(bar);

    auto* glow = new framework::BackgroundGlow(this);
    _body = new QVBoxLayout(glow);
    // The placeholder stands where the first card would: at the top of the first column.
    _empty = new QWidget(glow);
    _placeholder = new framework::ListPlaceholder(QStringLiteral("暂无项目"), {}, _empty);
    connect(_placeholder, &framework::ListPlaceholder::retryRequested, this,
            [this] { refreshResearchProject(); });
    (new framework::MasonryGrid(420, 20, _empty))->addWidget(_placeholder);
    _body->addWidget(_empty, 1);
    _grid = new framework::VirtualMasonryGrid(420, 20, glow);
    _cards = new framework::KeyedCards(
        {.create = [](int, QWidget* parent) -> QWidget* {
             return new research::ProjectCard({}, false, {}, {}, parent);
         },
         .bind =
             [this](QWidget* card, const framework::KeyedCards::Entry& entry) {
                 const framework::UserProject& project = _projects[entry.source];
                 static_cast<research::ProjectCard*>(card)->setProject(
                     project, mayEdit(project), [this, project] { editProject(project); },
                     [id = project.id] {
                         Global::go(QStringLiteral("/project/detail/%1").arg(id));
                     });
             },
         .release = {},
         .estimate = [](const framework::KeyedCards::Entry&, int) { return kProjectCardEstimate; }},
        _grid);
    _grid->setDelegate(_cards);
    _grid->setModel(_cards);
    _body->addWidget(_grid, 1);
    root->addWidget(glow, 1);

    connect(&framework::AppLocale::instance(), &framework::AppLocale::changed, this,
            [this] { updateTitles(); });
    // The keys arrive after the login answer; the actions follow them.
    connect(_auth.get(), &framework::AuthStore::userPermissionsChanged, this, [this] {
        updateTitles();
        rebuildGrid();
    });
    updateTitles();
    rebuildGrid();
    showBody();
}

ProjectScreen::~ProjectScreen() {
    framework::Application::off(framework::EventType::relogin, _relogin);
}

QList<QWidget*> ProjectScreen::cards() const { return _grid->liveWidgets(); }

void ProjectScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_shownOnce) return;
    _shownOnce = true;
    QTimer::singleShot(0, this, [this] { refreshResearchProject(); });
}

void ProjectScreen::refreshResearchProject() {
    const auto ticket = _listLoad.ticket();
    _placeholder->setState(framework::ListPlaceholder::State::loading);
    framework::bindTo(
        this, settled(_api->queryResearchProjectList(), QStringLiteral("项目列表加载失败 ")),
        [this, ticket](const std::optional<QList<framework::UserProject>>& projects) {
            if (!_listLoad.isCurrent(ticket)) return;
            if (!projects) {
                _placeholder->setState(framework::ListPlaceholder::State::failed);
                Q_EMIT rebuilt();
                return;
            }
            _projects = *projects;
            _placeholder->setState(framework::ListPlaceholder::State::empty);
            rebuildGrid();
        },
        QStringLiteral("项目列表"));
}

void ProjectScreen::onReLogin() {
    // The previous account's projects must not stay on screen while the new ones load.
    _listLoad.invalidate();
    _projects.clear();
    rebuildGrid();
    refreshResearchProject();
}

bool ProjectScreen::mayAdd() const {
    return _auth->isAdminOrSuper() ||
           (_auth->hasPermission(QStringLiteral("project:create")) && !_editing);
}

bool ProjectScreen::mayEdit(const framework::UserProject& project) const {
    return _auth->isAdminOrSuper() || (project.userId == _auth->userId() &&
                                       _auth->hasPermission(QStringLiteral("project:edit")));
}

void ProjectScreen::updateTitles() {
    _title->setText(framework::AppLocale::l10n(*this).research_project_name() +
                    QStringLiteral("项目"));
    _addButton->setVisible(mayAdd());
}

void ProjectScreen::rebuildGrid() {
    // A new revision for every card: the projects or the permissions behind them changed.
    ++_gridRevision;
    QList<framework::KeyedCards::Entry> entries;
    entries.reserve(_projects.size());
    for (qsizetype i = 0; i < _projects.size(); ++i)
        entries.append({QString::number(_projects[i].id), _gridRevision, 0, i});
    _cards->setEntries(std::move(entries));
    showGrid();
    Q_EMIT rebuilt();
}

void ProjectScreen::showGrid() {
    const bool formOpen = _adding || _editing;
    _grid->setVisible(!formOpen && !_projects.isEmpty());
    _empty->setVisible(!formOpen && _projects.isEmpty());
}

void ProjectScreen::showBody() {
    const bool formOpen = _adding || _editing;
    if (formOpen && !_formHost) openForm();
    if (!formOpen && _formHost) {
        delete _formHost;
        _formHost = nullptr;
        _form = nullptr;
        _submit = _close = _rangeButton = nullptr;
        _startText = _endText = _formTitle = nullptr;
    }
    showGrid();
    _addButton->setVisible(mayAdd());
    Q_EMIT rebuilt();
}

void ProjectScreen::toggleAdding() {
    const bool wasAdding = _adding;
    closeForm();
    _adding = !wasAdding;
    showBody();
}

void ProjectScreen::closeForm() {
    _adding = false;
    _editing = false;
    _edited.reset();
    showBody();
}

void ProjectScreen::editProject(const framework::UserProject& project) {
    closeForm();
    _edited = project;
    _editing = true;
    showBody();
}

void ProjectScreen::openForm() {
    // The form's state lives with the form: every opening starts from the edited project.
    _formHost = new QWidget;
    auto* centre = new QHBoxLayout(_formHost);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumWidth(800);
    centre->addWidget(scroll);
    _form = new framework::FormBuilder;
    scroll->setWidget(_form);
    auto* column = new QVBoxLayout(_form);

    auto* header = new QHBoxLayout;
    _formTitle = new QLabel(_editing ? QStringLiteral("编辑项目") : QStringLiteral("新增项目"));
    _formTitle->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    _close = new QPushButton(framework::kitIcon(QStringLiteral("close"), QColor(0xFF616161), 20),
                             QString());
    _close->setObjectName(QStringLiteral("closeForm"));
    _close->setFlat(true);
    connect(_close, &QPushButton::clicked, this, [this] { closeForm(); });
    header->addWidget(_formTitle);
    header->addStretch();
    header->addWidget(_close);
    column->addLayout(header);

    const QString name = _edited ? _edited->name : QString();
    const QString description = _edited ? _edited->description : QString();
    const qint64 dutyMode = _edited ? _edited->dutyMode.value_or(0) : 0;
    // Required as well: an empty name would pass the length rule of an optional field.
    column->addWidget(new framework::FormTextField(QStringLiteral("name"), QStringLiteral("名称"),
                                                   name, 2, 20, {.require = true}));
    column->addWidget(new framework::FormTextField(
        QStringLiteral("description"), QStringLiteral("描述"), description, 2, 500,
        {.maxLines = 5, .minLines = 5, .require = true}));
    column->addWidget(new framework::FormRadioGroup(
        QStringLiteral("dutyMode"), QStringLiteral("随访模式"), dutyMode,
        {{0, QStringLiteral("开放随访")}, {1, QStringLiteral("主试随访")}}));
    auto* hint = new QLabel(QStringLiteral(
        "注：主试模式下，他评和下发任务，只有被试的主试可以操作；而开放模式下，每个主试都可。"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
    column->addWidget(hint);

    auto* dates = new QHBoxLayout;
    auto* times = new QVBoxLayout;
    _startText = new QLabel(_edited ? dayText(_edited->startTime) : QString());
    _endText = new QLabel(_edited ? dayText(_edited->endTime) : QString());
    auto row = [times](const QString& label, QLabel* text) {
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(label));
        line->addWidget(text, 1);
        times->addLayout(line);
    };
    row(QStringLiteral("开始时间"), _startText);
    row(QStringLiteral("截止时间"), _endText);
    dates->addLayout(times, 1);
    _rangeButton = new QPushButton(QStringLiteral("选择时间"));
    connect(_rangeButton, &QPushButton::clicked, this, [this] { chooseRange(); });
    dates->addWidget(_rangeButton);
    column->addLayout(dates);

    _submit = new framework::TextElevatedButton(
        _editing ? QStringLiteral("更新") : QStringLiteral("新增"), [this] { submit(); }, 40);
    _submit->setObjectName(QStringLiteral("submitProject"));
    column->addWidget(_submit, 0, Qt::AlignHCenter);
    framework::EnterKeyAction::install(_form, _submit);
    column->addStretch();
    _body->addWidget(_formHost, 1);
}

void ProjectScreen::chooseRange() {
    const auto bounds = ProjectRangeBounds::of(_edited, QDate::currentDate());
    framework::bindTo(
        this,
        framework::CalendarRangePickerDialog::pick(this, bounds.initial, bounds.first, bounds.last),
        [this](const std::optional<framework::CalendarRangePickerDialog::Range>& range) {
            if (range && _form) applyRange(range->first, range->second);
        },
        QStringLiteral("选择时间"));
}

void ProjectScreen::applyRange(QDate first, QDate last) {
    if (!_form) return;
    const qint64 start = framework::getSomeDayStart(first.startOfDay());
    const qint64 end = framework::getSomeDayEnd(last.startOfDay());
    _form->setValue(QStringLiteral("startTime"), start);
    _form->setValue(QStringLiteral("endTime"), end);
    _startText->setText(dayText(start));
    _endText->setText(dayText(end));
}

void ProjectScreen::submit() {
    if (!_form || !_submit->isEnabled()) return;
    _form->save();
    QVariantMap values = _form->value();
    const auto unset = [&values](const QString& key) {
        return values.value(key).toLongLong() <= 0;
    };
    if (_editing && _edited && unset(QStringLiteral("startTime")) &&
        unset(QStringLiteral("endTime"))) {
        _form->setValue(QStringLiteral("startTime"), _edited->startTime);
        _form->setValue(QStringLiteral("endTime"), _edited->endTime);
        values = _form->value();
    }
    if (unset(QStringLiteral("startTime")) || unset(QStringLiteral("endTime"))) {
        framework::Application::toast(QStringLiteral("请选择时间"));
        return;
    }
    qCDebug(lcProjectScreen).noquote()
        << QStringLiteral("现在的时间: %1 %2")
               .arg(values.value(QStringLiteral("startTime")).toLongLong())
               .arg(values.value(QStringLiteral("endTime")).toLongLong());
    if (!_form->validate()) return;

    const bool editing = _editing;
    framework::Json body = framework::Json::object();
    body["name"] = values.value(QStringLiteral("name")).toString().toStdString();
    body["description"] = values.value(QStringLiteral("description")).toString().toStdString();
    body["dutyMode"] = values.value(QStringLiteral("dutyMode")).toLongLong();
    body["startTime"] = values.value(QStringLiteral("startTime")).toLongLong();
    body["endTime"] = values.value(QStringLiteral("endTime")).toLongLong();
    if (editing) {
        _form->setValue(QStringLiteral("id"), _edited->id);
        body["id"] = _edited->id;
    } else {
        _form->setValue(QStringLiteral("language"), framework::Config::languageType);
        body["language"] = framework::Config::languageType;
    }
    const QString text = framework::json::dump(body);
    // Read before the button is disabled: disabling it moves the focus on.
    const bool fromKeyboard = _formHost->isAncestorOf(QApplication::focusWidget());
    _submit->setEnabled(false);
    auto write = editing ? _api->updateResearchProject(text) : _api->createResearchProject(text);
    framework::bindTo(
        this, settled(std::move(write), QStringLiteral("项目保存失败 ")),
        [this, editing, fromKeyboard](const std::optional<qint64>& answer) {
            if (!answer) {
                if (_submit) _submit->setEnabled(true);
                Q_EMIT submitted(false);
                return;
            }
            _adding = false;
            _editing = false;
            _edited.reset();
            showBody();
            // The form that held the focus is gone; the keys go on from "新增项目".
            if (fromKeyboard && _addButton->isVisible()) _addButton->setFocus(Qt::OtherFocusReason);
            refreshResearchProject();
            framework::Application::toast(editing ? QStringLiteral("更新成功")
                                                  : QStringLiteral("新增成功"));
            Q_EMIT submitted(true);
        },
        QStringLiteral("项目保存"));
}

}  // namespace client
