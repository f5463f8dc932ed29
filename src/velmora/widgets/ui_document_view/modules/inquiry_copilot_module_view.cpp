#include "velmora/widgets/ui_document_view/modules/inquiry_copilot_module_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "framework/core/json/json_value_rules.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_ui_panel_parts.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

using framework::Json;
using Tokens = ScenarioUiStyleTokens;

const framework::ColorScheme& copilotScheme() { return framework::AppTheme::tokens().scheme; }

// The form-state keys the view seeds and "清空" empties, in table order.
const char* const kInquiryFormKeys[] = {"inquiryTranscript",        "inquirySummary",
                                        "inquiryChiefComplaint",    "inquiryPresentIllness",
                                        "inquiryDiagnosisTendency", "inquiryRiskLevel",
                                        "inquiryRecommendedScales", "inquiryTreatmentSuggestion"};
// The keys the view falls back to for the transcript, the summary and the risk.
const char* const kFallbackFormKeys[] = {"transcript", "asrTranscript", "reportOverview", "summary",
                                         "riskLevel"};
const int kThresholdChoices[] = {50, 100, 200, 500};

QStringList defaultHintCards() {
    return {QStringLiteral("先确认主诉、病程和既往史。"),
            QStringLiteral("关注风险信号、药物变化和现实检验。"),
            QStringLiteral("问诊结束后点击“开始分析”生成摘要。")};
}

const Json* entryOf(const Json& map, const char* key) {
    if (!map.is_object()) return nullptr;
    const auto found = map.find(key);
    return found == map.end() || found->is_null() ? nullptr : &*found;
}

QString textFormOf(const Json* value) {
    if (!value) return {};
    return value->is_string() ? value->get<QString>() : framework::json::textForm(*value);
}

// The first of the keys whose text, trimmed, is not empty: that text as stored.
QString storedString(const Json& map, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QString text = textFormOf(entryOf(map, key));
        if (!text.trimmed().isEmpty()) return text;
    }
    return {};
}

bool isExactlyTrue(const Json& map, const char* key) {
    const Json* value = entryOf(map, key);
    return value && value->is_boolean() && value->get<bool>();
}

QColor lightTint(const QColor& color) {
    QColor tint = color;
    tint.setAlphaF(0.12f);
    return tint;
}

QLabel* mutedNote(const QString& text, QWidget* parent) {
    QLabel* label = scenario_panel::selectableLabel(text, parent);
    scenario_panel::setTextLook(label, framework::AppTheme::tokens().textTheme.bodySmall, 0,
                                copilotScheme().onSurfaceVariant);
    return label;
}

// The icon in the primary colour beside the extra-bold title and its muted subtitle.
QWidget* sectionHeader(const QString& icon, const QString& title, const QString& subtitle,
                       QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(scenario_panel::iconLabel(icon, copilotScheme().primary, 20, header), 0,
                   Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, header);
    scenario_panel::setTextLook(titleLabel, framework::AppTheme::tokens().textTheme.titleSmall, 800,
                                copilotScheme().onSurface);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) texts->addWidget(mutedNote(subtitle, header));
    row->addLayout(texts, 1);
    return header;
}

ScenarioSduiCard* roundedCard(QWidget* parent, qreal radius) {
    return new ScenarioSduiCard(
        {.background = copilotScheme().surface,
         .border = Tokens::pageDivider(copilotScheme(), ScenarioUiStyleSpec{}),
         .radius = radius},
        parent);
}

// A titled card around a child; tighter when compact.
QWidget* subCard(const QString& title, const QString& icon, QWidget* child, bool compact,
                 QWidget* parent) {
    ScenarioSduiCard* card = roundedCard(parent, compact ? 12 : 16);
    auto* column = new QVBoxLayout(card);
    const int inset = compact ? 10 : 14;
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(compact ? 8 : 10);
    column->addWidget(sectionHeader(icon, title, QString(), card));
    child->setParent(card);
    column->addWidget(child);
    return card;
}

QLabel* keyValue(const QString& label, QVBoxLayout* column, QWidget* parent) {
    column->addWidget(mutedNote(label, parent));
    QLabel* value = scenario_panel::selectableLabel(QString(), parent);
    QFont font = value->font();
    font.setWeight(QFont::DemiBold);
    value->setFont(font);
    column->addWidget(value);
    return value;
}

void setPillLook(QLabel* pill, const QColor& color) {
    pill->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; padding: 4px 10px;"
                                       " border-radius: 12px; font-weight: 700; }")
                            .arg(lightTint(color).name(QColor::HexArgb), color.name()));
}

QPlainTextEdit* multiLineInput(const QString& hint, QWidget* parent) {
    auto* input = new QPlainTextEdit(parent);
    input->setPlaceholderText(hint);
    return input;
}

void setLineRange(QPlainTextEdit* input, int minLines, int maxLines) {
    const int line = input->fontMetrics().lineSpacing();
    input->setMinimumHeight(minLines * line + 16);
    input->setMaximumHeight(maxLines * line + 16);
}

// Keeps the input in line with the stored text; the cursor goes to the end of a replaced text.
void alignInput(QPlainTextEdit* input, const QString& stored) {
    if (input->toPlainText() == stored) return;
    const QSignalBlocker blocker(input);
    input->setPlainText(stored);
    input->moveCursor(QTextCursor::End);
}

// A grown text costs only its new piece: a transcript of many thousand characters is laid out
// again only where it changed. In an edit block the cursor does not place itself on its line
// after each step, which in one long paragraph shapes the paragraph's text each time.
void showDraft(QPlainTextEdit* draft, const QString& text) {
    const QString shown = draft->toPlainText();
    if (shown == text) return;
    if (!shown.isEmpty() && text.startsWith(shown)) {
        QTextCursor end(draft->document());
        end.beginEditBlock();
        end.movePosition(QTextCursor::End);
        end.insertText(text.sliced(shown.size()));
        end.endEditBlock();
        return;
    }
    draft->setPlainText(text);
}

QPushButton* outlinedButton(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The hero's diagonal gradient card.
class HeroCard : public ScenarioSduiCard {
public:
    HeroCard(Look look, QColor from, QColor to, QWidget* parent)
        : ScenarioSduiCard(std::move(look), parent), _from(from), _to(to) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        ScenarioSduiCard::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(contentsRect()).adjusted(1, 1, -1, -1);
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, _from);
        gradient.setColorAt(1, _to);
        QPainterPath path;
        path.addRoundedRect(box, look().radius, look().radius);
        painter.fillPath(path, gradient);
    }

private:
    QColor _from;
    QColor _to;
};

}  // namespace

InquiryCopilotModuleView::Values InquiryCopilotModuleView::_readValues(const Json& formState,
                                                                       const Json& uiState) {
    Values v;
    if (const Json* threshold = entryOf(uiState, "asrThreshold")) {
        if (const std::optional<qint64> whole = framework::json::wholeNumber(*threshold))
            v.threshold = *whole;
    }
    v.recording = isExactlyTrue(uiState, "recording");
    v.paused = isExactlyTrue(uiState, "paused");
    v.risk = storedString(formState, {"inquiryRiskLevel", "riskLevel"}).trimmed();
    if (v.risk.isEmpty()) v.risk = storedString(uiState, {"riskLevel"}).trimmed();
    if (v.risk.isEmpty()) v.risk = QStringLiteral("pending");
    v.storedSummary = storedString(formState, {"inquirySummary", "reportOverview", "summary"});
    v.summary = v.storedSummary.trimmed();
    v.chiefComplaint = storedString(formState, {"inquiryChiefComplaint"}).trimmed();
    v.diagnosisTendency = storedString(formState, {"inquiryDiagnosisTendency"}).trimmed();
    v.storedTranscript =
        storedString(formState, {"inquiryTranscript", "transcript", "asrTranscript"});
    v.transcript = v.storedTranscript.trimmed();
    if (const Json* hints = entryOf(uiState, "hintCards")) {
        if (hints->is_array()) {
            for (const Json& hint : *hints) v.hints << textFormOf(&hint);
        } else if (hints->is_string() && !hints->get<QString>().trimmed().isEmpty()) {
            v.hints << hints->get<QString>().trimmed();
        }
    }
    return v;
}

QColor InquiryCopilotModuleView::_riskColor(const QString& risk,
                                            const framework::ColorScheme& scheme) {
    const QString text = risk.trimmed().toLower();
    if (text.contains(u"high") || text.contains(u'高')) return scheme.error;
    const framework::KitColors& kit = framework::AppTheme::tokens().kit;
    if (text.contains(u"medium") || text.contains(u'中')) return kit.orange;
    if (text.contains(u"low") || text.contains(u'低')) return kit.green;
    return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
}

InquiryCopilotModuleView::InquiryCopilotModuleView(ScenarioUiRenderContext context,
                                                   ScenarioModuleDefinition definition,
                                                   QWidget* parent)
    : QWidget(parent), _context(std::move(context)), _definition(std::move(definition)) {
    setObjectName(QStringLiteral("inquiryCopilotModuleView"));
    ScenarioRuntimeController* controller = _context.runtimeController.data();
    _bootstrapState();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    QPalette pagePalette = page->palette();
    pagePalette.setColor(QPalette::Window,
                         Tokens::pageBackground(copilotScheme(), ScenarioUiStyleSpec{}));
    page->setPalette(pagePalette);
    page->setAutoFillBackground(true);
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    _content = new QWidget(page);
    _content->setMaximumWidth(1240);
    // Full width up to 1240, centred beyond it.
    centre->addStretch(1);
    centre->addWidget(_content, 1000, Qt::AlignTop);
    centre->addStretch(1);
    _contentColumn = new QVBoxLayout(_content);
    _contentColumn->addWidget(buildHero(_content));
    _contentColumn->addWidget(buildStatusRow(_content));
    _cards = new QBoxLayout(QBoxLayout::LeftToRight);
    _cards->setSpacing(14);
    _cards->addWidget(buildTranscriptCard(_content), 5);
    _cards->addWidget(buildSummaryRail(_content), 4);
    _contentColumn->addLayout(_cards);
    _contentColumn->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);
    outer->addWidget(buildBottomBar(this));

    // With the view's text inputs the stored texts, as they were before the first refresh.
    const Json form = controller->snapshotFormState();
    const Json ui = controller->snapshotUiState();
    const auto textFor = [&](std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            QString text = textFormOf(entryOf(form, key));
            if (text.trimmed().isEmpty()) text = textFormOf(entryOf(ui, key));
            if (!text.trimmed().isEmpty()) return text;
        }
        return QString();
    };
    {
        const QSignalBlocker transcriptBlocker(_transcriptInput);
        const QSignalBlocker summaryBlocker(_summaryInput);
        _transcriptInput->setPlainText(
            textFor({"inquiryTranscript", "transcript", "asrTranscript"}));
        _summaryInput->setPlainText(textFor({"inquirySummary", "reportOverview", "summary"}));
    }

    for (auto signal :
         {&ScenarioRuntimeController::formValueChanged, &ScenarioRuntimeController::uiValueChanged})
        connect(controller, signal, this, [this] { scheduleRefresh(); });
    for (auto signal :
         {&ScenarioRuntimeController::formStateReset, &ScenarioRuntimeController::uiStateReset})
        connect(controller, signal, this, [this] { scheduleRefresh(); });
    applyWidth(width());
    refresh();
}

void InquiryCopilotModuleView::_bootstrapState() {
    ScenarioRuntimeController* controller = _context.runtimeController.data();
    const Json ui = controller->snapshotUiState();
    const Json form = controller->snapshotFormState();
    Json hints = Json::array();
    for (const QString& hint : defaultHintCards()) hints.push_back(hint);
    const std::pair<const char*, Json> uiSeeds[] = {
        {"asrThreshold", 100},      {"recording", false},     {"paused", false},
        {"analysisMode", "manual"}, {"riskLevel", "pending"}, {"hintCards", hints}};
    for (const auto& [key, value] : uiSeeds)
        if (!ui.contains(key)) controller->setUiValue(QString::fromLatin1(key), value);
    for (const char* key : kInquiryFormKeys)
        if (!form.contains(key)) controller->setFormValue(QString::fromLatin1(key), Json(""));
}

void InquiryCopilotModuleView::_toggleRecording() {
    ScenarioRuntimeController* controller = _context.runtimeController.data();
    if (!controller) return;
    const bool recording = isExactlyTrue(controller->snapshotUiState(), "recording");
    controller->setUiValue(QStringLiteral("recording"), Json(!recording));
    controller->setUiValue(QStringLiteral("paused"), Json(false));
}

void InquiryCopilotModuleView::_togglePause() {
    ScenarioRuntimeController* controller = _context.runtimeController.data();
    if (!controller) return;
    const bool paused = isExactlyTrue(controller->snapshotUiState(), "paused");
    controller->setUiValue(QStringLiteral("paused"), Json(!paused));
}

void InquiryCopilotModuleView::_resetTranscript() {
    ScenarioRuntimeController* controller = _context.runtimeController.data();
    if (!controller) return;
    for (const char* key : kInquiryFormKeys)
        controller->setFormValue(QString::fromLatin1(key), Json(""));
    // A fallback key still holding text would show at once again.
    const Json form = controller->snapshotFormState();
    for (const char* key : kFallbackFormKeys) {
        const Json* value = entryOf(form, key);
        if (value && value->is_string() && !value->get<QString>().isEmpty())
            controller->setFormValue(QString::fromLatin1(key), Json(""));
    }
    controller->setUiValue(QStringLiteral("riskLevel"), Json("pending"));
    const QSignalBlocker transcriptBlocker(_transcriptInput);
    const QSignalBlocker summaryBlocker(_summaryInput);
    _transcriptInput->clear();
    _summaryInput->clear();
}

// What the analysis starts is not part of this runtime: the step completes at once.
void InquiryCopilotModuleView::_runWorkflow() {}

void InquiryCopilotModuleView::scheduleRefresh() {
    if (_refreshPending) return;
    _refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        _refreshPending = false;
        refresh();
    });
}

void InquiryCopilotModuleView::refresh() {
    ScenarioRuntimeController* controller = _context.runtimeController.data();
    if (!controller) return;
    const framework::ColorScheme& scheme = copilotScheme();
    const Values v = _readValues(controller->snapshotFormState(), controller->snapshotUiState());

    _recordingChip->setText(v.recording ? QStringLiteral("录音中") : QStringLiteral("待采集"));
    setPillLook(_recordingChip,
                v.recording ? scheme.primary
                            : (scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary));
    _thresholdChip->setText(v.paused ? QStringLiteral("已暂停")
                                     : QStringLiteral("阈值 %1 字").arg(v.threshold));
    _recordingValue->setText((v.recording ? QStringLiteral("进行中") : QStringLiteral("待机")) +
                             (v.paused ? QStringLiteral(" · 暂停") : QString()));
    _recordingIcon->setPixmap(framework::kitIconPixmap(
        v.recording ? QStringLiteral("radio_button_checked") : QStringLiteral("mic"),
        scheme.onPrimaryContainer, 18, devicePixelRatioF()));
    _riskValue->setText(v.risk);
    _thresholdNote->setText(
        QStringLiteral("达到 %1 字后可自动触发分析；也可手动点击下方按钮。").arg(v.threshold));
    showDraft(_draft,
              v.transcript.isEmpty() ? QStringLiteral("尚未采集到转写内容。") : v.transcript);
    _riskPill->setText(QStringLiteral("<b>风险 · </b><span style=\"font-weight:800\">%1</span>")
                           .arg(v.risk.toHtmlEscaped()));
    setPillLook(_riskPill, _riskColor(v.risk, scheme));
    _chiefComplaint->setText(v.chiefComplaint.isEmpty() ? QStringLiteral("等待分析")
                                                        : v.chiefComplaint);
    _diagnosisTendency->setText(v.diagnosisTendency.isEmpty() ? QStringLiteral("等待分析")
                                                              : v.diagnosisTendency);
    setHints(v.hints.isEmpty() ? QStringList{QStringLiteral("补充患者主诉与现病史。"),
                                             QStringLiteral("记录风险评估和药物变化。"),
                                             QStringLiteral("点击“开始分析”生成结构化摘要。")}
                               : v.hints);
    alignInput(_transcriptInput, v.storedTranscript);
    alignInput(_summaryInput, v.storedSummary);

    const QSignalBlocker blocker(_threshold);
    _threshold->setCurrentIndex(_threshold->findData(QVariant::fromValue(v.threshold)));
    _record->setText(v.recording ? QStringLiteral("停止录音") : QStringLiteral("开始录音"));
    _record->setIcon(framework::kitIcon(
        v.recording ? QStringLiteral("stop") : QStringLiteral("mic"), scheme.primary, 18));
    _pause->setText(v.paused ? QStringLiteral("继续") : QStringLiteral("暂停"));
    _pause->setIcon(framework::kitIcon(v.paused ? QStringLiteral("play") : QStringLiteral("pause"),
                                       scheme.primary, 18));
}

void InquiryCopilotModuleView::setHints(const QStringList& hints) {
    if (hints == _shownHints) return;
    _shownHints = hints;
    while (QLayoutItem* item = _hints->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* owner = _hints->parentWidget();
    for (const QString& hint : hints) {
        auto* line = new QWidget(owner);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(scenario_panel::iconLabel(QStringLiteral("chevron_right"),
                                                 copilotScheme().primary, 14, line),
                       0, Qt::AlignTop);
        row->addWidget(scenario_panel::selectableLabel(hint, line), 1);
        _hints->addWidget(line);
    }
}

void InquiryCopilotModuleView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth(width());
}

void InquiryCopilotModuleView::applyWidth(int width) {
    _narrow = _isNarrow(width);
    _sideBySide = _isSideBySide(width);
    if (_narrow)
        _contentColumn->setContentsMargins(12, 8, 12, 96);
    else
        _contentColumn->setContentsMargins(16, 12, 16, 120);
    _contentColumn->setSpacing(_narrow ? 10 : 14);
    _cards->setDirection(_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    _bar->setDirection(_narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    _threshold->setFixedWidth(_narrow ? QWIDGETSIZE_MAX : 176);
    if (_narrow) _threshold->setMinimumWidth(0);
    const int transcriptLines = _narrow ? 10 : 14;
    setLineRange(_transcriptInput, transcriptLines, transcriptLines + 4);
    setLineRange(_summaryInput, _narrow ? 8 : 10, _narrow ? 12 : 14);
}

QWidget* InquiryCopilotModuleView::buildHero(QWidget* parent) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const framework::ColorScheme& scheme = tokens.scheme;
    const ScenarioUiStyleSpec style;
    auto* hero = new HeroCard({.border = Tokens::borderStrong(scheme, style),
                               .radius = 20,
                               .shadows = Tokens::shadowHigh(scheme, style)},
                              Tokens::surfaceHero(scheme, style),
                              Tokens::surfaceRaised(scheme, style), parent);
    hero->setObjectName(QStringLiteral("inquiryCopilotHero"));
    auto* column = new QVBoxLayout(hero);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(8);
    auto* iconBox =
        new ScenarioSduiCard({.background = scheme.primaryContainer, .radius = 12}, hero);
    auto* iconRow = new QHBoxLayout(iconBox);
    iconRow->setContentsMargins(8, 8, 8, 8);
    iconRow->addWidget(scenario_panel::iconLabel(QStringLiteral("medical_services"),
                                                 scheme.onPrimaryContainer, 22, iconBox));
    column->addWidget(iconBox, 0, Qt::AlignLeft);
    auto* title = new QLabel(_definition.name, hero);
    scenario_panel::setTextLook(title, tokens.textTheme.headlineMedium, 800, scheme.onSurface);
    column->addWidget(title);
    column->addWidget(mutedNote(_definition.description, hero));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    _recordingChip = new QLabel(hero);
    _recordingChip->setObjectName(QStringLiteral("copilotRecordingChip"));
    _thresholdChip = new QLabel(hero);
    _thresholdChip->setObjectName(QStringLiteral("copilotThresholdChip"));
    setPillLook(_thresholdChip, scheme.primary);
    _pageChip = new QLabel(_context.experienceMode() == ScenarioUiExperienceMode::debugPreview
                               ? QStringLiteral("调试页")
                               : QStringLiteral("产品页"),
                           hero);
    _pageChip->setObjectName(QStringLiteral("copilotPageChip"));
    setPillLook(_pageChip, scheme.secondary);
    for (QLabel* chip : {_recordingChip, _thresholdChip, _pageChip}) chips->addWidget(chip);
    chips->addStretch(1);
    column->addLayout(chips);
    return hero;
}

QWidget* InquiryCopilotModuleView::buildStatusRow(QWidget* parent) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    const auto metric = [&](const QString& label, const QString& icon, QLabel** value,
                            QLabel** iconOut) {
        ScenarioSduiCard* card = roundedCard(row, 16);
        auto* cardRow = new QHBoxLayout(card);
        cardRow->setContentsMargins(14, 12, 14, 12);
        cardRow->setSpacing(10);
        auto* iconBox = new ScenarioSduiCard(
            {.background = tokens.scheme.primaryContainer, .radius = 10}, card);
        auto* iconLayout = new QHBoxLayout(iconBox);
        iconLayout->setContentsMargins(7, 7, 7, 7);
        QLabel* iconLabel =
            scenario_panel::iconLabel(icon, tokens.scheme.onPrimaryContainer, 18, iconBox);
        iconLayout->addWidget(iconLabel);
        if (iconOut) *iconOut = iconLabel;
        cardRow->addWidget(iconBox, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->addWidget(mutedNote(label, card));
        *value = new QLabel(card);
        scenario_panel::setTextLook(*value, tokens.textTheme.titleMedium, 800,
                                    tokens.scheme.onSurface);
        texts->addWidget(*value);
        cardRow->addLayout(texts, 1);
        layout->addWidget(card, 1);
    };
    metric(QStringLiteral("录音状态"), QStringLiteral("mic"), &_recordingValue, &_recordingIcon);
    metric(QStringLiteral("风险等级"), QStringLiteral("verified_user"), &_riskValue, nullptr);
    _recordingValue->setObjectName(QStringLiteral("copilotRecordingMetric"));
    _riskValue->setObjectName(QStringLiteral("copilotRiskMetric"));
    return row;
}

QWidget* InquiryCopilotModuleView::buildTranscriptCard(QWidget* parent) {
    ScenarioSduiCard* card = roundedCard(parent, 18);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    column->addWidget(sectionHeader(QStringLiteral("record_voice_over"),
                                    QStringLiteral("转写与主诉"),
                                    QStringLiteral("实时转写、主诉输入和结构化问诊草稿。"), card));
    auto* label = new QLabel(QStringLiteral("转写内容"), card);
    column->addWidget(label);
    _transcriptInput = multiLineInput(QStringLiteral("在这里输入或粘贴实时转写内容。"), card);
    _transcriptInput->setObjectName(QStringLiteral("copilotTranscriptInput"));
    label->setBuddy(_transcriptInput);
    column->addWidget(_transcriptInput);
    connect(_transcriptInput, &QPlainTextEdit::textChanged, this, [this] {
        if (ScenarioRuntimeController* controller = _context.runtimeController.data())
            controller->setFormValue(QStringLiteral("inquiryTranscript"),
                                     Json(_transcriptInput->toPlainText()));
    });
    _thresholdNote = mutedNote(QString(), card);
    column->addWidget(_thresholdNote);
    _draft = new QPlainTextEdit(card);
    _draft->setObjectName(QStringLiteral("copilotDraft"));
    _draft->setReadOnly(true);
    _draft->setFrameShape(QFrame::NoFrame);
    _draft->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    _draft->setMinimumHeight(_draft->fontMetrics().lineSpacing() * 3 + 12);
    _draft->setMaximumHeight(_draft->fontMetrics().lineSpacing() * 8 + 12);
    _draft->viewport()->setAutoFillBackground(false);
    column->addWidget(
        subCard(QStringLiteral("实时草稿"), QStringLiteral("description"), _draft, false, card));
    return card;
}

QWidget* InquiryCopilotModuleView::buildSummaryRail(QWidget* parent) {
    auto* rail = new QWidget(parent);
    auto* column = new QVBoxLayout(rail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* risk = new QWidget;
    auto* riskColumn = new QVBoxLayout(risk);
    riskColumn->setContentsMargins(0, 0, 0, 0);
    riskColumn->setSpacing(6);
    _riskPill = new QLabel(risk);
    _riskPill->setObjectName(QStringLiteral("copilotRiskPill"));
    riskColumn->addWidget(_riskPill, 0, Qt::AlignLeft);
    _chiefComplaint = keyValue(QStringLiteral("主诉"), riskColumn, risk);
    _chiefComplaint->setObjectName(QStringLiteral("copilotChiefComplaint"));
    _diagnosisTendency = keyValue(QStringLiteral("诊断倾向"), riskColumn, risk);
    _diagnosisTendency->setObjectName(QStringLiteral("copilotDiagnosisTendency"));
    riskColumn->addWidget(
        mutedNote(QStringLiteral("分析结果会回写到运行状态，形成可复用的模块输出。"), risk));
    column->addWidget(subCard(QStringLiteral("风险与摘要"), QStringLiteral("dashboard_outlined"),
                              risk, _narrow, rail));

    auto* hints = new QWidget;
    hints->setObjectName(QStringLiteral("copilotHints"));
    _hints = new QVBoxLayout(hints);
    _hints->setContentsMargins(0, 0, 0, 0);
    _hints->setSpacing(6);
    column->addWidget(subCard(QStringLiteral("AI 辅助提示"), QStringLiteral("lightbulb_outline"),
                              hints, _narrow, rail));

    _summaryInput = multiLineInput(QStringLiteral("结构化摘要会显示在这里。"), nullptr);
    _summaryInput->setObjectName(QStringLiteral("copilotSummaryInput"));
    connect(_summaryInput, &QPlainTextEdit::textChanged, this, [this] {
        if (ScenarioRuntimeController* controller = _context.runtimeController.data())
            controller->setFormValue(QStringLiteral("inquirySummary"),
                                     Json(_summaryInput->toPlainText()));
    });
    column->addWidget(subCard(QStringLiteral("问诊摘要"), QStringLiteral("format_list_bulleted"),
                              _summaryInput, _narrow, rail));
    column->addStretch(1);
    return rail;
}

QWidget* InquiryCopilotModuleView::buildBottomBar(QWidget* parent) {
    const ScenarioUiStyleSpec style;
    const framework::ColorScheme& scheme = copilotScheme();
    auto* bar = new ScenarioSduiCard({.background = Tokens::surfaceChrome(scheme, style),
                                      .border = Tokens::pageDivider(scheme, style)},
                                     parent);
    bar->setObjectName(QStringLiteral("inquiryCopilotBottomBar"));
    _bar = new QBoxLayout(QBoxLayout::LeftToRight, bar);
    _bar->setContentsMargins(16, 10, 16, 10);
    _bar->setSpacing(10);

    auto* thresholdRow = new QHBoxLayout;
    thresholdRow->setSpacing(6);
    auto* thresholdLabel = new QLabel(QStringLiteral("阈值"), bar);
    thresholdRow->addWidget(thresholdLabel);
    _threshold = new QComboBox(bar);
    thresholdLabel->setBuddy(_threshold);
    for (int choice : kThresholdChoices)
        _threshold->addItem(QStringLiteral("%1 字").arg(choice),
                            QVariant::fromValue(qint64(choice)));
    thresholdRow->addWidget(_threshold, 1);
    _bar->addLayout(thresholdRow);
    connect(_threshold, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        if (ScenarioRuntimeController* controller = _context.runtimeController.data())
            controller->setUiValue(QStringLiteral("asrThreshold"),
                                   Json(_threshold->itemData(index).toLongLong()));
    });

    _barButtons = new QHBoxLayout;
    _barButtons->setSpacing(8);
    _record = outlinedButton(bar);
    _pause = outlinedButton(bar);
    _clear = scenario_panel::textButton(QStringLiteral("refresh"), QStringLiteral("清空"),
                                        scheme.primary, bar);
    for (QPushButton* button : {_record, _pause, _clear}) _barButtons->addWidget(button);
    _barButtons->addStretch(1);
    _bar->addLayout(_barButtons, 1);
    _analyse = new QPushButton(framework::kitIcon(QStringLiteral("play"), scheme.onPrimary, 18),
                               QStringLiteral("开始分析"), bar);
    _analyse->setCursor(Qt::PointingHandCursor);
    _analyse->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 10px;"
                       " padding: 8px 18px; font-weight: 700; }")
            .arg(scheme.primary.name(), scheme.onPrimary.name()));
    _bar->addWidget(_analyse);
    connect(_record, &QPushButton::clicked, this, [this] { _toggleRecording(); });
    connect(_pause, &QPushButton::clicked, this, [this] { _togglePause(); });
    connect(_clear, &QPushButton::clicked, this, [this] { _resetTranscript(); });
    connect(_analyse, &QPushButton::clicked, this, [this] { _runWorkflow(); });
    return bar;
}

}  // namespace velmora
