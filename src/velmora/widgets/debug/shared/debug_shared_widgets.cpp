#include "velmora/widgets/debug/shared/debug_shared_widgets.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/widgets/wrapping_text_view.h"
#include "velmora/records/chat_message.h"
#include "velmora/records/sent_tools_record.h"
#include "velmora/records/tool_call_record.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/debug/shared/debug_utils.h"

namespace velmora {

namespace {

const QColor kStreaming(0xFF, 0x98, 0x00);
const QColor kThinking(0x9C, 0x27, 0xB0);
const QColor kThinkingDark(0x6A, 0x1B, 0x9A);
const QColor kThinkingDarker(0x4A, 0x14, 0x8C);
const QColor kToolCall(0x21, 0x96, 0xF3);
const QColor kSuccess(0x4C, 0xAF, 0x50);
const QColor kFailure(0xF4, 0x43, 0x36);

QColor faint(const framework::ColorScheme& scheme) {
    return withAlpha(scheme.surfaceContainerHighest, 0.3);
}

// A plain frame painted by its own style sheet only (".QFrame" leaves its labels alone).
QFrame* box(QWidget* parent, const QColor& fill, int radius, const QColor& border = {}) {
    auto* frame = new QFrame(parent);
    QString sheet = QStringLiteral(".QFrame { background: %1; border-radius: %2px;")
                        .arg(cssColor(fill.isValid() ? fill : QColor(Qt::transparent)))
                        .arg(radius);
    sheet += border.isValid() ? QStringLiteral(" border: 1px solid %1; }").arg(cssColor(border))
                              : QStringLiteral(" border: none; }");
    frame->setStyleSheet(sheet);
    return frame;
}

struct Look {
    int pixels = 12;
    QColor color;
    QFont::Weight weight = QFont::Normal;
    bool mono = false;
};

QFont fontOf(const QWidget* widget, const Look& look) {
    QFont font = look.mono ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : widget->font();
    font.setPixelSize(look.pixels);
    font.setWeight(look.weight);
    return font;
}

// The application's style sheet names a family for every widget, which outweighs setFont: a
// monospace look names its family in the widget's own sheet.
QString familyRule(const Look& look) {
    if (!look.mono) return {};
    return QStringLiteral(" font-family: \"%1\", monospace;")
        .arg(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

QLabel* styled(QLabel* line, const Look& look) {
    line->setTextFormat(Qt::PlainText);
    line->setFont(fontOf(line, look));
    QString sheet = familyRule(look);
    if (look.color.isValid()) sheet += QStringLiteral(" color: %1;").arg(cssColor(look.color));
    if (!sheet.isEmpty()) line->setStyleSheet(sheet.trimmed());
    return line;
}

// How far the first line of `text` stands above its baseline in `font`, the fonts standing in for
// missing glyphs (a CJK font for Chinese in a Latin family) included.
int firstLineAscent(const QString& text, const QFont& font) {
    QTextLayout layout(text.section(u'\n', 0, 0), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(1e6);
    layout.endLayout();
    return line.isValid() ? qRound(line.ascent()) : QFontMetrics(font).ascent();
}

QLabel* label(const QString& text, QWidget* parent, const Look& look) {
    return styled(new QLabel(text, parent), look);
}

// Data the user may select and copy: wrapped inside its width, a run without spaces too.
framework::WrappingTextView* dataText(const QString& text, QWidget* parent, const Look& look) {
    auto* view = new framework::WrappingTextView(text, parent);
    view->setFont(fontOf(view, look));
    QString sheet =
        QStringLiteral("QTextEdit { background: transparent; border: none;") + familyRule(look);
    if (look.color.isValid()) sheet += QStringLiteral(" color: %1;").arg(cssColor(look.color));
    view->setStyleSheet(sheet + QStringLiteral(" }"));
    return view;
}

QLabel* icon(const QString& name, const QColor& color, int size, QWidget* parent) {
    auto* glyph = new QLabel(parent);
    glyph->setPixmap(framework::kitIcon(name, color, size).pixmap(size, size));
    glyph->setFixedSize(size, size);
    return glyph;
}

QLabel* chip(const QString& text, const QColor& color, int pixels, QWidget* parent) {
    QLabel* tag = label(text, parent, {pixels, color, QFont::Bold});
    tag->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 4px; "
                                      "padding: 2px 6px;")
                           .arg(cssColor(color), cssColor(withAlpha(color, 0.12))));
    return tag;
}

QLabel* roleBadge(const ChatMessage& message, int number, QWidget* parent) {
    QLabel* badge = label(QStringLiteral("#%1 %2").arg(number).arg(message.role.toUpper()), parent,
                          {12, Qt::white, QFont::Bold});
    badge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 4px; "
                                        "padding: 2px 6px;")
                             .arg(cssColor(debugGetRoleColor(message.role))));
    return badge;
}

QString contentOrPlaceholder(const QString& content) {
    return content.isEmpty() ? QStringLiteral("(空内容)") : content;
}

// A bordered surface card with its column; 12 below it.
QFrame* messageCard(const framework::ColorScheme& scheme, QWidget* parent, QVBoxLayout** column) {
    QFrame* card = box(parent, scheme.surface, 12, withAlpha(scheme.outlineVariant, 0.3));
    *column = new QVBoxLayout(card);
    (*column)->setContentsMargins(12, 12, 12, 12);
    (*column)->setSpacing(8);
    return card;
}

QWidget* withBottomGap(QWidget* card, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 12);
    card->setParent(holder);
    column->addWidget(card);
    return holder;
}

struct CallView {
    QString name;
    QString arguments;
};

CallView callView(const framework::Json& call) {
    const framework::Json* function =
        call.is_object() && call.contains("function") && call["function"].is_object()
            ? &call["function"]
            : nullptr;
    CallView view;
    if (function && function->contains("name") && (*function)["name"].is_string()) {
        view.name = framework::json::utf8Text((*function)["name"].get<std::string>());
    }
    view.arguments = debugFormatJson(
        function && function->contains("arguments") ? (*function)["arguments"] : framework::Json());
    return view;
}

// A tinted box with a heading line over selectable monospace text named `bodyName`.
QFrame* tintedSection(QWidget* parent, const QColor& color, bool bordered, QWidget* heading,
                      const QString& body, const Look& bodyLook, const QString& bodyName = {}) {
    QFrame* section =
        box(parent, withAlpha(color, 0.08), 8, bordered ? withAlpha(color, 0.3) : QColor());
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);
    heading->setParent(section);
    column->addWidget(heading);
    QWidget* text = dataText(body, section, bodyLook);
    text->setObjectName(bodyName);
    column->addWidget(text);
    return section;
}

QWidget* headingWithIcon(const QString& glyph, const QString& text, const QColor& color,
                         QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(icon(glyph, color, 16, row));
    layout->addWidget(label(text, row, {12, color, QFont::DemiBold}), 1);
    return row;
}

QFrame* infoCardFrame(const framework::ThemeTokens& theme, const QString& glyph,
                      const QString& title, QWidget* parent, QVBoxLayout** column,
                      QHBoxLayout** heading) {
    const framework::ColorScheme& scheme = theme.scheme;
    QFrame* card = box(parent, scheme.surface, 12, withAlpha(scheme.outlineVariant, 0.3));
    *column = new QVBoxLayout(card);
    (*column)->setContentsMargins(16, 16, 16, 16);
    (*column)->setSpacing(12);
    *heading = new QHBoxLayout;
    (*heading)->setSpacing(8);
    (*heading)->addWidget(icon(glyph, scheme.primary, 18, card));
    framework::TextStyle style = theme.textTheme.titleSmall;
    QLabel* name =
        label(title, card, {int(style.size > 0 ? style.size : 14), style.color, QFont::DemiBold});
    (*heading)->addWidget(name, 1);
    (*column)->addLayout(*heading);
    return card;
}

}  // namespace

QWidget* buildDebugEmptyState(const framework::ThemeTokens& theme, const QString& message,
                              QWidget* parent) {
    const QColor muted = theme.scheme.onSurfaceVariant;
    auto* state = new QWidget(parent);
    auto* column = new QVBoxLayout(state);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(16);
    column->addWidget(icon(QStringLiteral("inbox"), withAlpha(muted, 0.5), 48, state), 0,
                      Qt::AlignHCenter);
    const framework::TextStyle& body = theme.textTheme.bodyLarge;
    QLabel* text = label(message, state, {int(body.size > 0 ? body.size : 16), muted});
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    return state;
}

QWidget* buildDebugInfoCard(const framework::ThemeTokens& theme, const QList<QWidget*>& children,
                            const QString& icon, const QString& title, QWidget* parent) {
    QVBoxLayout* column = nullptr;
    QHBoxLayout* heading = nullptr;
    QFrame* card = infoCardFrame(theme, icon, title, parent, &column, &heading);
    for (QWidget* child : children) {
        child->setParent(card);
        // Full width: a wrapping value sized to its own hint would get the height of fewer lines.
        column->addWidget(child);
    }
    return card;
}

QWidget* buildDebugKeyValueRow(const framework::ColorScheme& scheme, const QString& key,
                               const QString& value, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    QWidget* shown = dataText(value, row, {12, scheme.onSurface, QFont::Normal, true});
    shown->setObjectName(QStringLiteral("debugValue"));
    auto* valueColumn = new QVBoxLayout;
    valueColumn->setContentsMargins(0, 0, 0, 0);
    valueColumn->addWidget(shown);
    if (!key.isEmpty()) {
        // A key wider than its column ends in an ellipsis; its tooltip holds it whole.
        QLabel* name = styled(new framework::ElidedLabel(key, 1, row),
                              {12, scheme.onSurfaceVariant, QFont::Medium});
        name->setToolTip(key);
        name->setFixedWidth(100);
        // The elided label ignores its width hint; a fixed policy makes the row keep the column.
        name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        auto* keyRow = new QHBoxLayout;
        keyRow->setContentsMargins(0, 0, 0, 0);
        keyRow->setSpacing(0);
        keyRow->addWidget(name, 0, Qt::AlignTop);
        keyRow->addWidget(label(QStringLiteral(": "), row, {12, scheme.onSurfaceVariant}), 0,
                          Qt::AlignTop);
        layout->addLayout(keyRow);
        // The key's first line and the value's (monospace, or the CJK font standing in for it)
        // stand differently above their baselines: the side with less room above moves down,
        // so both read on one line.
        name->ensurePolished();
        shown->ensurePolished();
        const int above =
            firstLineAscent(key, name->font()) - firstLineAscent(value, shown->font());
        if (above > 0) valueColumn->setContentsMargins(0, above, 0, 0);
        if (above < 0) keyRow->setContentsMargins(0, -above, 0, 0);
    }
    layout->addLayout(valueColumn, 1);
    return row;
}

QWidget* buildDebugExpandableCard(const framework::ThemeTokens& theme, const QString& content,
                                  const QString& icon, const QString& title, QWidget* parent) {
    QVBoxLayout* column = nullptr;
    QHBoxLayout* heading = nullptr;
    QFrame* card = infoCardFrame(theme, icon, title, parent, &column, &heading);
    auto* copy = new QToolButton(card);
    copy->setObjectName(QStringLiteral("debugCopy"));
    copy->setIcon(
        framework::kitIcon(QStringLiteral("content_copy"), theme.scheme.onSurfaceVariant, 18));
    copy->setIconSize(QSize(18, 18));
    copy->setMinimumSize(32, 32);
    copy->setToolTip(QStringLiteral("复制"));
    copy->setAutoRaise(true);
    QObject::connect(copy, &QToolButton::clicked, copy, [content] {
        QGuiApplication::clipboard()->setText(content);
        framework::Application::toast(QStringLiteral("已复制到剪贴板"));
    });
    heading->addWidget(copy);
    QFrame* body = box(card, faint(theme.scheme), 8);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(10, 8, 10, 8);
    bodyColumn->addWidget(
        dataText(content, body, {12, theme.scheme.onSurface, QFont::Normal, true}));
    column->addWidget(body);
    return card;
}

QWidget* buildDebugFullMessageCard(const framework::ColorScheme& scheme, const ChatMessage& message,
                                   int number, QWidget* parent) {
    QVBoxLayout* column = nullptr;
    QFrame* card = messageCard(scheme, parent, &column);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(roleBadge(message, number, card));
    head->addWidget(
        label(debugFormatTimestamp(message.timestamp), card, {12, scheme.onSurfaceVariant}));
    head->addStretch(1);
    if (message.isStreaming)
        head->addWidget(chip(QStringLiteral("STREAMING"), kStreaming, 8, card));
    if (message.isThinking) head->addWidget(chip(QStringLiteral("THINKING"), kThinking, 8, card));
    column->addLayout(head);

    column->addWidget(dataText(QStringLiteral("ID: ") + message.id, card,
                               {9, withAlpha(scheme.onSurfaceVariant, 0.7), QFont::Normal, true}));
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(
        QStringLiteral("color: %1;").arg(cssColor(withAlpha(scheme.outlineVariant, 0.5))));
    column->addWidget(divider);
    column->addWidget(dataText(contentOrPlaceholder(message.content), card,
                               {12, scheme.onSurface, QFont::Normal, true}));

    if (message.hasReasoning()) {
        const QString& reasoning = *message.reasoningContent;
        QLabel* heading = label(QStringLiteral("Thinking: (%1 字符)").arg(reasoning.size()),
                                nullptr, {12, kThinkingDark, QFont::DemiBold});
        column->addWidget(tintedSection(card, kThinking, false, heading, reasoning,
                                        {12, kThinkingDarker, QFont::Normal, true}));
    }
    for (const framework::Json& call : message.toolCalls.value_or(QList<framework::Json>())) {
        const CallView view = callView(call);
        QLabel* heading =
            label(QStringLiteral("Tool: ") + view.name, nullptr, {12, kToolCall, QFont::DemiBold});
        column->addWidget(tintedSection(card, kToolCall, false, heading, view.arguments,
                                        {9, scheme.onSurface, QFont::Normal, true}));
    }
    if (message.toolCallId) {
        column->addWidget(dataText(QStringLiteral("Tool Call ID: ") + *message.toolCallId, card,
                                   {9, scheme.onSurfaceVariant, QFont::Normal, true}));
    }
    return withBottomGap(card, parent);
}

QWidget* buildDebugMessageCard(const framework::ColorScheme& scheme, int number,
                               const ChatMessage& message, bool showReasoning, QWidget* parent) {
    QVBoxLayout* column = nullptr;
    QFrame* card = messageCard(scheme, parent, &column);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(roleBadge(message, number, card));
    head->addWidget(
        label(debugFormatTimestamp(message.timestamp), card, {12, scheme.onSurfaceVariant}));
    head->addStretch(1);
    head->addWidget(label(message.id, card, {9, scheme.onSurfaceVariant, QFont::Normal, true}));
    column->addLayout(head);

    if (showReasoning && message.hasReasoning()) {
        const QString& reasoning = *message.reasoningContent;
        const QString shown =
            reasoning.size() > kReasoningPreviewChars
                ? reasoning.left(kReasoningPreviewChars) + QStringLiteral("...\n\n(内容已截断)")
                : reasoning;
        QWidget* heading = headingWithIcon(
            QStringLiteral("psychology"),
            QStringLiteral("Thinking (%1 字符)").arg(reasoning.size()), kThinkingDark, nullptr);
        column->addWidget(tintedSection(card, kThinking, true, heading, shown,
                                        {12, kThinkingDarker, QFont::Normal, true},
                                        QStringLiteral("debugReasoning")));
    }

    QFrame* body = box(card, faint(scheme), 8);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(10, 8, 10, 8);
    QWidget* content = dataText(contentOrPlaceholder(message.content), body,
                                {12, scheme.onSurface, QFont::Normal, true});
    content->setObjectName(QStringLiteral("debugContent"));
    bodyColumn->addWidget(content);
    column->addWidget(body);

    for (const framework::Json& call : message.toolCalls.value_or(QList<framework::Json>())) {
        const CallView view = callView(call);
        QWidget* heading = headingWithIcon(
            QStringLiteral("build"), QStringLiteral("Tool Call: ") + view.name, kToolCall, nullptr);
        column->addWidget(tintedSection(card, kToolCall, true, heading, view.arguments,
                                        {12, scheme.onSurface, QFont::Normal, true}));
    }
    return withBottomGap(card, parent);
}

QWidget* buildDebugSentToolsCard(const framework::ColorScheme& scheme,
                                 const SentToolsRecord& record, int number, QWidget* parent) {
    QVBoxLayout* column = nullptr;
    QFrame* card = messageCard(scheme, parent, &column);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    QLabel* badge = label(QStringLiteral("#%1 发送工具列表").arg(number), card,
                          {12, scheme.primary, QFont::DemiBold});
    badge->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border-radius: 4px; "
                       "padding: 2px 6px;")
            .arg(cssColor(scheme.primary), cssColor(withAlpha(scheme.primary, 0.1))));
    head->addWidget(badge);
    head->addWidget(
        label(debugFormatTimestamp(record.timestamp), card, {12, scheme.onSurfaceVariant}));
    head->addStretch(1);
    head->addWidget(
        chip(QStringLiteral("%1 个工具").arg(record.totalTools), scheme.secondary, 9, card));
    column->addLayout(head);

    auto* names = new QWidget(card);
    auto* flow = new framework::FlowLayout(6, 6, names);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const Look tagLook{12, scheme.onSurface, QFont::Normal, true};
    for (const QString& name : record.toolNames) {
        QLabel* tag = label(name, names, tagLook);
        tag->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; "
                                          "border-radius: 4px; padding: 2px 6px;")
                               .arg(cssColor(scheme.onSurface), cssColor(faint(scheme)),
                                    cssColor(withAlpha(scheme.outlineVariant, 0.5))) +
                           familyRule(tagLook));
        flow->addWidget(tag);
    }
    column->addWidget(names);
    return withBottomGap(card, parent);
}

QWidget* buildDebugToolCallRecordCard(const framework::ThemeTokens& theme,
                                      const ToolCallRecord& record, QWidget* parent) {
    const framework::ColorScheme& scheme = theme.scheme;
    const QColor tone = record.isSuccess ? kSuccess : kFailure;
    QFrame* card = box(parent, withAlpha(tone, 0.1), 12, withAlpha(tone, 0.3));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);

    const framework::TextStyle& titleStyle = theme.textTheme.titleSmall;
    QLabel* title =
        label(record.toolName +
                  (record.isSuccess ? QStringLiteral(" · 成功") : QStringLiteral(" · 失败")),
              card, {int(titleStyle.size > 0 ? titleStyle.size : 14), tone, QFont::DemiBold});
    title->setObjectName(QStringLiteral("debugToolTitle"));
    column->addWidget(title);
    column->addWidget(
        label(debugFormatTimestamp(record.timestamp), card, {12, scheme.onSurfaceVariant}));
    column->addWidget(buildDebugKeyValueRow(scheme, QStringLiteral("input"),
                                            debugFormatJson(record.input), card));
    if (record.output) {
        column->addWidget(
            buildDebugKeyValueRow(scheme, QStringLiteral("output"), *record.output, card));
    }
    if (record.error) {
        column->addWidget(
            buildDebugKeyValueRow(scheme, QStringLiteral("error"), *record.error, card));
    }
    return card;
}

}  // namespace velmora
