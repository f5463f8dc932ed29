#include "velmora/widgets/chat_panel/session_history_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/core/clock.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/text_colour.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/widgets/chat_panel/session_history_sheet_detail.h"

namespace velmora {

namespace {

using framework::VirtualListView;

constexpr int kCardHeight = 68;
constexpr int kForkIndent = 24;

// One entry card: an optional fork arrow, the icon, title and subtitle, and the radio mark of
// the current session. A click asks the sheet to activate the entry.
class SessionCard : public QWidget {
public:
    explicit SessionCard(std::function<void(const QString&)> onTap, QWidget* parent)
        : QWidget(parent), _onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 12, 6);
        _arrow = new QLabel(this);
        _icon = new QLabel(this);
        _title = new framework::ElidedLabel(QString(), 1, this);
        _subtitle = new framework::ElidedLabel(QString(), 1, this);
        _radio = new QLabel(this);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(_title);
        texts->addWidget(_subtitle);
        row->addWidget(_arrow);
        row->addWidget(_icon);
        row->addLayout(texts, 1);
        row->addWidget(_radio);
    }

    void show(const SessionHistoryEntry& entry) {
        _key = entry.key;
        _current = entry.current;
        const auto& tokens = framework::AppTheme::tokens();
        const QColor iconColor =
            entry.current ? tokens.scheme.primary : tokens.scheme.onSurfaceVariant;
        layout()->setContentsMargins(12 + (entry.fork ? kForkIndent : 0), 6, 12, 6);
        _arrow->setVisible(entry.fork);
        _arrow->setPixmap(framework::kitIconPixmap("subdirectory_arrow_right", iconColor, 14));
        _icon->setPixmap(framework::kitIconPixmap(entry.fork ? "call_split" : "chat_bubble_outline",
                                                  iconColor, 20));
        _title->setFullText(entry.title);
        QFont font = _title->font();
        font.setWeight(entry.current ? QFont::DemiBold : QFont::Medium);
        _title->setFont(font);
        framework::setTextColour(_title,
                                 entry.current ? tokens.scheme.primary : tokens.scheme.onSurface);
        _subtitle->setFullText(entry.subtitle);
        _radio->setVisible(entry.current);
        _radio->setPixmap(
            framework::kitIconPixmap("radio_button_checked", tokens.scheme.primary, 20));
        update();
    }
    void clear() {
        _key.clear();
        _title->setFullText(QString());
        _subtitle->setFullText(QString());
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return kCardHeight; }
    QSize sizeHint() const override { return {320, kCardHeight}; }
    const QString& key() const { return _key; }
    QString titleText() const { return _title->fullText(); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            _onTap(_key);
    }
    void paintEvent(QPaintEvent*) override {
        const auto& tokens = framework::AppTheme::tokens();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card =
            QRectF(rect()).adjusted(8 + (_arrow->isVisible() ? kForkIndent : 0), 3, -8, -3);
        QColor fill = _current ? tokens.scheme.primary : tokens.scheme.surfaceContainerLow;
        if (_current) fill.setAlphaF(0.08);
        p.setBrush(fill);
        p.setPen(QPen(_current ? tokens.scheme.primary : tokens.scheme.outlineVariant,
                      _current ? 1.5 : 1));
        p.drawRoundedRect(card, 10, 10);
    }

private:
    std::function<void(const QString&)> _onTap;
    QString _key;
    bool _current = false;
    QLabel* _arrow;
    QLabel* _icon;
    framework::ElidedLabel* _title;
    framework::ElidedLabel* _subtitle;
    QLabel* _radio;
};

}  // namespace

void ServerSessionList::setSessions(QList<models::UserSession> sessions) {
    _sessions = std::move(sessions);
    Q_EMIT changed();
}

class SessionHistorySheet::EntryModel : public QAbstractListModel {
public:
    explicit EntryModel(SessionHistorySheet& sheet) : QAbstractListModel(&sheet), _sheet(sheet) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(_sheet._entries.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const SessionHistoryEntry& entry = _sheet._entries[index.row()];
        switch (role) {
            case VirtualListView::KeyRole:
                return entry.key;
            case VirtualListView::RevisionRole:
                return _revision;
            case VirtualListView::KindRole:
                return 0;
            default:
                return {};
        }
    }
    void reset(QList<SessionHistoryEntry> entries) {
        beginResetModel();
        _sheet._entries = std::move(entries);
        ++_revision;
        endResetModel();
    }

private:
    SessionHistorySheet& _sheet;
    quint64 _revision = 0;
};

SessionHistorySheet::SessionHistorySheet(SessionManager& manager, Callbacks callbacks,
                                         QWidget* parent)
    : QWidget(parent), _manager(&manager), _callbacks(std::move(callbacks)) {
    build();
    connect(&manager, &SessionManager::sessionsChanged, this, &SessionHistorySheet::rebuild);
    connect(&manager, &SessionManager::currentSessionChanged, this, &SessionHistorySheet::rebuild);
    rebuild();
}

SessionHistorySheet::SessionHistorySheet(ServerSessionList& sessions,
                                         std::function<bool()> isLoading, SessionManager* manager,
                                         Callbacks callbacks, QWidget* parent)
    : QWidget(parent),
      _manager(manager),
      _server(&sessions),
      _isLoading(std::move(isLoading)),
      _callbacks(std::move(callbacks)) {
    build();
    connect(&sessions, &ServerSessionList::changed, this, &SessionHistorySheet::rebuild);
    if (manager) {
        connect(manager, &SessionManager::currentSessionChanged, this,
                &SessionHistorySheet::rebuild);
    }
    rebuild();
}

void SessionHistorySheet::build() {
    const auto& tokens = framework::AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(framework::kitIconPixmap("history", tokens.scheme.primary, 22));
    auto* title = new QLabel(QStringLiteral("历史会话"), this);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() + 3);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    header->addWidget(icon);
    header->addWidget(title, 1);
    _fork = new QToolButton(this);
    _fork->setText(QStringLiteral("分支"));
    _fork->setIcon(framework::kitIcon("call_split", tokens.scheme.primary, 18));
    _fork->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    _fork->setAutoRaise(true);
    _fork->setVisible(false);
    connect(_fork, &QToolButton::clicked, this, [this] {
        if (_callbacks.onFork) _callbacks.onFork();
    });
    header->addWidget(_fork);
    column->addLayout(header);

    _body = new QStackedLayout;
    _model = new EntryModel(*this);
    _list = new VirtualListView(this);
    _list->follower().setFollowing(false);
    _list->setDelegate(this);
    _list->setModel(_model);
    _empty = new QLabel(QStringLiteral("暂无历史会话"), this);
    _empty->setAlignment(Qt::AlignCenter);
    _spinner = new framework::CircularSpinner(36, tokens.scheme.primary, this);
    auto* spinnerBox = new QWidget(this);
    auto* spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->addWidget(_spinner, 0, Qt::AlignCenter);
    _body->addWidget(_list);
    _body->addWidget(_empty);
    _body->addWidget(spinnerBox);
    column->addLayout(_body, 1);
}

void SessionHistorySheet::rebuild() {
    const std::optional<QString> currentId = _manager && _manager->currentSession()
                                                 ? std::optional(_manager->currentSession()->id)
                                                 : std::nullopt;
    const QDateTime now = framework::Clock::now();
    QList<SessionHistoryEntry> entries;
    if (_server) {
        _fork->setVisible(false);
        const QList<models::UserSession>& sessions = _server->sessions();
        for (int i = 0; i < sessions.size(); ++i) {
            const models::UserSession& s = sessions[i];
            SessionHistoryEntry entry;
            entry.key = QString::number(i) + QLatin1Char(':') + s.uuid;
            entry.title = s.title.isEmpty() ? QStringLiteral("未命名会话") : s.title;
            entry.subtitle =
                !s.message.isEmpty()
                    ? s.message
                    : _formatSessionDate(QDateTime::fromMSecsSinceEpoch(s.createTime), now);
            entry.current = currentId && _matchesVelmicId(s, *currentId);
            entry.source = i;
            entries.append(std::move(entry));
        }
    } else if (_manager) {
        _fork->setVisible(currentId.has_value());
        _localSessions.clear();
        for (const Session& s : _manager->sessions()) {
            if (!s.isArchived) _localSessions.append(s);
        }
        std::stable_sort(
            _localSessions.begin(), _localSessions.end(),
            [](const Session& a, const Session& b) { return a.updatedAt > b.updatedAt; });
        for (int i = 0; i < _localSessions.size(); ++i) {
            const Session& s = _localSessions[i];
            SessionHistoryEntry entry;
            entry.key = s.id;
            entry.title = s.title.isEmpty() ? QStringLiteral("未命名会话") : s.title;
            entry.subtitle = QString::number(s.messages.size()) + QStringLiteral(" 条消息  ·  ") +
                             _formatSessionDate(s.updatedAt, now);
            entry.current = currentId && s.id == *currentId;
            entry.fork = s.parentId.has_value();
            entry.source = i;
            entries.append(std::move(entry));
        }
    }
    _model->reset(std::move(entries));
    if (_server && _isLoading && _isLoading()) {
        _body->setCurrentIndex(2);
    } else {
        _body->setCurrentIndex(_entries.isEmpty() ? 1 : 0);
    }
}

void SessionHistorySheet::activate(int row) {
    if (row < 0 || row >= _entries.size()) return;
    const int source = _entries[row].source;
    if (_server) {
        if (_callbacks.onServer) _callbacks.onServer(_server->sessions()[source]);
    } else if (_callbacks.onLocal) {
        _callbacks.onLocal(_localSessions[source]);
    }
}

QWidget* SessionHistorySheet::createWidget(int, QWidget* parent) {
    return new SessionCard(
        [this](const QString& key) {
            for (int row = 0; row < _entries.size(); ++row) {
                if (_entries[row].key == key) {
                    activate(row);
                    return;
                }
            }
        },
        parent);
}

void SessionHistorySheet::bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) {
    static_cast<SessionCard*>(widget)->show(_entries[index.row()]);
}

void SessionHistorySheet::releaseWidget(QWidget* widget, QVariantHash&) {
    static_cast<SessionCard*>(widget)->clear();
}

int SessionHistorySheet::estimateHeight(const QModelIndex&, int) const { return kCardHeight; }

}  // namespace velmora
