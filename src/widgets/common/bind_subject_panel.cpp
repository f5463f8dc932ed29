#include "widgets/common/bind_subject_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/paginator.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/list_placeholder.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/subject_api.h"
#include "widgets/common/bind_subject_controller.h"

Q_LOGGING_CATEGORY(lcBindSubject, "widgets.bind_subject")

namespace widgets {

namespace {

// The list, or none when it could not be loaded (the client has reported why already).
// The answer of `loading`, or none when it failed (logged as "<what> (non-fatal): …").
template <class T>
QCoro::Task<std::optional<T>> orNone(QCoro::Task<T> loading, QString what) {
    try {
        co_return co_await std::move(loading);
    } catch (const std::exception& e) {
        qCWarning(lcBindSubject).noquote()
            << what + QStringLiteral(" (non-fatal): ") + QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

const QColor kHeaderGrey(0, 0, 0, 138);  // 54 % black
const QColor kSelectedBlue(0x43, 0x8A, 0xFF);

// A widget that reports a click, for the tiles and rows of the panel.
class Tappable : public QWidget {
public:
    explicit Tappable(std::function<void()> onTap) : _onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            _onTap();
        }
    }

private:
    std::function<void()> _onTap;
};

QLabel* styled(QLabel* label, int pixelSize, const QColor& color, bool bold) {
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel* styledLabel(const QString& text, int pixelSize, const QColor& color, bool bold = false) {
    return styled(new QLabel(text), pixelSize, color, bold);
}

// One line cut with an ellipsis where the tile ends.
QLabel* elidedLabel(const QString& text, int pixelSize, const QColor& color, bool bold = false) {
    auto* label = styled(new framework::ElidedLabel(text), pixelSize, color, bold);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    return line;
}

QWidget* column(const QString& header, QWidget* content) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(styledLabel(header, 14, kHeaderGrey));
    layout->addWidget(divider());
    layout->addWidget(content, 1);
    return box;
}

QScrollArea* scrolling(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QLabel* genderSign(qint64 gender) {
    if (gender == 1) return styledLabel(QStringLiteral("♂"), 16, QColor(0x21, 0x96, 0xF3));
    if (gender == 2) return styledLabel(QStringLiteral("♀"), 16, QColor(0xE9, 0x1E, 0x63));
    return styledLabel(QStringLiteral("⚲"), 16, Qt::gray);
}

QLabel* tag(const QString& text) {
    auto* label = styledLabel(text, 12, QColor(0x75, 0x75, 0x75));
    label->setObjectName(QStringLiteral("subjectTag"));
    label->setStyleSheet(QStringLiteral(
        "#subjectTag { background: #F0F0F0; border-radius: 4px; padding: 1px 4px; }"));
    return label;
}

QLabel* checkMark() {
    auto* mark = new QLabel;
    mark->setObjectName(QStringLiteral("boundMark"));
    mark->setPixmap(framework::kitIconPixmap(QStringLiteral("check_circle_filled"),
                                             QColor(0x4C, 0xAF, 0x50), 20));
    return mark;
}

QString orQuestion(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? *text : QStringLiteral("?");
}

}  // namespace

BindSubjectPanel::BindSubjectPanel(std::shared_ptr<models::SubjectApi> api, qint64 clinicalId,
                                   double itemWidth, OnSelect onSelect,
                                   BindSubjectController* controller, QWidget* parent)
    : QWidget(parent),
      _clinicalId(clinicalId),
      _itemWidth(itemWidth),
      _onSelect(std::move(onSelect)),
      _controller(controller),
      _api(std::move(api)),
      _row(new QHBoxLayout(this)) {
    _row->setContentsMargins(0, 0, 0, 0);
    if (_controller) {
        connect(_controller, &BindSubjectController::reloadRequested, this,
                [this] { refreshBindSubjects(_selectedGroupId, _groupName); });
    }
    rebuild();
    QTimer::singleShot(0, this, [this] { refreshBindSubjects(); });
}

BindSubjectPanel::~BindSubjectPanel() = default;

void BindSubjectPanel::refreshBindSubjects(qint64 groupId, QString groupName) {
    const auto bound = _boundRequest.ticket();
    framework::bindTo(
        this, _api->queryClinicalSubjects(_clinicalId),
        [this, bound](QList<models::UserSubject> subjects) {
            if (!_boundRequest.isCurrent(bound)) return;
            _boundSubjects = std::move(subjects);
            rebuild();
        },
        QStringLiteral("bound subjects"));
    const auto projects = _projectsRequest.ticket();
    _projectsState = framework::ListPlaceholder::State::loading;
    if (_projects.isEmpty()) rebuild();
    framework::bindTo(
        this, orNone(_api->queryResearchProjectList(), QStringLiteral("research projects")),
        [this, projects, groupId, groupName](std::optional<QList<framework::UserProject>> list) {
            if (!_projectsRequest.isCurrent(projects)) return;
            // A failed reload keeps the projects shown.
            _projectsState = list ? framework::ListPlaceholder::State::empty
                                  : framework::ListPlaceholder::State::failed;
            if (list) _projects = std::move(*list);
            // Without a group there are no subjects to load: the list says why.
            if (_selectedGroupId < 1)
                _subjectsState = !list                 ? framework::ListPlaceholder::State::failed
                                 : _projects.isEmpty() ? framework::ListPlaceholder::State::empty
                                                       : framework::ListPlaceholder::State::loading;
            rebuild();
            if (!list) return;
            autoSelectFirstGroup(groupId, groupName);
        },
        QStringLiteral("research projects"));
}

void BindSubjectPanel::loadGroups(qint64 projectId, std::function<void()> then) {
    const auto ticket = _groupRequests[projectId].ticket();
    framework::bindTo(
        this, orNone(_api->queryResearchGroups(projectId), QStringLiteral("research groups")),
        [this, projectId, ticket,
         then = std::move(then)](std::optional<QList<models::ResearchGroup>> groups) {
            if (!_groupRequests[projectId].isCurrent(ticket)) return;
            if (!groups) {
                if (_selectedGroupId < 1) {
                    _subjectsState = framework::ListPlaceholder::State::failed;
                    rebuild();
                }
                return;
            }
            _groupsByProject.insert(projectId, std::move(*groups));
            if (then) then();
            rebuild();
        },
        QStringLiteral("research groups"));
}

void BindSubjectPanel::autoSelectFirstGroup(qint64 groupId, QString groupName) {
    if (_projects.isEmpty()) return;
    const qint64 projectId = _projects.first().id;
    _selectedProjectId = projectId;
    loadGroups(projectId, [this, projectId, groupId, groupName] {
        const QList<models::ResearchGroup>& groups = _groupsByProject[projectId];
        if (groups.isEmpty()) {
            _subjectsState = framework::ListPlaceholder::State::empty;
            return;
        }
        _selectedGroupId = groupId >= 1 ? groupId : groups.first().id;
        _groupName = !groupName.isEmpty() ? groupName : groups.first().name;
        _expanded[projectId] = true;
        refreshSubjectPage(1, _selectedGroupId);
        report(-1, QString());
    });
}

void BindSubjectPanel::refreshSubjectPage(qint64 page, qint64 groupId) {
    const auto ticket = _pageRequest.ticket();
    models::SubjectPageFilter filter;
    filter.size = pageSize;
    _subjectsState = framework::ListPlaceholder::State::loading;
    if (!_subjectPage || _subjectPage->isEmpty()) rebuild();
    framework::bindTo(
        this, orNone(_api->querySubjectPage(page, groupId, filter), QStringLiteral("subject page")),
        [this, ticket](std::optional<framework::PageResult<models::UserSubject>> result) {
            if (!_pageRequest.isCurrent(ticket)) return;
            // A failed load keeps the subjects shown.
            _subjectsState = result ? framework::ListPlaceholder::State::empty
                                    : framework::ListPlaceholder::State::failed;
            if (result) _subjectPage = std::move(*result);
            rebuild();
        },
        QStringLiteral("subject page"));
}

void BindSubjectPanel::report(qint64 subjectId, const QString& subjectName) {
    // The project reported with a group is the one whose loaded groups hold it.
    for (auto it = _groupsByProject.cbegin(); it != _groupsByProject.cend(); ++it) {
        for (const auto& group : it.value()) {
            if (group.id == _selectedGroupId) _selectedProjectId = it.key();
        }
    }
    if (!_onSelect) return;
    framework::bindTo(
        this, _onSelect(_selectedProjectId, _selectedGroupId, _groupName, subjectId, subjectName),
        [] {}, QStringLiteral("subject selection"));
}

void BindSubjectPanel::tapProject(qint64 projectId) {
    _selectedProjectId = projectId;
    _selectedSubjectId = -1;
    if (!_groupsByProject.contains(projectId)) {
        _expanded[projectId] = true;
        loadGroups(projectId, {});
    } else {
        _expanded[projectId] = !_expanded.value(projectId);
    }
    rebuild();
}

void BindSubjectPanel::tapGroup(const models::ResearchGroup& group) {
    _selectedGroupId = group.id;
    _groupName = group.name;
    report(-1, QString());
    refreshSubjectPage(1, group.id);
    rebuild();
}

void BindSubjectPanel::tapSubject(const models::UserSubject& subject) {
    _selectedSubjectId = _selectedSubjectId == subject.id ? -1 : subject.id;
    report(_selectedSubjectId, subject.name);
    rebuild();
}

void BindSubjectPanel::rebuild() {
    if (_body) {
        _body->setParent(nullptr);
        _body->deleteLater();
    }
    _body = new QWidget(this);
    auto* row = new QHBoxLayout(_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignTop);
    QWidget* projects = buildProjects();
    projects->setFixedWidth(200);
    row->addWidget(projects, 0, Qt::AlignTop);
    row->addWidget(buildSubjects(), 1);
    if (!_boundSubjects.isEmpty()) {
        QWidget* bound = buildBound();
        bound->setFixedWidth(290);
        row->addWidget(bound);
    }
    _row->addWidget(_body);
}

QWidget* BindSubjectPanel::buildProjects() {
    if (_projects.isEmpty()) {
        auto* placeholder = new framework::ListPlaceholder(QStringLiteral("暂无项目"));
        placeholder->setObjectName(QStringLiteral("projectsPlaceholder"));
        placeholder->setState(_projectsState);
        connect(placeholder, &framework::ListPlaceholder::retryRequested, this,
                [this] { refreshBindSubjects(_selectedGroupId, _groupName); });
        return placeholder;
    }
    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const framework::UserProject& project : _projects) {
        const qint64 id = project.id;
        const bool loaded = _groupsByProject.contains(id);
        const bool open = _expanded.value(id);
        auto* card = new QWidget;
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        auto* head = new Tappable([this, id] { tapProject(id); });
        head->setObjectName(QStringLiteral("projectTile_%1").arg(id));
        auto* headRow = new QHBoxLayout(head);
        headRow->addWidget(styledLabel(project.name, 14, Qt::black, true), 1);
        auto* arrow =
            styledLabel(open && loaded ? QStringLiteral("▲") : QStringLiteral("▼"), 12, Qt::gray);
        arrow->setObjectName(QStringLiteral("projectArrow"));
        headRow->addWidget(arrow);
        cardColumn->addWidget(head);
        if (open && loaded) {
            const QList<models::ResearchGroup>& groups = _groupsByProject[id];
            if (groups.isEmpty()) {
                auto* none = styledLabel(QStringLiteral("暂无课题组"), 14, Qt::gray);
                none->setContentsMargins(10, 20, 0, 0);
                cardColumn->addWidget(none);
            }
            for (const models::ResearchGroup& group : groups) {
                auto* rowWidget = new Tappable([this, group] { tapGroup(group); });
                rowWidget->setObjectName(QStringLiteral("groupRow_%1").arg(group.id));
                auto* groupRow = new QHBoxLayout(rowWidget);
                groupRow->setContentsMargins(16, 6, 6, 6);
                groupRow->addWidget(styledLabel(
                    group.name, 14, group.id == _selectedGroupId ? kSelectedBlue : Qt::black));
                cardColumn->addWidget(rowWidget);
                cardColumn->addWidget(divider());
            }
        }
        framework::CommonContainerOptions options;
        options.margin = 4;
        options.selected = id == _selectedProjectId;
        layout->addWidget(new framework::CommonContainer(card, 192, options));
    }
    layout->addStretch(1);
    return column(QStringLiteral("项目与课题组"), scrolling(list));
}

QWidget* BindSubjectPanel::buildSubjects() {
    QWidget* content = nullptr;
    if (!_subjectPage || _subjectPage->isEmpty()) {
        auto* placeholder = new framework::ListPlaceholder(QStringLiteral("暂无被试"));
        placeholder->setObjectName(QStringLiteral("subjectsPlaceholder"));
        placeholder->setState(_subjectsState);
        connect(placeholder, &framework::ListPlaceholder::retryRequested, this, [this] {
            if (_selectedGroupId < 1) {
                refreshBindSubjects();
                return;
            }
            refreshSubjectPage(_subjectPage ? _subjectPage->page.current : 1, _selectedGroupId);
        });
        content = placeholder;
    } else {
        auto* tiles = new QWidget;
        auto* flow = new framework::FlowLayout(0, 0, tiles);
        for (const models::UserSubject& subject : *_subjectPage->result) {
            flow->addWidget(buildSubjectItem(subject));
        }
        content = scrolling(tiles);
    }
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 1);
    if (_subjectPage) {
        auto* pages = new framework::Paginator;
        pages->setFixedHeight(48);
        pages->setTotal(_subjectPage->page.total, _subjectPage->page.size);
        pages->setCurrentPage(int(_subjectPage->page.current) - 1);
        connect(pages, &framework::Paginator::pageChanged, this,
                [this](int index) { refreshSubjectPage(index + 1, _selectedGroupId); });
        layout->addWidget(pages);
    }
    return column(QStringLiteral("被试列表"), box);
}

QWidget* BindSubjectPanel::buildBound() {
    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const models::UserSubject& subject : _boundSubjects) {
        layout->addWidget(buildSubjectBind(subject));
    }
    layout->addStretch(1);
    return column(QStringLiteral("已入组"), scrolling(list));
}

QWidget* BindSubjectPanel::buildSubjectItem(const models::UserSubject& subject) {
    auto* tile = new Tappable([this, subject] { tapSubject(subject); });
    tile->setObjectName(QStringLiteral("subjectTile_%1").arg(subject.id));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(
        new framework::CommonImageView(std::nullopt, QStringLiteral("assets/images/logo.svg"),
                                       std::nullopt, 48, 48, 0, framework::BoxFit::contain));
    auto* texts = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(genderSign(subject.gender));
    auto* name = elidedLabel(subject.name, 14, Qt::black, true);
    name->setObjectName(QStringLiteral("subjectName"));
    nameRow->addWidget(name, 1);
    texts->addLayout(nameRow);
    auto* tags = new QHBoxLayout;
    const bool hasNumber = subject.subjectNum && !subject.subjectNum->isEmpty();
    const bool hasIndex = subject.subjectIndex && !subject.subjectIndex->isEmpty();
    tags->addWidget(tag(hasNumber ? *subject.subjectNum : QStringLiteral("无编号")));
    tags->addWidget(tag(QString::number(subject.age) + QStringLiteral("岁")));
    tags->addWidget(tag(hasIndex ? *subject.subjectIndex : QStringLiteral("无索引")));
    if (subject.clinicalId && *subject.clinicalId == _clinicalId) tags->addWidget(checkMark());
    tags->addStretch(1);
    texts->addLayout(tags);
    row->addLayout(texts, 1);
    framework::CommonContainerOptions options;
    options.margin = 4;
    options.selected = subject.id == _selectedSubjectId;
    auto* card = new framework::CommonContainer(tile, _itemWidth, options);
    card->setProperty("selectedSubject", options.selected);
    return card;
}

QWidget* BindSubjectPanel::buildSubjectBind(const models::UserSubject& subject) {
    auto* tile = new QWidget;
    tile->setObjectName(QStringLiteral("boundTile_%1").arg(subject.id));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(
        new framework::CommonImageView(std::nullopt, QStringLiteral("assets/images/logo.svg"),
                                       std::nullopt, 48, 48, 0, framework::BoxFit::contain));
    auto* texts = new QVBoxLayout;
    texts->addWidget(elidedLabel(subject.name, 14, Qt::black, true));
    auto* where = elidedLabel(
        orQuestion(subject.projectName) + QStringLiteral("→") + orQuestion(subject.groupName), 12,
        Qt::gray);
    where->setObjectName(QStringLiteral("boundWhere"));
    texts->addWidget(where);
    row->addLayout(texts, 1);
    row->addWidget(checkMark());
    framework::CommonContainerOptions options;
    options.margin = 4;
    return new framework::CommonContainer(tile, _itemWidth, options);
}

}  // namespace widgets
