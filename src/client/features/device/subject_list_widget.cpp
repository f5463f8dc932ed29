#include "client/features/device/subject_list_widget.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "client/features/common/paged_grid.h"
#include "client/features/common/subject_simply.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/paginator.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/list_placeholder.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/subject_api.h"

Q_LOGGING_CATEGORY(lcSubjectPicker, "client.subjectpicker")

namespace client {

namespace {

constexpr int kGap = 10;

QString genderText(qint64 gender) {
    if (gender == 1) return QStringLiteral("男");
    if (gender == 2) return QStringLiteral("女");
    return QStringLiteral("未知");
}

// A tile that reports presses, for the picker's taps.
class PickerTile : public QWidget {
public:
    PickerTile(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), _onTap(std::move(onTap)) {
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

}  // namespace

SubjectListWidget::SubjectListWidget(std::shared_ptr<models::SubjectApi> api, OnSelected onSelected,
                                     qint64 selectedUserId, QWidget* parent)
    : QWidget(parent),
      _onSelected(std::move(onSelected)),
      _selectedUserId(selectedUserId),
      _api(std::move(api)),
      _body(new QStackedWidget(this)),
      _placeholder(new framework::ListPlaceholder(QStringLiteral("暂无被试"), {}, _body)),
      _cards(new QWidget),
      _grid(nullptr),
      _paginator(new framework::Paginator(framework::Paginator::Style::NumberedButtons, this)) {
    const QSize window = framework::Config::windowSize;
    setFixedSize(window.width() * 6 / 10, std::max(200, window.height() - 300));
    _grid = new framework::MasonryGrid((width() - 2 * kGap) / 3, kGap, _cards);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _placeholder->setObjectName(QStringLiteral("subjectsPlaceholder"));
    connect(_placeholder, &framework::ListPlaceholder::retryRequested, this,
            [this] { refreshSubjectPage(_page ? _page->page.current : 1); });
    _body->addWidget(_placeholder);
    auto* scroll = new QScrollArea(_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(_cards);
    _body->addWidget(scroll);
    layout->addWidget(_body, 1);
    _paginator->setFixedHeight(36);
    layout->addWidget(_paginator, 0, Qt::AlignHCenter);
    connect(_paginator, &framework::Paginator::pageChanged, this,
            [this](int index) { refreshSubjectPage(index + 1); });
    rebuild();
    refreshSubjectPage(1);
}

QList<QWidget*> SubjectListWidget::tiles() const { return gridWidgets(_grid); }

bool SubjectListWidget::isHighlighted(int index) const {
    if (!_page || !_page->result || index < 0 || index >= _page->result->size()) return false;
    if (_hasTapped) return _tapped == index;
    return _selectedUserId > 0 && _page->result->at(index).userId == _selectedUserId;
}

void SubjectListWidget::tap(int index) {
    if (!_page || !_page->result || index < 0 || index >= _page->result->size()) return;
    const models::UserSubject& subject = _page->result->at(index);
    if (subject.userId <= 0) {
        framework::Application::toast(QStringLiteral("该被试暂未绑定账号"));
        return;
    }
    _hasTapped = true;
    _tapped = index;
    if (_onSelected) {
        _onSelected(QString::number(subject.userId), QString::number(subject.id), subject.name);
    }
    rebuild();
}

void SubjectListWidget::refreshSubjectPage(qint64 page) {
    _placeholder->setState(framework::ListPlaceholder::State::loading);
    framework::bindTo(
        this,
        [](std::shared_ptr<models::SubjectApi> api,
           qint64 page) -> QCoro::Task<std::optional<framework::PageResult<models::UserSubject>>> {
            try {
                co_return co_await api->querySubjectPage(page, 0, {.size = kPageSize});
            } catch (const std::exception& e) {
                qCDebug(lcSubjectPicker) << "查询被试出错" << e.what();
                co_return std::nullopt;
            }
        }(_api, page),
        [this](const std::optional<framework::PageResult<models::UserSubject>>& reply) {
            // Shown only while no subject is: a failed load keeps the page shown.
            _placeholder->setState(reply ? framework::ListPlaceholder::State::empty
                                         : framework::ListPlaceholder::State::failed);
            if (!reply) return;
            _page = reply;
            _tapped.reset();  // the tapped record belonged to the page shown before
            rebuild();
        },
        QStringLiteral("Subject picker page"));
}

void SubjectListWidget::rebuild() {
    showPagedGrid<models::UserSubject>(_page, _grid, _paginator, _body,
                                       [this](qsizetype i) { return buildChild(int(i)); });
}

QWidget* SubjectListWidget::buildChild(int index) {
    const models::UserSubject& subject = _page->result->at(index);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    QWidget* logo = subjectLogo(0, content);
    if (subject.userId < 1) {
        auto* faded = new QGraphicsOpacityEffect(logo);
        faded->setOpacity(0.3);
        logo->setGraphicsEffect(faded);
    }
    row->addWidget(logo);
    auto* text = new QWidget;
    auto* column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(QStringLiteral("<b>%1</b>").arg(subject.name.toHtmlEscaped()), text);
    name->setObjectName(QStringLiteral("name"));
    column->addWidget(name);
    auto* tags = new QHBoxLayout;
    for (const QString& t : {QString::number(subject.userId), genderText(subject.gender),
                             QString::number(subject.age) + QStringLiteral("岁")}) {
        auto* label = new QLabel(t);
        label->setStyleSheet(QStringLiteral("color: grey; font-size: 11px;"));
        tags->addWidget(new framework::TagContainer(label, {}, text));
    }
    tags->addStretch(1);
    column->addLayout(tags);
    auto* sideways = new QScrollArea(content);
    sideways->setFrameShape(QFrame::NoFrame);
    sideways->setWidgetResizable(true);
    sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideways->setWidget(text);
    sideways->setFixedHeight(56);
    row->addWidget(sideways, 1);

    const bool highlighted = isHighlighted(index);
    auto* tile = new PickerTile([this, index] { tap(index); }, _cards);
    auto* tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(new framework::CommonContainer(
        content, 0, {.borderColor = QColor(0xFFFF9800), .radius = 15, .selected = highlighted},
        tile));
    tile->setProperty("highlighted", highlighted);
    return tile;
}

}  // namespace client
