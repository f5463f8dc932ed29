#include "velmora/widgets/tool_cards/tool_message_timeline_card.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <vector>

#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/picker_keys.h"
#include "framework/platform/tab_order.h"
#include "framework/theme/focus_ring_paint.h"
#include "velmora/records/tool_call_record.h"
#include "velmora/widgets/common/chat_item_view_state.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/tool_cards/tool_call_index.h"
#include "velmora/widgets/tool_cards/tool_card_parts.h"
#include "velmora/widgets/tool_cards/tool_display_helpers.h"
#include "velmora/widgets/tool_cards/tool_step_record.h"

namespace velmora {

namespace {

const QColor successGreen{0x43, 0xA0, 0x47};
const QColor dotGreen{0x4C, 0xAF, 0x50};
const QColor skillPurple{0xAB, 0x47, 0xBC};
const QColor taskIndigo{0x5C, 0x6B, 0xC0};
const QString taskSeparator = QStringLiteral(" › ");

QColor muted() { return chatScheme().onSurfaceVariant; }

QLabel* chip(const QString& text, const QColor& color, QWidget* parent) {
    QLabel* label = plainTextLabel(text, parent, false);
    label->setWordWrap(false);
    label->setStyleSheet(tintedChipStyle(color, 8));
    return label;
}

// The status dot of a step.
class StatusDot final : public QWidget {
public:
    StatusDot(QColor color, QWidget* parent) : QWidget(parent), _color(color) {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_color);
        p.drawEllipse(rect());
    }

private:
    QColor _color;
};

}  // namespace

// One step: its lines built from its record; a click, or Enter or Space while it has the keyboard,
// opens or closes its technical details.
class TimelineStepRow final : public QWidget {
public:
    TimelineStepRow(_ToolRecord record, ChatItemViewState& state, std::function<void()> toggled,
                    QWidget* parent)
        : QWidget(parent),
          _record(std::move(record)),
          _state(&state),
          _toggled(std::move(toggled)) {
        setObjectName(QStringLiteral("timelineStep"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        auto* column = new QVBoxLayout(this);
        // Room for the focus ring round the lines.
        column->setContentsMargins(4, 4, 4, 4);
        column->setSpacing(3);
        const framework::ColorScheme& scheme = chatScheme();
        const std::optional<QColor> accent =
            ToolDisplayHelpers::toolIconColor(_record.toolName, scheme);
        auto* first = new QHBoxLayout;
        first->setSpacing(6);
        first->addWidget(framework::kitIconLabel(ToolDisplayHelpers::toolIcon(_record.toolName),
                                                 accent.value_or(withAlpha(muted(), 0.5)), 16,
                                                 this));
        first->addWidget(new StatusDot(_record.isSuccess ? dotGreen : scheme.error, this));
        _name = plainTextLabel(_record.displayName, this, false);
        _name->setObjectName(QStringLiteral("stepName"));
        _name->setWordWrap(false);
        QFont mono = QFont(QStringLiteral("monospace"));
        mono.setStyleHint(QFont::Monospace);
        mono.setBold(true);
        _name->setFont(mono);
        _name->setStyleSheet(
            QStringLiteral("color: %1;").arg(cssColor(accent.value_or(scheme.primary))));
        first->addWidget(_name);
        const bool skill = ToolDisplayHelpers::isSkill(_record.toolName);
        const bool task = ToolDisplayHelpers::isTask(_record.toolName);
        if (!skill && !task && !_record.argsDisplay.isEmpty()) {
            _args = new framework::ElidedLabel(u'(' + _record.argsDisplay + u')', 1, this);
            _args->setObjectName(QStringLiteral("stepArgs"));
            _args->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(muted())));
            first->addWidget(_args, 1);
        } else {
            first->addStretch(1);
        }
        column->addLayout(first);
        if (skill) {
            auto* badge = new QHBoxLayout;
            badge->addSpacing(30);
            badge->addWidget(
                framework::kitIconLabel(QStringLiteral("auto_awesome"), skillPurple, 14, this));
            QLabel* name = chip(_record.skillName && !_record.skillName->isEmpty()
                                    ? *_record.skillName
                                    : QStringLiteral("未知技能"),
                                skillPurple, this);
            name->setObjectName(QStringLiteral("skillChip"));
            badge->addWidget(name);
            badge->addStretch(1);
            column->addLayout(badge);
        } else if (task) {
            const QStringList pieces = _record.argsDisplay.split(taskSeparator);
            auto* badge = new QHBoxLayout;
            badge->addSpacing(30);
            if (!pieces.value(0).isEmpty()) {
                QLabel* type = chip(pieces.value(0), taskIndigo, this);
                type->setObjectName(QStringLiteral("taskChip"));
                badge->addWidget(type);
            }
            if (pieces.size() >= 2) {
                auto* rest = new framework::ElidedLabel(pieces.mid(1).join(taskSeparator), 1, this);
                rest->setObjectName(QStringLiteral("taskPrompt"));
                rest->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(muted())));
                badge->addWidget(rest, 1);
            } else {
                badge->addStretch(1);
            }
            column->addLayout(badge);
        }
        if (!task && !_record.resultSummary.isEmpty()) {
            auto* result = new QHBoxLayout;
            result->setSpacing(0);
            result->addSpacing(30);
            QLabel* corner = plainTextLabel(QStringLiteral("└ "), this, false);
            corner->setWordWrap(false);
            corner->setStyleSheet(
                QStringLiteral("color: %1;").arg(cssColor(withAlpha(muted(), 0.5))));
            result->addWidget(corner, 0, Qt::AlignTop);
            _summary = monospaceLabel(_record.resultSummary, this);
            _summary->setObjectName(QStringLiteral("stepSummary"));
            _summary->setStyleSheet(QStringLiteral("color: %1;")
                                        .arg(cssColor(_record.isSuccess ? muted() : scheme.error)));
            result->addWidget(_summary, 1);
            column->addLayout(result);
        }
        _details = monospaceLabel(_record.technicalDetails(), this);
        _details->setObjectName(QStringLiteral("stepDetails"));
        _details->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 8px;")
                                    .arg(cssColor(scheme.surfaceContainerHigh)));
        column->addWidget(_details);
        applyDetails();
    }

    const _ToolRecord& record() const { return _record; }
    const ChatMessage& message() const { return _message; }
    const std::optional<ToolCallRecord>& call() const { return _call; }
    void setSource(const ChatMessage& message, const std::optional<ToolCallRecord>& call) {
        _message = message;
        _call = call;
    }
    QLabel* summary() const { return _summary; }
    QLabel* details() const { return _details; }
    void rebind(ChatItemViewState& state) {
        _state = &state;
        applyDetails();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // A click inside the open details selects text there; it does not close them.
        if (_details->isVisible() && _details->geometry().contains(event->position().toPoint()))
            return;
        toggleDetails();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!framework::isActivationKey(*event)) {
            QWidget::keyPressEvent(event);
            return;
        }
        if (!event->isAutoRepeat()) toggleDetails();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        framework::paintFocusRing(painter, *this, 8);
    }

private:
    void toggleDetails() {
        QSet<QString>& open = _state->expandedDetailIds;
        if (!open.remove(_record.messageId)) open.insert(_record.messageId);
        applyDetails();
        invalidateUpTo(_details, parentWidget());
        _toggled();
    }

    void applyDetails() {
        _details->setVisible(_state->expandedDetailIds.contains(_record.messageId));
    }

    _ToolRecord _record;
    ChatMessage _message;
    std::optional<ToolCallRecord> _call;
    ChatItemViewState* _state;
    std::function<void()> _toggled;
    QLabel* _name = nullptr;
    framework::ElidedLabel* _args = nullptr;
    QLabel* _summary = nullptr;
    QLabel* _details = nullptr;
};

class ToolMessageTimelineCardContent {
public:
    ToolMessageTimelineCard* owner;
    ChatItemViewState ownState;
    ChatItemViewState* state = &ownState;
    QString firstId;
    bool bound = false;
    QWidget* header = nullptr;
    QLabel* statusIcon = nullptr;
    QLabel* toggleText = nullptr;
    QLabel* chevron = nullptr;
    QLabel* countChip = nullptr;
    QWidget* steps = nullptr;
    QVBoxLayout* stepsLayout = nullptr;
    std::vector<TimelineStepRow*> rows;

    // Only the sizes kept along the steps' path change: the rows and the header's size.
    void changed() {
        invalidateUpTo(steps, owner);
        owner->updateGeometry();
        Q_EMIT owner->contentHeightChanged();
    }

    void applyHeader() {
        int failed = 0;
        for (const TimelineStepRow* row : rows) failed += row->record().isSuccess ? 0 : 1;
        const QColor color = failed == 0 ? successGreen : chatScheme().error;
        const qreal dpr = owner->devicePixelRatioF();
        statusIcon->setPixmap(framework::kitIconPixmap(
            failed == 0 ? QStringLiteral("check_circle") : QStringLiteral("cancel"), color, 18,
            dpr));
        toggleText->setText(state->timelineExpanded ? QStringLiteral("收起执行步骤")
                                                    : QStringLiteral("展开执行步骤"));
        chevron->setPixmap(framework::kitIconPixmap(
            state->timelineExpanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
            chatScheme().onSurfaceVariant, 18, dpr));
        const QString count = QString::number(rows.size());
        countChip->setText(failed == 0 ? count + QStringLiteral(" 个步骤")
                                       : count + QStringLiteral(" 个步骤 · ") +
                                             QString::number(failed) + QStringLiteral(" 项需调整"));
        countChip->setStyleSheet(tintedChipStyle(color, 9));
        steps->setVisible(state->timelineExpanded);
    }
};

ToolMessageTimelineCard::ToolMessageTimelineCard(QWidget* parent)
    : QWidget(parent), _content(std::make_unique<ToolMessageTimelineCardContent>()) {
    ToolMessageTimelineCardContent& c = *_content;
    c.owner = this;
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    QFrame* frame = toolCardFrame(this, QStringLiteral("timelineCard"));
    auto* column = new QVBoxLayout(frame);
    // With the header's and rows' own margins, room for their focus rings: 12 by 8 round the lines.
    column->setContentsMargins(8, 5, 8, 5);
    column->setSpacing(4);
    // A click anywhere on the header row, or Enter or Space on it, flips the expansion.
    c.header = new TapTarget<QWidget>(
        [this] {
            ToolMessageTimelineCardContent& c = *_content;
            if (!c.bound) return;
            c.state->timelineExpanded = !c.state->timelineExpanded;
            c.applyHeader();
            c.changed();
        },
        frame);
    c.header->setObjectName(QStringLiteral("timelineHeader"));
    auto* row = new QHBoxLayout(c.header);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(6);
    c.statusIcon = new QLabel(c.header);
    row->addWidget(c.statusIcon);
    c.toggleText = plainTextLabel({}, c.header, false);
    c.toggleText->setObjectName(QStringLiteral("timelineToggle"));
    c.toggleText->setWordWrap(false);
    row->addWidget(c.toggleText);
    c.chevron = new QLabel(c.header);
    row->addWidget(c.chevron);
    row->addStretch(1);
    c.countChip = plainTextLabel({}, c.header, false);
    c.countChip->setObjectName(QStringLiteral("timelineCount"));
    c.countChip->setWordWrap(false);
    row->addWidget(c.countChip);
    column->addWidget(c.header);
    c.steps = new QWidget(frame);
    c.stepsLayout = new QVBoxLayout(c.steps);
    c.stepsLayout->setContentsMargins(0, 0, 0, 0);
    c.stepsLayout->setSpacing(2);
    column->addWidget(c.steps);
}

ToolMessageTimelineCard::~ToolMessageTimelineCard() = default;

void ToolMessageTimelineCard::bind(const QList<ChatMessage>& messages, const ToolCallIndex& calls,
                                   const ChatItemViewState& given) {
    ToolMessageTimelineCardContent& c = *_content;
    const QString firstId = messages.isEmpty() ? QString() : messages.first().id;
    if (!c.bound || c.firstId != firstId) c.ownState = given;
    c.firstId = firstId;
    c.bound = true;
    ChatItemViewState& state = c.ownState;
    std::vector<TimelineStepRow*> kept;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const ChatMessage& m = messages[i];
        const ToolCallRecord* call = m.toolCallId ? calls.find(m.id, *m.toolCallId) : nullptr;
        TimelineStepRow* row = size_t(i) < c.rows.size() ? c.rows[size_t(i)] : nullptr;
        // The same message and call: the row's record stands, unresolved again.
        const std::optional<ToolCallRecord> source = call ? std::optional(*call) : std::nullopt;
        if (row && row->message() == m && row->call() == source) {
            row->rebind(state);
            kept.push_back(row);
            continue;
        }
        _ToolRecord record = _resolveRecord(m, call);
        if (row && row->record() == record) {
            row->setSource(m, source);
            row->rebind(state);
            kept.push_back(row);
            continue;
        }
        auto* fresh = new TimelineStepRow(
            std::move(record), state, [this] { _content->changed(); }, c.steps);
        fresh->setSource(m, source);
        if (row) {
            delete c.stepsLayout->replaceWidget(row, fresh);  // the layout item is ours
            delete row;
        } else {
            c.stepsLayout->addWidget(fresh);
        }
        fresh->show();
        kept.push_back(fresh);
    }
    for (size_t i = kept.size(); i < c.rows.size(); ++i) delete c.rows[i];
    c.rows = std::move(kept);
    // Rows made after the card joined the window's Tab order would come at its end.
    framework::putInTabOrderAfter(c.header, QList<QWidget*>(c.rows.begin(), c.rows.end()));
    c.applyHeader();
    invalidateUpTo(c.steps, this);
    updateGeometry();
}

void ToolMessageTimelineCard::reset() {
    ToolMessageTimelineCardContent& c = *_content;
    for (TimelineStepRow* row : c.rows) delete row;
    c.rows.clear();
    c.bound = false;
    invalidateUpTo(c.steps, this);
    c.ownState = {};
    c.firstId.clear();
    updateGeometry();
}

const ChatItemViewState& ToolMessageTimelineCard::viewState() const { return _content->ownState; }

bool ToolMessageTimelineCard::isBound() const { return _content->bound; }

int ToolMessageTimelineCard::heightForWidth(int width) const {
    // Collapsed, nothing shown depends on the width: the layout answers -1 and its size hint holds.
    const int height = layout()->totalHeightForWidth(width);
    return height >= 0 ? height : layout()->totalSizeHint().height();
}

QSize ToolMessageTimelineCard::sizeHint() const {
    const int width = QWidget::width() > 0 ? QWidget::width() : 720;
    return {width, heightForWidth(width)};
}

}  // namespace velmora
