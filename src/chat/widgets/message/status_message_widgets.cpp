#include "chat/widgets/message/status_message_widgets.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "chat/widgets/message/formatted_text.h"
#include "chat/widgets/state/user_name.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/bouncing_dots.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/containers.h"
#include "models/messages/agent_ready_message.h"
#include "models/messages/status_messages.h"
#include "models/messages/text_messages.h"
#include "models/messages/timeline_message.h"
#include "widgets/agent/agent_process_bar.h"
#include "widgets/agent/agent_process_card.h"
#include "widgets/agent/agent_result_card.h"

namespace chat {

namespace {

const QColor kPrimary = QColor::fromRgba(0xFF438AFF);
constexpr double kTimelineNodeAt = 0.2;

// One tile of the timeline: the date left of the node line, the text right of it; the line
// joins the tiles above and below.
class TimelineTile : public QWidget {
public:
    TimelineTile(const QString& date, const QString& text, bool first, bool last)
        : _first(first), _last(last) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* dateLabel = new QLabel(date);
        dateLabel->setObjectName(QStringLiteral("timelineDate"));
        dateLabel->setStyleSheet(QStringLiteral("color: grey; padding: 8px;"));
        dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* textLabel = new QLabel(text);
        textLabel->setObjectName(QStringLiteral("timelineText"));
        textLabel->setWordWrap(true);
        textLabel->setTextFormat(Qt::PlainText);
        textLabel->setStyleSheet(QStringLiteral("font-size: 16px; padding: 8px;"));
        row->addWidget(dateLabel, 2);
        row->addSpacing(kNodeWidth);
        row->addWidget(textLabel, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double usable = width() - kNodeWidth;
        const double x = usable * kTimelineNodeAt + kNodeWidth / 2.0;
        const double y = height() / 2.0;
        painter.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 2));
        if (!_first) painter.drawLine(QPointF(x, 0), QPointF(x, y));
        if (!_last) painter.drawLine(QPointF(x, y), QPointF(x, height()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kPrimary);
        painter.drawEllipse(QPointF(x, y), 6, 6);
    }

private:
    static constexpr int kNodeWidth = 20;
    bool _first;
    bool _last;
};

}  // namespace

ProgressMessageWidget::ProgressMessageWidget(std::shared_ptr<models::ProgressTextMessage> message,
                                             bool showName, ChatContext context, QWidget* parent)
    : MessageContent(context, context.theme.messageInsets, parent),
      _message(std::move(message)),
      _showName(showName) {
    refresh();
}

void ProgressMessageWidget::build(QVBoxLayout* column) {
    const ChatTheme& theme = context().theme;
    if (_showName) column->addWidget(new UserName(_message->author, theme));
    column->addWidget(new FormattedText(_message->content, theme.bodyStyle(isOwn(*_message)),
                                        {.selectable = false, .linksOpen = false}));
}

AgentMessageWidget::AgentMessageWidget(std::shared_ptr<models::AgentReadyMessage> message,
                                       ChatContext context, QWidget* parent)
    : MessageContent(context, context.theme.messageInsets, parent), _message(std::move(message)) {
    refresh();
}

int AgentMessageWidget::cardWidth() const {
    const QWidget* top = window();
    const int available = top && top != this ? top->width() : kMaxWidth;
    return std::min(available, kMaxWidth);
}

void AgentMessageWidget::build(QVBoxLayout* column) {
    const ChatTheme& theme = context().theme;
    column->addWidget(new UserName(_message->author, theme));
    if (_message->processes.isEmpty()) {
        column->addWidget(new framework::BouncingDots(kPrimary, 20, 1400));
        return;
    }
    const double width = cardWidth();
    if (_message->style == 3) {
        if (_message->goalAchieved) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("agentGoal"));
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(4);
            auto* check = new QLabel;
            check->setPixmap(
                framework::kitIconPixmap(QStringLiteral("check_circle"), Qt::green, 20));
            layout->addWidget(check);
            layout->addWidget(
                new FormattedText(_message->goal(), theme.bodyStyle(isOwn(*_message)), {}), 1);
            column->addWidget(row);
        } else {
            auto* bar = new widgets::AgentProcessBar(nullptr, &_message->processes);
            bar->setController(new widgets::AgentProcessController(bar));
            column->addWidget(bar);
        }
        return;
    }
    if (_message->goalAchieved)
        column->addWidget(
            new widgets::AgentResultCard(_message->processes, width, context().picker));
    else
        column->addWidget(new widgets::AgentProcessCard(_message->processes, width));
}

TimelineMessageWidget::TimelineMessageWidget(std::shared_ptr<models::TimelineMessage> message,
                                             ChatContext context, QWidget* parent)
    : MessageContent(context, QMargins(0, 25, 50, 25), parent), _message(std::move(message)) {
    refresh();
}

void TimelineMessageWidget::build(QVBoxLayout* column) {
    const auto& items = _message->items;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        // An item without a time stands at the epoch, as the line has no other place for it.
        const QString date = QDateTime::fromMSecsSinceEpoch(item.time.value_or(0))
                                 .toString(QStringLiteral("yyyy-MM-dd"));
        column->addWidget(new TimelineTile(date, item.content.value_or(QStringLiteral("无")),
                                           i == 0, i == items.size() - 1));
    }
}

RecommendsMessageWidget::RecommendsMessageWidget(std::shared_ptr<models::RecommendsMessage> message,
                                                 ChatContext context, QWidget* parent)
    : MessageContent(context, QMargins(0, 5, 5, 5), parent), _message(std::move(message)) {
    refresh();
}

void RecommendsMessageWidget::addResource(int index) {
    if (index < 0 || index >= _message->resources.size()) return;
    models::StudioResource& resource = _message->resources[index];
    resource.added = true;
    framework::Application::emit(framework::EventType::addResource, QVariant::fromValue(resource));
    refresh();
}

void RecommendsMessageWidget::build(QVBoxLayout* column) {
    auto* flow = new QWidget;
    auto* layout = new framework::FlowLayout(0, 0, flow);
    layout->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < _message->resources.size(); ++i) {
        const models::StudioResource& resource = _message->resources[i];
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new framework::CommonImageView(resource.img, std::nullopt, std::nullopt, 48,
                                                      48, 0, framework::BoxFit::fill));
        row->addSpacing(10);
        auto* texts = new QVBoxLayout;
        auto* name = new QLabel(resource.text);
        name->setTextFormat(Qt::PlainText);
        name->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
        auto* intro = new QLabel(resource.intro);
        intro->setTextFormat(Qt::PlainText);
        intro->setStyleSheet(QStringLiteral("color: grey;"));
        texts->addWidget(name);
        texts->addWidget(intro);
        row->addLayout(texts, 1);
        auto* add = new QToolButton;
        add->setObjectName(QStringLiteral("addResource"));
        add->setAutoRaise(true);
        add->setIcon(framework::kitIcon(QStringLiteral("add"),
                                        resource.added ? QColor(Qt::gray) : kPrimary, 24));
        add->setProperty("added", resource.added);
        connect(add, &QToolButton::clicked, this, [this, i] { addResource(int(i)); });
        row->addWidget(add);
        auto* tile = new framework::CommonContainer(content, 240);
        tile->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(tile);
    }
    column->addWidget(flow);
}

}  // namespace chat
