#include "chat/widgets/message/text_message_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "chat/widgets/chat_utils.h"
#include "chat/widgets/message/formatted_text.h"
#include "chat/widgets/message/message_widget.h"
#include "chat/widgets/state/chat_theme.h"
#include "chat/widgets/state/user_name.h"
#include "framework/platform/bouncing_dots.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/selection_area.h"
#include "models/messages/status_messages.h"
#include "models/messages/stream_messages.h"
#include "models/messages/text_messages.h"
#include "widgets/markdown/drisk_markdown.h"
#include "widgets/markdown/markdown_warm_up.h"

namespace chat {

namespace {

const QColor kLoadingColor = QColor::fromRgba(0xFF438AFF);
const framework::TextStyle kOtherReasonStyle{QColor::fromRgba(0xFF9E9CAB), 16, 500, {}, 1.5};

// Markdown inside its own selection area, so that it can be selected and copied.
QWidget* selectableMarkdown(const QString& content, const framework::TextStyle& style) {
    auto* host = new QWidget;
    host->setAttribute(Qt::WA_StaticContents);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* markdown = new widgets::DriskMarkdown(content);
    markdown->setStyle(style);
    layout->addWidget(markdown);
    new framework::SelectionArea(host);
    return host;
}

}  // namespace

void warmUpTextMessages(const ChatTheme& theme) {
    static QList<ChatTheme> warmed;
    if (warmed.contains(theme)) return;
    warmed.append(theme);
    widgets::warmUpMarkdown(theme.bodyStyle(true));
    widgets::warmUpMarkdown(theme.bodyStyle(false));
    models::MessageUser author;
    author.nickName = QStringLiteral("助手 Assistant 1");
    UserName(author, theme).sizeHint();
}

TextMessageWidget::TextMessageWidget(std::shared_ptr<models::TextMessage> message, bool showName,
                                     ChatContext context, QWidget* parent)
    : MessageContent(context, context.theme.messageInsets, parent),
      _message(std::move(message)),
      _showName(showName) {
    refresh();
}

void TextMessageWidget::build(QVBoxLayout* column) {
    const ChatTheme& theme = context().theme;
    if (_showName) column->addWidget(new UserName(_message->author, theme));
    if (isConsistsOfEmojis(*_message)) {
        auto* label = new QLabel(_message->content);
        QFont font = label->font();
        font.setPixelSize(qRound(theme.emojiEnlargementSize));
        label->setFont(font);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        column->addWidget(label);
        return;
    }
    column->addWidget(new FormattedText(_message->content, theme.bodyStyle(isOwn(*_message)), {}));
}

MarkdownMessageWidget::MarkdownMessageWidget(std::shared_ptr<models::MarkdownMessage> message,
                                             bool showName, ChatContext context, QWidget* parent)
    : MessageContent(context, context.theme.messageInsets, parent),
      _message(std::move(message)),
      _showName(showName) {
    refresh();
}

void MarkdownMessageWidget::build(QVBoxLayout* column) {
    const ChatTheme& theme = context().theme;
    if (_showName) column->addWidget(new UserName(_message->author, theme));
    column->addWidget(selectableMarkdown(_message->content.value_or(QStringLiteral("无内容")),
                                         theme.bodyStyle(isOwn(*_message))));
}

StreamTextMessageWidget::StreamTextMessageWidget(std::shared_ptr<models::StreamTextMessage> message,
                                                 ChatContext context, QWidget* parent)
    : MessageContent(context, context.theme.messageInsets, parent), _message(std::move(message)) {
    refresh();
}

void StreamTextMessageWidget::build(QVBoxLayout* column) {
    const ChatTheme& theme = context().theme;
    column->addWidget(new UserName(_message->author, theme));
    QWidget* host = selectableMarkdown(_message->content, theme.bodyStyle(isOwn(*_message)));
    _markdown = host->findChild<widgets::DriskMarkdown*>();
    column->addWidget(host);
}

bool StreamTextMessageWidget::updateInPlace() {
    if (!_markdown) return false;
    // A stream only grows: the view takes what was added, so no piece compares or copies the
    // whole text, and the view keeps a text of its own that the message's appends do not copy.
    // While the answer streams, its growth paints on the markdown worker over the bubble's
    // plain middle, which the content's insets keep clear of the rounded corners.
    const auto* bubble = qobject_cast<const MessageBubble*>(parentWidget());
    const QColor ground = bubble ? bubble->background() : QColor();
    _markdown->setPaintsGrowthAside(
        !_message->isStop && ground.isValid() && !bubble->clipsContent(), ground);
    const QString& content = _message->content;
    const qsizetype shown = _markdown->content().size();
    if (content.size() < shown)
        _markdown->setContent(content);
    else
        _markdown->appendContent(QStringView(content).mid(shown));
    return true;
}

StreamReasonMessageWidget::StreamReasonMessageWidget(
    std::shared_ptr<models::StreamReasonMessage> message, ChatContext context,
    StreamReasonMessageOptions options, QWidget* parent)
    : MessageContent(context, context.theme.messageInsets, parent),
      _message(std::move(message)),
      _options(std::move(options)) {
    refresh();
}

void StreamReasonMessageWidget::toggle() {
    _message->expanded = !_message->expanded;
    refresh();
}

void StreamReasonMessageWidget::build(QVBoxLayout* column) {
    const ChatTheme& theme = context().theme;
    const framework::TextStyle style =
        isOwn(*_message) ? theme.sentMessageBodyTextStyle : kOtherReasonStyle;
    column->addWidget(new UserName(_message->author, theme));

    auto* header = new QPushButton;
    header->setObjectName(QStringLiteral("reasonHeader"));
    header->setFlat(true);
    header->setCursor(Qt::PointingHandCursor);
    header->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(0);
    QColor iconColor = QColor::fromRgba(0xFF1D1C21);
    iconColor.setAlpha(150);
    auto* icon = new QLabel;
    icon->setPixmap(framework::kitIconPixmap(_options.icon, iconColor, 18));
    row->addWidget(icon);
    row->addSpacing(6);
    framework::TextStyle titleStyle = style;
    titleStyle.weight = 700;
    auto* title = new QLabel(_options.title);
    title->setObjectName(QStringLiteral("reasonTitle"));
    title->setFont(titleStyle.font(title->font()));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(style.color.name(QColor::HexArgb)));
    row->addWidget(title);
    row->addSpacing(4);
    auto* arrow = new QLabel;
    arrow->setObjectName(QStringLiteral("reasonArrow"));
    arrow->setPixmap(framework::kitIconPixmap(
        _message->expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
        QColor::fromRgba(0xFF1D1C21), 20));
    row->addWidget(arrow);
    row->addStretch();
    // A push button's own size hint ignores its layout: the bubble would cut the title.
    header->setMinimumSize(row->sizeHint());
    connect(header, &QPushButton::clicked, this, &StreamReasonMessageWidget::toggle);
    column->addWidget(header);

    if (_message->expanded) column->addWidget(new FormattedText(_message->content, style, {}));
}

StreamAsrMessageWidget::StreamAsrMessageWidget(std::shared_ptr<models::StreamAsrMessage> message,
                                               bool showName, ChatContext context, QWidget* parent)
    : MessageContent(context, context.theme.messageInsets, parent),
      _message(std::move(message)),
      _showName(showName) {
    refresh();
}

void StreamAsrMessageWidget::build(QVBoxLayout* column) {
    const ChatTheme& theme = context().theme;
    if (_showName) column->addWidget(new UserName(_message->author, theme));
    column->addWidget(
        new FormattedText(_message->content(), theme.bodyStyle(isOwn(*_message)), {}));
}

EnteringMessageWidget::EnteringMessageWidget(std::shared_ptr<models::EnteringMessage> message,
                                             ChatContext context, QWidget* parent)
    : MessageContent(context, QMargins(0, 25, 0, 25), parent), _message(std::move(message)) {
    refresh();
}

void EnteringMessageWidget::build(QVBoxLayout* column) {
    const QString text = _message->text.value_or(QString());
    if (text.isEmpty()) {
        column->addWidget(new framework::BouncingDots(kLoadingColor, 20, 1400));
        return;
    }
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new framework::CircularSpinner(16, kLoadingColor));
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: black; font-size: 14px;"));
    layout->addWidget(label);
    layout->addStretch();
    column->addWidget(row);
}

}  // namespace chat
