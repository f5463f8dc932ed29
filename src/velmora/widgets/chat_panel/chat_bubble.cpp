#include "velmora/widgets/chat_panel/chat_bubble.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <cstring>

#include "framework/platform/circular_spinner.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/selection_area.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/wrapping_text_view.h"
#include "velmora/widgets/chat_panel/business_artifact_panel.h"
#include "velmora/widgets/chat_panel/chat_bubble_rules.h"
#include "velmora/widgets/citation/citation_aware_markdown.h"
#include "velmora/widgets/common/chat_item_view_state.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/output/output_block_widgets.h"
#include "velmora/widgets/output/output_renderer_registry.h"
#include "velmora/widgets/part_widgets/part_widget_registry.h"
#include "velmora/widgets/parts/message_part.h"
#include "velmora/widgets/scenario_ui/scenario_ui_renderer.h"

namespace velmora {

namespace {

constexpr qsizetype toolTextLimit = 200;

QString toolText(const QString& content) {
    const QString text = content.trimmed();
    return text.size() > toolTextLimit ? text.first(toolTextLimit) + QStringLiteral("...") : text;
}

// The parts of a message that decide which widgets its bubble holds; a change of anything else
// (the text, the reasoning) updates the widgets in place.
struct Shape {
    QString id;
    QString role;
    std::optional<framework::Json> metadata;
    std::optional<QList<framework::Json>> parts;
    bool hasToolCalls = false;
    bool thinkingNow = false;
    bool showReasoning = false;
    bool placeholder = false;
    std::optional<QString> saveFailure;
    bool operator==(const Shape&) const = default;
};

Shape shapeOf(const ChatBubbleInput& input) {
    const ChatMessage& m = input.message;
    Shape s{m.id, m.role, m.metadata, m.parts};
    s.hasToolCalls = m.toolCalls && !m.toolCalls->isEmpty();
    s.thinkingNow = m.isThinking && !s.hasToolCalls;
    s.showReasoning = m.hasReasoning() && !s.hasToolCalls;
    s.placeholder =
        m.role == u"assistant" && input.streaming && QStringView(m.content).trimmed().isEmpty();
    s.saveFailure = m.saveFailure;
    return s;
}

// The finished reasoning: a collapsible tile whose state lives in the item's view state.
class ReasoningTile final : public QFrame {
public:
    ReasoningTile(const QString& reasoning, ChatItemViewState& state, std::function<void()> toggled,
                  QWidget* parent)
        : QFrame(parent), _state(state), _toggled(std::move(toggled)) {
        setObjectName(QStringLiteral("reasoningTile"));
        setStyleSheet(
            QStringLiteral("#reasoningTile { border: 1px solid %1; border-radius: 10px; }")
                .arg(cssColor(chatScheme().outlineVariant)));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(10, 6, 10, 6);
        auto* header = new QHBoxLayout;
        auto* icon = new QLabel(this);
        icon->setPixmap(framework::kitIconPixmap(QStringLiteral("psychology"), chatScheme().primary,
                                                 18, devicePixelRatioF()));
        header->addWidget(icon);
        _title = plainTextLabel({}, this, false);
        _title->setObjectName(QStringLiteral("reasoningTitle"));
        header->addWidget(_title, 1);
        _chevron = new QLabel(this);
        header->addWidget(_chevron);
        column->addLayout(header);
        _body = plainTextLabel({}, this);
        _body->setObjectName(QStringLiteral("reasoningText"));
        QFont italic = _body->font();
        italic.setItalic(true);
        _body->setFont(italic);
        column->addWidget(_body);
        setCursor(Qt::PointingHandCursor);
        setReasoning(reasoning);
        apply();
    }

    void setReasoning(const QString& reasoning) {
        _title->setText(QStringLiteral("思考了约 ") + _estimateReasoningTime(reasoning));
        _body->setText(reasoning);
    }
    QLabel* body() const { return _body; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton ||
            event->position().y() > _title->geometry().bottom() + 8)
            return;
        _state.reasoningExpanded = !_state.reasoningExpanded;
        apply();
        _toggled();
    }

private:
    void apply() {
        _body->setVisible(_state.reasoningExpanded);
        _chevron->setPixmap(
            framework::kitIconPixmap(_state.reasoningExpanded ? QStringLiteral("expand_less")
                                                              : QStringLiteral("expand_more"),
                                     chatScheme().onSurfaceVariant, 18, devicePixelRatioF()));
    }

    ChatItemViewState& _state;
    std::function<void()> _toggled;
    QLabel* _title;
    QLabel* _chevron;
    QLabel* _body;
};

// Whether `text` holds a run that line breaking cannot split (a link, a path) long enough to
// run past a bubble's edge, where a label would cut it off.
bool holdsLongUnbreakableRun(const QString& text) {
    constexpr qsizetype kLongest = 24;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype at = lines.toNextBoundary(); at != -1; at = lines.toNextBoundary()) {
        if (at - from > kLongest) return true;
        from = at;
    }
    return false;
}

}  // namespace

// The widgets of one bound message, rebuilt when the message's shape changes.
class ChatBubbleContent {
public:
    ChatBubbleContent(ChatBubble* owner, IScenarioUiRenderer* scenarioRenderer,
                      FilePreviewOpener* previewOpener)
        : _owner(owner), _scenarioRenderer(scenarioRenderer), _previewOpener(previewOpener) {}

    ChatBubble* _owner;
    IScenarioUiRenderer* _scenarioRenderer;
    FilePreviewOpener* _previewOpener;
    bool bound = false;
    ChatBubbleInput input;
    ChatItemViewState ownState;
    ChatItemViewState* state = &ownState;
    Shape shape;
    QWidget* root = nullptr;
    CitationAwareMarkdown* markdown = nullptr;
    // The markdown's layout width and height as the bubble's layouts last saw them.
    QSizeF markdownExtent;
    QLabel* textBody = nullptr;
    framework::WrappingTextView* userText = nullptr;
    QLabel* liveReasoning = nullptr;
    ReasoningTile* tile = nullptr;

    void clear() {
        if (root) _owner->layout()->invalidate();
        delete root;
        root = nullptr;
        markdown = nullptr;
        textBody = nullptr;
        userText = nullptr;
        liveReasoning = nullptr;
        tile = nullptr;
    }

    // `widget` changed its size: the sizes its containers keep of it are dropped, and no other.
    void touched(QWidget* widget) {
        invalidateUpTo(widget, _owner);
        _owner->updateGeometry();
    }

    void changed(QWidget* widget) {
        touched(widget);
        Q_EMIT _owner->contentHeightChanged();
    }

    void build() {
        clear();
        root = new QWidget(_owner);
        // Paints nothing of its own and keeps its children where they are when it grows.
        root->setAttribute(Qt::WA_StaticContents);
        auto* column = new QVBoxLayout(root);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        const bool user = input.message.role == u"user";
        if (user)
            buildUser(column);
        else
            buildAssistant(column);
        if (input.message.saveFailure) {
            column->addSpacing(4);
            column->addWidget(unsavedMark(*input.message.saveFailure), 0,
                              user ? Qt::AlignRight : Qt::AlignLeft);
        }
        _owner->layout()->addWidget(root);
        root->show();
    }

    void buildUser(QVBoxLayout* column) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addSpacing(64);
        row->addStretch(1);
        auto* bubble = new QFrame(root);
        bubble->setObjectName(QStringLiteral("userBubble"));
        bubble->setMaximumWidth(1200);
        bubble->setStyleSheet(QStringLiteral("#userBubble { background: %1; border-radius: 16px; }")
                                  .arg(cssColor(chatScheme().primary)));
        auto* inside = new QVBoxLayout(bubble);
        inside->setContentsMargins(14, 10, 14, 10);
        inside->setSpacing(8);
        const QString text = _displayContentForUserMessage(input.message);
        if (!text.isEmpty() && !holdsLongUnbreakableRun(text)) {
            textBody = plainTextLabel(text, bubble);
            textBody->setObjectName(QStringLiteral("userText"));
            textBody->setStyleSheet(
                QStringLiteral("color: %1;").arg(cssColor(chatScheme().onPrimary)));
            inside->addWidget(textBody);
        } else if (!text.isEmpty()) {
            // Not a label: a pasted link or path without spaces wraps anywhere instead of being
            // cut off at the bubble's edge. A label costs less to make and lay out, so the
            // other texts keep one.
            userText = new framework::WrappingTextView(text, bubble);
            userText->setObjectName(QStringLiteral("userText"));
            userText->setStyleSheet(
                QStringLiteral("QTextEdit { background: transparent; border: none; color: %1; }")
                    .arg(cssColor(chatScheme().onPrimary)));
            inside->addWidget(userText);
        }
        for (const std::shared_ptr<MessagePart>& part : _resolveRenderableParts(input.message))
            inside->addWidget(
                PartWidgetRegistry::build({input.attachmentRoots, _previewOpener}, *part), 0,
                Qt::AlignLeft);
        row->addWidget(bubble);
        column->addLayout(row);
    }

    void buildAssistant(QVBoxLayout* column) {
        column->setSpacing(8);
        const ChatMessage& m = input.message;
        if (shape.thinkingNow) column->addWidget(thinkingChip(), 0, Qt::AlignLeft);
        if (shape.showReasoning) {
            if (shape.thinkingNow) {
                liveReasoning = plainTextLabel(*m.reasoningContent, root);
                liveReasoning->setObjectName(QStringLiteral("liveReasoning"));
                QFont italic = liveReasoning->font();
                italic.setItalic(true);
                liveReasoning->setFont(italic);
                QColor tint = chatScheme().primary;
                tint.setAlphaF(0.06f);
                liveReasoning->setStyleSheet(
                    QStringLiteral("background: %1; border-radius: 8px; padding: 8px;")
                        .arg(cssColor(tint)));
                column->addWidget(liveReasoning);
            } else {
                tile = new ReasoningTile(
                    *m.reasoningContent, *state, [this] { changed(tile); }, root);
                column->addWidget(tile);
            }
        }
        const std::optional<OutputEnvelope> envelope = structuredOutputEnvelope(m);
        std::optional<ScenarioUiRenderContext> scenario;
        if (!envelope) scenario = scenarioUiContext(m);
        if (!m.content.isEmpty() || !shape.showReasoning || envelope) {
            if (!(envelope && _structuredOutputHidesRawText(m))) column->addWidget(body());
            if (envelope) {
                for (qsizetype i = 0; i < envelope->blocks.size(); ++i)
                    column->addWidget(
                        OutputRendererRegistry::build({state, int(i)}, envelope->blocks[i]));
            } else if (scenario) {
                column->addWidget(scenarioView(*scenario));
            }
        }
    }

    // Under a message that waits to be written: the cause is its tooltip.
    QLabel* unsavedMark(const QString& reason) {
        QLabel* mark = plainTextLabel(QStringLiteral("未保存 · 可以写入时自动保存"), root, false);
        mark->setObjectName(QStringLiteral("unsavedMark"));
        mark->setToolTip(reason);
        mark->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(chatScheme().error)));
        return mark;
    }

    QWidget* thinkingChip() {
        auto* chip = new QFrame(root);
        chip->setObjectName(QStringLiteral("thinkingChip"));
        QColor tint = chatScheme().primary;
        tint.setAlphaF(0.08f);
        chip->setStyleSheet(QStringLiteral("#thinkingChip { background: %1; border-radius: 12px; }")
                                .arg(cssColor(tint)));
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(10, 4, 10, 4);
        row->addWidget(new framework::CircularSpinner(14, chatScheme().primary, chip));
        QLabel* text = plainTextLabel(QStringLiteral("思考中..."), chip, false);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(chatScheme().primary)));
        row->addWidget(text);
        return chip;
    }

    QWidget* body() {
        const ChatMessage& m = input.message;
        const QList<std::shared_ptr<MessagePart>> parts = _resolveRenderableParts(m);
        if (!parts.isEmpty()) {
            auto* box = new QWidget(root);
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(0, 0, 0, 0);
            for (const std::shared_ptr<MessagePart>& part : parts)
                column->addWidget(
                    PartWidgetRegistry::build({input.attachmentRoots, _previewOpener}, *part), 0,
                    Qt::AlignLeft);
            return box;
        }
        if (m.role == u"tool") {
            textBody = plainTextLabel(toolText(m.content), root);
            textBody->setObjectName(QStringLiteral("toolText"));
            textBody->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
            textBody->setStyleSheet(
                QStringLiteral("background: %1; border-radius: 8px; padding: 8px;")
                    .arg(cssColor(chatScheme().surfaceContainerHigh)));
            return textBody;
        }
        if (m.role == u"assistant") {
            if (shape.placeholder) {
                textBody = plainTextLabel(QStringLiteral("..."), root, false);
                textBody->setObjectName(QStringLiteral("placeholder"));
                textBody->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
                return textBody;
            }
            markdown = new CitationAwareMarkdown(root);
            // The list's ground is the only thing under the text: filled by the markdown itself,
            // a streamed chunk's repaint paints neither the viewport, the bubble nor the column.
            markdown->setAutoFillBackground(true);
            // Its growth paints on the markdown worker while it streams.
            markdown->setPaintsGrowthAside(m.isStreaming);
            markdown->setMarkdown(m.content.trimmed());
            markdownExtent = {};
            QObject::connect(markdown, &widgets::DriskMarkdown::laidOut, _owner,
                             [this] { markdownLaidOut(); });
            return markdown;
        }
        textBody = plainTextLabel(m.content.trimmed(), root);
        return textBody;
    }

    // Most chunks of a streamed answer leave its height as it was: the sizes the layouts keep
    // stay true, and only a new width or height is passed on.
    void markdownLaidOut() {
        const QSizeF extent = markdown->laidOutSize();
        if (extent == markdownExtent) return;
        markdownExtent = extent;
        changed(markdown);
    }

    // A document restored from message metadata gets no runtime controller: it renders
    // read-only, and its actions answer with the coordinator's notices.
    QWidget* scenarioView(ScenarioUiRenderContext context) {
        context.localImageRoots = input.attachmentRoots;
        if (_scenarioRenderer) {
            try {
                if (QWidget* view = _scenarioRenderer->build(context)) return view;
            } catch (const std::exception& e) {
                qCWarning(lcVelmoraWidgets) << "Scenario UI panel failed (non-fatal):" << e.what();
            }
        }
        return new BusinessArtifactPanel(context, root);
    }

    // The same shape: only the texts change. When the content grew at its end (a streamed
    // answer), the markdown shown, its trimmed earlier form, is the start of the new one.
    void update(bool grew) {
        const ChatMessage& m = input.message;
        if (markdown) {
            markdown->setPaintsGrowthAside(m.isStreaming);
            const QStringView text = QStringView(m.content).trimmed();
            const qsizetype shown = markdown->markdown().size();
            if (grew && shown <= text.size())
                markdown->appendMarkdown(text.sliced(shown));
            else if (text != markdown->markdown())
                markdown->setMarkdown(text.toString());
        }
        if (textBody && m.role == u"tool")
            textBody->setText(toolText(m.content));
        else if (textBody && m.role != u"user" && m.role != u"assistant")
            textBody->setText(m.content.trimmed());
        else if (textBody && m.role == u"user")
            textBody->setText(_displayContentForUserMessage(m));
        if (userText) userText->setText(_displayContentForUserMessage(m));
        if (liveReasoning) liveReasoning->setText(m.reasoningContent.value_or(QString()));
        if (tile) tile->setReasoning(m.reasoningContent.value_or(QString()));
        // The markdown passes on its own changes (markdownLaidOut).
        for (QWidget* w : std::initializer_list<QWidget*>{textBody, userText, liveReasoning, tile})
            if (w) touched(w);
    }
};

ChatBubble::ChatBubble(IScenarioUiRenderer* scenarioRenderer, FilePreviewOpener* previewOpener,
                       QWidget* parent)
    : QWidget(parent),
      _content(std::make_unique<ChatBubbleContent>(this, scenarioRenderer, previewOpener)) {
    // A streamed answer grows the bubble at its bottom: only the strip it gains is painted.
    // The bubble and its column paint nothing themselves; what moves inside them (blocks
    // below the text) is repainted by its own move.
    setAttribute(Qt::WA_StaticContents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 6, 16, 6);
    new framework::SelectionArea(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

ChatBubble::~ChatBubble() = default;

void ChatBubble::bind(const ChatBubbleInput& input, const ChatItemViewState& state) {
    ChatBubbleContent& c = *_content;
    const Shape shape = shapeOf(input);
    const bool sameItem = c.bound && c.input.message.id == input.message.id;
    if (!sameItem) c.ownState = state;
    const bool same = sameItem && c.shape == shape;
    // The bubble grows its own copy of a streamed text: holding the store's would make the
    // store copy the whole text on its next append.
    QString content = std::move(c.input.message.content);
    const QString& fresh = input.message.content;
    const bool grew =
        same && fresh.size() > content.size() &&
        (content.isEmpty() || std::memcmp(fresh.constData(), content.constData(),
                                          size_t(content.size()) * sizeof(QChar)) == 0);
    const bool sameText = same && content == fresh &&
                          c.input.message.reasoningContent == input.message.reasoningContent;
    c.input = input;
    if (grew) {
        content.append(QStringView(fresh).sliced(content.size()));
        c.input.message.content = std::move(content);
    }
    c.shape = shape;
    c.bound = true;
    if (sameText) return;
    if (same) {
        c.update(grew);
    } else {
        c.build();
        c.touched(c.root);
    }
}

void ChatBubble::reset() {
    _content->clear();
    _content->bound = false;
    _content->ownState = {};
    _content->input = {};
    updateGeometry();
}

const ChatItemViewState& ChatBubble::viewState() const { return _content->ownState; }

bool ChatBubble::isBound() const { return _content->bound; }

const ChatMessage& ChatBubble::message() const { return _content->input.message; }

int ChatBubble::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

QSize ChatBubble::sizeHint() const {
    const int width = QWidget::width() > 0 ? QWidget::width() : 720;
    return {width, heightForWidth(width)};
}

}  // namespace velmora
