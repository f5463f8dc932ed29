// The upload slot and the inline voice recorder.
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/utils/scenario_value_coercion.h"
#include "velmora/widgets/ui_document_view/scenario_inline_audio_recorder.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_build_scope.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_builder_support.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_document_view.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

using framework::Json;
using Registry = ScenarioSduiComponentRegistry;

QString firstInputText(const Json& node, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (QString text = sdui::entryText(node, key); !text.isEmpty()) return text;
    }
    return {};
}

}  // namespace

QString Registry::_uploadAssetType(const Json& node) {
    const QString type =
        firstInputText(node, {"assetType", "mediaType", "accept", "kind", "variant"}).toLower();
    if (type.contains(u"image") || type.contains(u"img")) return QStringLiteral("image");
    if (type.contains(u"audio") || type.contains(u"sound")) return QStringLiteral("audio");
    return QStringLiteral("file");
}

bool Registry::_allowMultiple(const Json& node) {
    for (const char* key : {"multiple", "allowMultiple", "allow_multiple"}) {
        if (node.value(key, Json()) == Json(true)) return true;
    }
    return false;
}

QWidget* Registry::_buildUpload(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const framework::ColorScheme& scheme = tokens.scheme;
    const ScenarioUiRenderContext& render = context.renderContext();
    const ScenarioUiStyleSpec style = render.spec ? render.spec->style : ScenarioUiStyleSpec{};
    const Json current = ScenarioSduiBindings::_readComponentCurrentValue(
        render, node, ScenarioSduiBindings::_resolveComponentScope(node),
        ScenarioSduiBindings::_resolveComponentStateKey(node));

    auto* outer = new QWidget(parent);
    outer->setObjectName(QStringLiteral("scenarioUpload"));
    QVBoxLayout* column =
        sdui::framedCard(outer, {0, 8, 0, 0},
                         {.background = ScenarioUiStyleTokens::surfaceSubtle(scheme, style),
                          .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
                          .radius = ScenarioUiStyleTokens::radiusField(style),
                          .shadows = ScenarioUiStyleTokens::shadowLow(style)},
                         ScenarioUiStyleTokens::sectionPadding(style), 10);
    QWidget* card = column->parentWidget();
    QString description = firstInputText(node, {"description", "subtitle", "placeholder"});
    if (description.isEmpty()) description = QStringLiteral("选择本地文件并写回到当前运行时。");
    column->addWidget(
        _buildHeader(card, QStringLiteral("upload_file"), description, context.title()));
    if (!current.is_null())
        column->addWidget(_buildGenericPreviewValue(card, context, current, context.title()));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    const bool pictures = !_allowMultiple(node) && _uploadAssetType(node) == u"image";
    auto* button =
        new QPushButton(framework::kitIcon(QStringLiteral("upload_file"), scheme.onPrimary, 18),
                        pictures ? QStringLiteral("选择图片") : QStringLiteral("选择文件"), card);
    button->setObjectName(QStringLiteral("scenarioUploadButton"));
    button->setIconSize(QSize(18, 18));
    // Nothing stores a picked file yet, so the picker is shown inactive.
    button->setEnabled(false);
    row->addWidget(button);
    QString hint = sdui::entryText(node, "placeholder");
    if (hint.isEmpty()) hint = QStringLiteral("支持本地文件、图片或附件导入。");
    QLabel* hintLabel = sdui::secondaryNote(hint, card);
    hintLabel->setObjectName(QStringLiteral("scenarioUploadHint"));
    row->addWidget(hintLabel, 1);
    column->addLayout(row);
    return outer;
}

QWidget* Registry::_buildAsrRecorder(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    const auto bindingsEntry = node.find("bindings");
    const Json bindings =
        bindingsEntry != node.end() && bindingsEntry->is_object() ? *bindingsEntry : Json::object();

    const Json* rawTranscript = nullptr;
    if (const auto found = bindings.find("transcript");
        found != bindings.end() && !found->is_null())
        rawTranscript = &*found;
    for (const char* key : {"transcript", "value", "content", "text"}) {
        if (rawTranscript) break;
        if (const auto found = node.find(key); found != node.end() && !found->is_null())
            rawTranscript = &*found;
    }
    QString transcript;
    if (rawTranscript) {
        const Json resolved = ScenarioSduiBindings::_resolveComponentValue(context, *rawTranscript);
        if (!resolved.is_null()) transcript = framework::json::textForm(resolved).trimmed();
    }
    qint64 threshold = 0;
    for (const char* key : {"charThreshold", "threshold", "char_threshold"}) {
        const auto found = node.find(key);
        if (found == node.end()) continue;
        if (const std::optional<qint64> value = asInteger(&*found)) {
            threshold = *value;
            break;
        }
    }
    std::optional<ScenarioUiActionSpec> onThreshold;
    if (const auto action = bindings.find("onThreshold");
        action != bindings.end() && action->is_object()) {
        try {
            onThreshold = ScenarioUiActionSpec::fromJson(*action);
        } catch (const framework::JsonDecodeError&) {
            // A mistyped flag leaves the recorder without its action.
        }
    }
    QString description = firstInputText(node, {"description", "subtitle", "placeholder"});
    if (description.isEmpty())
        description = QStringLiteral("通过麦克风录入音频，达到阈值后触发工作流。");

    const auto waveformFlag = node.find("showWaveform");
    const bool showWaveform = waveformFlag == node.end() || *waveformFlag != Json(false);

    // The view keeps the recorder of a path across rebuilds, with its state.
    ScenarioSduiBuildScope* scope = ScenarioSduiBuildScope::current();
    ScenarioSduiDocumentView* view = scope ? scope->view() : nullptr;
    if (view) {
        if (auto* kept =
                qobject_cast<ScenarioInlineAudioRecorder*>(view->takeKeptWidget(context.path()))) {
            kept->setParent(parent);
            kept->setThreshold(threshold);
            kept->setTranscript(transcript);
            view->keepWidget(context.path(), kept);
            return kept;
        }
    }
    auto* recorder = new ScenarioInlineAudioRecorder(context.renderContext(),
                                                     {.title = context.title(),
                                                      .description = description,
                                                      .transcript = transcript,
                                                      .threshold = threshold,
                                                      .onThreshold = onThreshold,
                                                      .showWaveform = showWaveform},
                                                     parent);
    if (view) view->keepWidget(context.path(), recorder);
    return recorder;
}

void Registry::_registerInputBuilders() {
    registerBuilder(QStringLiteral("asrRecorder"), &_buildAsrRecorder);
    registerBuilder(QStringLiteral("upload"), &_buildUpload);
}

}  // namespace velmora
