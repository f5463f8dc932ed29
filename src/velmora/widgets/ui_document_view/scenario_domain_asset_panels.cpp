#include <QLabel>
#include <QVBoxLayout>

#include "framework/theme/app_theme.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/scenario_domain_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_ui_panel_parts.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

using framework::Json;
using AssetRegistry = ScenarioDomainComponentRegistry;

// The record's description; the panel's own only when the record has none at all.
std::optional<QString> assetSubtitle(const ScenarioUiRenderContext& context,
                                     const QString& fallback) {
    if (context.spec && context.spec->description) return context.spec->description;
    return fallback.isEmpty() ? std::nullopt : std::optional<QString>(fallback);
}

QString entryTextOf(const Json& map, const char* key) {
    if (!map.is_object()) return {};
    const auto found = map.find(key);
    if (found == map.end() || !found->is_string()) return {};
    return found->get<QString>().trimmed();
}

// The first non-blank of the picture entries of a map.
QString pictureEntry(const Json& map) {
    for (const char* key : {"remoteUrl", "url", "localPath", "path", "sourcePath"}) {
        const QString text = entryTextOf(map, key);
        if (!text.isEmpty()) return text;
    }
    return {};
}

// The path of a whole "${…}" text without line breaks inside; none for any other text.
std::optional<QString> referencePath(const QString& text) {
    if (!text.startsWith(QStringLiteral("${")) || !text.endsWith(u'}') || text.size() < 4)
        return std::nullopt;
    const QString inner = text.mid(2, text.size() - 3);
    if (inner.contains(u'\n') || inner.contains(u'\r')) return std::nullopt;
    return inner.trimmed();
}

}  // namespace

QWidget* AssetRegistry::_buildAudioRecorderPanel(QWidget* parent,
                                                 const ScenarioUiRenderContext& context) {
    return _buildAssetImportPanel(
        parent, context, QStringLiteral("asset.audio.record"), QStringLiteral("audio"),
        assetSubtitle(context, QStringLiteral("通过麦克风录入音频并关联到当前运行实例。")),
        QStringLiteral("mic"), _panelTitle(context, QStringLiteral("录音采集")), false, true);
}

QWidget* AssetRegistry::_buildAudioUploadPanel(QWidget* parent,
                                               const ScenarioUiRenderContext& context) {
    return _buildAssetImportPanel(
        parent, context, QStringLiteral("asset.audio.import"), QStringLiteral("audio"),
        assetSubtitle(context, QStringLiteral("导入录音或其他音频资源。")), QStringLiteral("voice"),
        _panelTitle(context, QStringLiteral("音频导入")));
}

QWidget* AssetRegistry::_buildImageUploadPanel(QWidget* parent,
                                               const ScenarioUiRenderContext& context) {
    return _buildAssetImportPanel(
        parent, context, QStringLiteral("asset.image.import"), QStringLiteral("image"),
        assetSubtitle(context, QStringLiteral("导入图片或从设备选择现有图片。")),
        QStringLiteral("image"), _panelTitle(context, QStringLiteral("图片导入")), true);
}

QWidget* AssetRegistry::_buildFileUploadPanel(QWidget* parent,
                                              const ScenarioUiRenderContext& context) {
    return _buildAssetImportPanel(
        parent, context, QStringLiteral("asset.file.import"), QStringLiteral("file"),
        assetSubtitle(context, QStringLiteral("导入文档、附件或其他文件资源。")),
        QStringLiteral("upload_file"), _panelTitle(context, QStringLiteral("文件导入")));
}

QWidget* AssetRegistry::_buildAssetGalleryPanel(QWidget* parent,
                                                const ScenarioUiRenderContext& context) {
    return _buildAssetCollection(parent, context, assetSubtitle(context, QString()),
                                 QStringLiteral("image_search"),
                                 _panelTitle(context, QStringLiteral("图片库")), true);
}

QWidget* AssetRegistry::_buildAssetListPanel(QWidget* parent,
                                             const ScenarioUiRenderContext& context) {
    return _buildAssetCollection(parent, context, assetSubtitle(context, QString()),
                                 QStringLiteral("attach_file"),
                                 _panelTitle(context, QStringLiteral("资源列表")));
}

QWidget* AssetRegistry::_buildAssetImportPanel(QWidget* parent,
                                               const ScenarioUiRenderContext& context,
                                               const QString& event, const QString& assetType,
                                               const std::optional<QString>& subtitle,
                                               const QString& icon, const QString& title,
                                               bool gallery, bool recorder) {
    const QList<ScenarioUiActionSpec> actions =
        _actionsOrDefaults(context, _allowsMultiple(context), event, assetType, recorder);
    return _buildAssetCollection(parent, context, subtitle, icon, title, gallery, actions);
}

QWidget* AssetRegistry::_buildAssetCollection(QWidget* parent,
                                              const ScenarioUiRenderContext& context,
                                              const std::optional<QString>& subtitle,
                                              const QString& icon, const QString& title, bool,
                                              const QList<ScenarioUiActionSpec>& extraActions) {
    QWidget* card = nullptr;
    QVBoxLayout* column = _domainCard(parent, context, QStringLiteral("scenarioAssetPanel"), &card);
    column->addWidget(_header(card, icon, subtitle, title));
    if (!extraActions.isEmpty()) column->addWidget(_actionRow(card, context, extraActions));
    QLabel* empty = scenario_panel::selectableLabel(QStringLiteral("当前没有可展示的资源。"), card);
    scenario_panel::setTextLook(empty, framework::AppTheme::tokens().textTheme.bodySmall, 0,
                                framework::AppTheme::tokens().scheme.onSurfaceVariant);
    column->addWidget(empty);
    return card;
}

Json AssetRegistry::_resolveReferenceValue(const Json& reference, const Json& dataMap) {
    if (reference.is_string()) {
        const QString text = reference.get<QString>().trimmed();
        if (const std::optional<QString> path = referencePath(text))
            return _resolvePath(dataMap, *path);
        return Json(text);
    }
    if (reference.is_object()) {
        for (const char* key : {"valuePath", "bind"}) {
            const QString path = entryTextOf(reference, key);
            if (!path.isEmpty()) return _resolvePath(dataMap, path);
        }
    }
    return reference;
}

Json AssetRegistry::_resolveImageSourceValue(const Json& value) {
    if (value.is_object()) {
        const QString text = pictureEntry(value);
        return text.isEmpty() ? value : Json(text);
    }
    if (value.is_string()) {
        const QString text = value.get<QString>().trimmed();
        if (text.startsWith(QStringLiteral("${")) && text.endsWith(u'}') && text.size() >= 3)
            return Json(text.mid(2, text.size() - 3).trimmed());
        return Json(text);
    }
    return value;
}

Json AssetRegistry::_resolveImageSource(const ScenarioUiRenderContext& context) {
    const Json dataMap = _asMap(context.dataOrNull());
    const ScenarioUiSpec spec = context.spec ? *context.spec : ScenarioUiSpec{};
    Json reference;
    for (const Json* map : {&spec.metadata, &spec.layout}) {
        if (!map->is_object()) continue;
        for (const char* key : {"source", "value"}) {
            const auto found = map->find(key);
            if (found != map->end()) {
                reference = *found;
                break;
            }
        }
        if (!reference.is_null()) break;
    }
    Json value = _resolveReferenceValue(reference, dataMap);
    if (value.is_object()) {
        const QString text = pictureEntry(value);
        if (!text.isEmpty()) return Json(text);
    } else if (value.is_array() && !value.empty()) {
        value = value.back();
    }
    return _resolveImageSourceValue(value);
}

QWidget* AssetRegistry::_buildMissingPreview(QWidget* parent, const QString& message) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    auto* box = new ScenarioSduiCard(
        {.background = ScenarioUiStyleTokens::surfaceInset(tokens.scheme, ScenarioUiStyleSpec{}),
         .radius = 10},
        parent);
    box->setObjectName(QStringLiteral("scenarioMissingPreview"));
    box->setMinimumHeight(120);
    auto* column = new QVBoxLayout(box);
    QLabel* label = scenario_panel::selectableLabel(message, box);
    label->setObjectName(QStringLiteral("scenarioMissingPreviewText"));
    label->setAlignment(Qt::AlignCenter);
    scenario_panel::setTextLook(label, tokens.textTheme.bodySmall, 0,
                                tokens.scheme.onSurfaceVariant);
    column->addWidget(label, 1);
    return box;
}

QWidget* AssetRegistry::_buildImagePreviewPanel(QWidget* parent,
                                                const ScenarioUiRenderContext& context) {
    QWidget* card = nullptr;
    QVBoxLayout* column =
        _domainCard(parent, context, QStringLiteral("scenarioImagePreviewPanel"), &card);
    column->addWidget(
        _header(card, QStringLiteral("image"),
                assetSubtitle(context, QStringLiteral("展示当前运行态中选定图片的预览。")),
                _panelTitle(context, QStringLiteral("图片预览"))));
    const ScenarioUiStyleSpec style = context.spec ? context.spec->style : ScenarioUiStyleSpec{};
    const Json source = _resolveImageSource(context);
    const QString text = source.is_string() ? source.get<QString>().trimmed() : QString();
    if (text.isEmpty()) {
        column->addWidget(_buildMissingPreview(card, QStringLiteral("当前没有可预览的图片。")));
    } else if (_looksLikeNetworkImage(text)) {
        column->addWidget(ScenarioSduiComponentRegistry::_buildRemoteImageCard(card, text, style));
    } else if (const QString local = context.resolveLocalImagePath(text); !local.isEmpty()) {
        // Only pictures inside the account's or a workspace's folders are read.
        column->addWidget(ScenarioSduiComponentRegistry::_buildLocalImageCard(card, local, style));
    } else {
        column->addWidget(_buildMissingPreview(card, QStringLiteral("未找到图片文件: ") + text));
    }
    return card;
}

}  // namespace velmora
