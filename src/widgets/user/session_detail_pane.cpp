#include "widgets/user/session_detail_pane.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/keyed_cards.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/screen_furniture.h"
#include "widgets/user/session_message_item.h"
#include "widgets/user/session_time_text.h"

namespace widgets {

namespace {

// A guess until a message is measured: a few lines of text.
constexpr int kSessionMessageEstimate = 80;

QFrame* paneDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    return line;
}

}  // namespace

SessionDetailPane::SessionDetailPane(const std::optional<models::UserSession>& session,
                                     const QList<framework::PromptItemData>& items, bool compact,
                                     std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (!session) {
        _empty = new framework::Empty(QStringLiteral("请选择会话"));
        outer->addWidget(_empty);
        return;
    }
    const framework::ThemeTokens& t = framework::AppTheme::tokens();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    _delete = new QToolButton(body);
    _delete->setObjectName(QStringLiteral("deleteSession"));
    _delete->setIcon(framework::kitIcon(QStringLiteral("delete"), t.scheme.error, 22));
    _delete->setIconSize(QSize(22, 22));
    _delete->setAutoRaise(true);
    _delete->setFocusPolicy(Qt::StrongFocus);
    _delete->setToolTip(QStringLiteral("删除会话"));
    _delete->setAccessibleName(QStringLiteral("删除会话"));
    connect(_delete, &QToolButton::clicked, this, [onDelete] { onDelete(); });
    auto* titleRow = new QHBoxLayout;
    if (!compact) {
        _title = new QLabel(session->title, body);
        _title->setWordWrap(true);
        QFont large = t.textTheme.titleLarge.font(_title->font());
        large.setBold(true);
        _title->setFont(large);
        titleRow->addWidget(_title, 1);
    } else {
        titleRow->addStretch(1);
    }
    titleRow->addWidget(_delete, 0, Qt::AlignTop);
    column->addLayout(titleRow);
    column->addWidget(paneDivider());

    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(4);
    auto* clock = new QLabel(body);
    clock->setPixmap(framework::kitIconPixmap(QStringLiteral("access_time"), t.kit.grey600, 16,
                                              devicePixelRatioF()));
    timeRow->addWidget(clock);
    _created = new QLabel(QStringLiteral("创建于 ") + sessionCreatedAt(session->createTime), body);
    _created->setStyleSheet(QStringLiteral("color: %1;").arg(t.kit.grey600.name()));
    timeRow->addWidget(_created);
    timeRow->addStretch(1);
    column->addLayout(timeRow);
    column->addWidget(paneDivider());

    if (items.isEmpty()) {
        _empty = new framework::Empty(session->message.isEmpty() ? QStringLiteral("暂无对话记录")
                                                                 : session->message);
        column->addWidget(_empty, 1);
    } else {
        _messages = items;
        _conversation = new framework::VirtualMasonryGrid(QWIDGETSIZE_MAX, 8, body);
        _conversation->setObjectName(QStringLiteral("sessionConversation"));
        _messageRows = new framework::KeyedCards(
            framework::KeyedCards::madePerEntry(
                [this](const framework::KeyedCards::Entry& entry) {
                    auto* item = new SessionMessageItem(_messages[entry.source]);
                    item->setContentsMargins(0, 0, 8, 0);  // clear of the scroll bar
                    return item;
                },
                kSessionMessageEstimate),
            this);
        _conversation->setDelegate(_messageRows);
        _conversation->setModel(_messageRows);
        // Focusable for scrolling by keyboard, with the focus shown.
        _conversation->setFocusPolicy(Qt::StrongFocus);
        _conversation->setStyleSheet(
            QStringLiteral("#sessionConversation { border: 2px solid transparent; }"
                           "#sessionConversation:focus { border-color: %1; border-radius: 4px; }")
                .arg(t.focusRing.name()));
        QList<framework::KeyedCards::Entry> entries;
        entries.reserve(items.size());
        for (qsizetype i = 0; i < items.size(); ++i) entries.append({QString::number(i), 0, 0, i});
        _messageRows->setEntries(std::move(entries));
        column->addWidget(_conversation, 1);
    }
    outer->addWidget(new framework::CommonContainer(body, 0));
}

QList<SessionMessageItem*> SessionDetailPane::messageItems() const {
    QList<SessionMessageItem*> out;
    if (!_conversation) return out;
    for (QWidget* row : _conversation->liveWidgets()) {
        if (auto* item = row->findChild<SessionMessageItem*>()) out.append(item);
    }
    return out;
}

}  // namespace widgets
