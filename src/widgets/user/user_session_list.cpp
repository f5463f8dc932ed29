#include "widgets/user/user_session_list.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/core/clock.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/session_api.h"
#include "widgets/user/session_delete_dialog.h"
#include "widgets/user/session_detail_pane.h"
#include "widgets/user/session_list_item.h"

Q_LOGGING_CATEGORY(lcUserSessionList, "widgets.user.sessions")

namespace widgets {

namespace {

using SessionPage = framework::PageResult<models::UserSession>;

// One page, or none after logging why it could not be had.
QCoro::Task<std::optional<SessionPage>> sessionPageOrNone(std::shared_ptr<models::SessionApi> api,
                                                          qint64 userId, qint64 twinId, int page,
                                                          int tableType) {
    try {
        co_return co_await api->querySessionPage(userId, twinId, page, tableType);
    } catch (const std::exception& e) {
        qCWarning(lcUserSessionList).noquote()
            << "Failed to load sessions: " + QString::fromUtf8(e.what());
    } catch (...) {
        // Whatever failed, the load ends so that it can be asked for again.
        qCWarning(lcUserSessionList) << "Failed to load sessions: unknown failure";
    }
    co_return std::nullopt;
}

// The messages worth showing: those with content beyond white space. Prompts that do not decode
// show none.
QList<framework::PromptItemData> shownPromptItems(const models::UserSession& session) {
    if (session.prompts.isEmpty()) return {};
    try {
        QList<framework::PromptItemData> items = session.toPrompts();
        items.removeIf(
            [](const framework::PromptItemData& item) { return item.content.trimmed().isEmpty(); });
        return items;
    } catch (const std::exception& e) {
        qCWarning(lcUserSessionList).noquote() << "Failed to parse prompts for session " +
                                                      QString::number(session.id) + ": " +
                                                      QString::fromUtf8(e.what());
    }
    return {};
}

// Takes every item out of `layout`; their widgets go once the event loop is back, since one of
// them may be the sender of the signal being handled.
void dropColumnItems(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// The widgets under `root` that Tab stops at, in the order they were laid out.
QList<QWidget*> tabStopsUnder(QWidget* root) {
    QList<QWidget*> stops;
    if (!root) return stops;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->focusPolicy() & Qt::TabFocus) stops.append(widget);
    }
    return stops;
}

}  // namespace

UserSessionList::UserSessionList(qint64 userId, qint64 twinId,
                                 std::shared_ptr<models::SessionApi> sessionApi, int tableType,
                                 std::function<void(const models::UserSession&)> onSessionSelected,
                                 QWidget* parent)
    : QWidget(parent),
      _userId(userId),
      _twinId(twinId),
      _sessionApi(std::move(sessionApi)),
      _tableType(tableType),
      _onSessionSelected(std::move(onSessionSelected)),
      _focusAnchor(new QWidget(this)) {
    // Tab order is only set between widgets that take the focus; a hidden one is never reached.
    _focusAnchor->setFocusPolicy(Qt::TabFocus);
    _focusAnchor->hide();
    _wide = width() >= kWideLayoutWidth;
    buildLayout();
    _loadSessions(true);
}

UserSessionList::~UserSessionList() = default;

QList<SessionListItem*> UserSessionList::sessionItems() const {
    QList<SessionListItem*> items;
    if (!_listColumn) return items;
    for (int i = 0; i < _listColumn->count(); ++i) {
        if (auto* item = qobject_cast<SessionListItem*>(_listColumn->itemAt(i)->widget())) {
            items.append(item);
        }
    }
    return items;
}

void UserSessionList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= kWideLayoutWidth;
    if (wide == _wide) return;
    _wide = wide;
    buildLayout();
}

void UserSessionList::_loadSessions(bool refresh) {
    if (_loading) return;
    if (!_sessionApi) {
        qCWarning(lcUserSessionList) << "Failed to load sessions: no session client";
        return;
    }
    _loading = true;
    rebuildSessions();
    const int page = refresh ? 1 : _nextPage;
    framework::bindTo(
        this, sessionPageOrNone(_sessionApi, _userId, _twinId, page, _tableType),
        [this, refresh, page](std::optional<SessionPage> result) {
            _loading = false;
            if (result) {
                QList<models::UserSession> items =
                    result->result.value_or(QList<models::UserSession>{});
                if (refresh) {
                    _sessions = std::move(items);
                } else {
                    _sessions.append(items);
                }
                _hasMore = result->hasMore();
                _nextPage = page + 1;
            }
            rebuildSessions();
            if (result && refresh && !_selectedSession && !_sessions.isEmpty()) {
                _selectSession(_sessions.first().id);
            }
        },
        QStringLiteral("Loading sessions"));
}

void UserSessionList::_selectSession(qint64 id) {
    const quint64 selection = ++_selection;
    framework::bindTo(
        this, _sessionApi->querySessionById(id),
        [this, selection](std::optional<models::UserSession> session) {
            // An answer to an earlier selection is dropped.
            if (selection != _selection) return;
            if (!session) {
                // The selection stays; the drop-down goes back to it from the entry chosen.
                rebuildSessions();
                return;
            }
            _promptItems = shownPromptItems(*session);
            _selectedSession = std::move(session);
            rebuildSessions();
            rebuildDetail();
            if (QAbstractScrollArea* view = _detail ? _detail->conversation() : nullptr) {
                QTimer::singleShot(100, view, [view] { view->verticalScrollBar()->setValue(0); });
            }
            if (_onSessionSelected) _onSessionSelected(*_selectedSession);
        },
        QStringLiteral("Selecting a session"));
}

void UserSessionList::_deleteSession(const models::UserSession& session) {
    framework::bindTo(
        this, confirmSessionDeletion(this, session.title),
        [this, session](bool confirmed) {
            if (!confirmed) return;
            const auto found = std::find_if(
                _sessions.cbegin(), _sessions.cend(),
                [&session](const models::UserSession& s) { return s.id == session.id; });
            const qsizetype index = found == _sessions.cend() ? -1 : found - _sessions.cbegin();
            const bool wasSelected = _selectedSession && _selectedSession->id == session.id;
            if (index >= 0) _sessions.removeAt(index);
            if (wasSelected) clearSelection();
            rebuildSessions();
            if (wasSelected) {
                rebuildDetail();
                if (!_sessions.isEmpty()) _selectSession(_sessions.first().id);
            }
            framework::bindTo(
                this, _sessionApi->deleteSessionById(session.id),
                [this, session, index, wasSelected](bool deleted) {
                    if (deleted) return;
                    _sessions.insert(std::clamp<qsizetype>(index, 0, _sessions.size()), session);
                    rebuildSessions();
                    if (wasSelected) _selectSession(session.id);
                    qCWarning(lcUserSessionList).noquote()
                        << "Delete session failed, rolled back: " + QString::number(session.id);
                },
                QStringLiteral("Deleting a session"));
        },
        QStringLiteral("Confirming a session deletion"));
}

// Widgets made after the list was placed in its window join the window's focus chain at its
// end; they are put back in reading order behind the anchor, made with the list.
void UserSessionList::orderFocus() {
    QList<QWidget*> order;
    if (_wide) {
        for (SessionListItem* item : sessionItems()) order.append(item);
        if (_loadMore) order.append(_loadMore);
    } else {
        order.append(_picker);
    }
    order.append(tabStopsUnder(_detail));
    QWidget* previous = _focusAnchor;
    for (QWidget* next : std::as_const(order)) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

void UserSessionList::clearSelection() {
    ++_selection;
    _selectedSession.reset();
    _promptItems.clear();
}

void UserSessionList::buildLayout() {
    delete layout();
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == _focusAnchor) continue;
        child->hide();
        child->deleteLater();
    }
    _detail = nullptr;
    _listPages = nullptr;
    _listScroll = nullptr;
    _listColumn = nullptr;
    _loadMore = nullptr;
    _pickerPages = nullptr;
    _picker = nullptr;

    auto* detailBox = new QWidget(this);
    _detailHolder = new QVBoxLayout(detailBox);
    _detailHolder->setContentsMargins(0, 0, 0, 0);
    if (_wide) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        _listPages = new QStackedWidget(this);
        _listPages->setFixedWidth(kListPaneWidth);
        auto* spinnerPage = new QWidget;
        auto* spinnerBox = new QVBoxLayout(spinnerPage);
        spinnerBox->addWidget(new framework::CircularSpinner(36), 0, Qt::AlignCenter);
        _listPages->addWidget(spinnerPage);
        _listPages->addWidget(new framework::Empty(QStringLiteral("暂无会话")));
        _listScroll = new QScrollArea;
        _listScroll->setObjectName(QStringLiteral("sessionListScroll"));
        _listScroll->setWidgetResizable(true);
        _listScroll->setFrameShape(QFrame::NoFrame);
        _listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _listScroll->setFocusPolicy(Qt::NoFocus);  // its items take the focus
        auto* column = new QWidget;
        _listColumn = new QVBoxLayout(column);
        _listColumn->setContentsMargins(0, 0, 4, 0);
        _listColumn->setSpacing(2);
        _listScroll->setWidget(column);
        _listPages->addWidget(_listScroll);
        row->addWidget(_listPages);
        row->addWidget(detailBox, 1);
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        _pickerPages = new QStackedWidget(this);
        auto* progress = new QProgressBar;
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setMaximumHeight(4);
        _pickerPages->addWidget(progress);
        _picker = new QComboBox;
        _picker->setObjectName(QStringLiteral("sessionPicker"));
        _picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        _picker->setMinimumContentsLength(8);
        _pickerPages->addWidget(_picker);
        _pickerPages->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(_picker, &QComboBox::activated, this, [this](int index) {
            if (index >= 0) _selectSession(_picker->itemData(index).toLongLong());
        });
        column->addWidget(_pickerPages);
        column->addWidget(detailBox, 1);
    }
    rebuildSessions();
    rebuildDetail();
}

void UserSessionList::rebuildSessions() {
    if (_wide) {
        rebuildSessionColumn();
    } else {
        rebuildPicker();
    }
}

void UserSessionList::rebuildSessionColumn() {
    _listPages->setCurrentIndex(_sessions.isEmpty() ? (_loading ? 0 : 1) : 2);
    QWidget* focused = QApplication::focusWidget();
    if (focused && !isAncestorOf(focused)) focused = nullptr;
    const auto* focusedItem = qobject_cast<SessionListItem*>(focused);
    const std::optional<qint64> focusedId =
        focusedItem ? std::optional<qint64>(focusedItem->sessionId()) : std::nullopt;
    const bool loadMoreFocused = focused && focused == _loadMore;
    QScrollBar* scroll = _listScroll->verticalScrollBar();
    const int scrolled = scroll->value();

    dropColumnItems(_listColumn);
    _loadMore = nullptr;
    const qint64 now = framework::Clock::nowMs();
    SessionListItem* last = nullptr;
    for (const models::UserSession& session : std::as_const(_sessions)) {
        const bool selected = _selectedSession && _selectedSession->id == session.id;
        auto* item = new SessionListItem(session, selected, now);
        connect(item, &SessionListItem::clicked, this,
                [this, id = session.id] { _selectSession(id); });
        _listColumn->addWidget(item);
        if (focusedId == session.id) {
            item->show();  // a hidden widget takes no focus
            item->setFocus();
        }
        last = item;
    }
    if (_hasMore) {
        _loadMore = new framework::IconTextButton([this] { _loadSessions(); },
                                                  QStringLiteral("expand_more"),
                                                  QStringLiteral("加载更多"), {.busy = _loading});
        _loadMore->setObjectName(QStringLiteral("loadMoreSessions"));
        _loadMore->setFocusPolicy(Qt::StrongFocus);
        _listColumn->addWidget(_loadMore);
    }
    // A busy button takes no focus: it waits on the last item until the page is there.
    if (loadMoreFocused) {
        if (_loadMore && _loadMore->isEnabled()) {
            _loadMore->show();
            _loadMore->setFocus();
        } else if (last) {
            last->show();
            last->setFocus();
        }
    }
    _listColumn->addStretch(1);
    orderFocus();
    // The column's new height is laid out on the next pass; the position is restored after it.
    QTimer::singleShot(0, scroll, [scroll, scrolled] { scroll->setValue(scrolled); });
}

void UserSessionList::rebuildPicker() {
    _pickerPages->setCurrentIndex(_loading && _sessions.isEmpty() ? 0 : 1);
    const QSignalBlocker quiet(_picker);
    _picker->clear();
    for (const models::UserSession& session : std::as_const(_sessions)) {
        QString title = session.title;
        title.replace(u'\n', u' ');
        _picker->addItem(title, session.id);
    }
    _picker->setCurrentIndex(_selectedSession ? _picker->findData(_selectedSession->id) : -1);
    orderFocus();
}

void UserSessionList::rebuildDetail() {
    if (_detail) {
        _detailHolder->removeWidget(_detail);
        _detail->hide();
        _detail->deleteLater();
        _detail = nullptr;
    }
    if (!_wide && !_selectedSession) return;
    _detail = new SessionDetailPane(_selectedSession, _promptItems, !_wide, [this] {
        if (_selectedSession) _deleteSession(*_selectedSession);
    });
    _detailHolder->addWidget(_detail);
    orderFocus();
}

}  // namespace widgets
