// The picture components ("image-preview", "image-upload", "image") and the picture and file
// cards the content components reuse.
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/part_widgets/attachment_image_page.h"
#include "velmora/widgets/ui_document_view/scenario_asset_control_coordinator.h"
#include "velmora/widgets/ui_document_view/scenario_domain_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_builder_support.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_image_card.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

using framework::Json;
using Registry = ScenarioSduiComponentRegistry;

// The frame of the upload and field components: margin, padding, raised fill, border, shadow.
ScenarioSduiCard* raisedCard(QWidget* outer, const ScenarioSduiComponentContext& context) {
    const ScenarioUiRenderContext& render = context.renderContext();
    const ScenarioUiStyleSpec style = sdui::specStyle(render);
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    QVBoxLayout* column = sdui::framedCard(
        outer,
        ScenarioUiStyleTokens::productPreviewMargin(render, context.depth(), style).toMargins(),
        {.background = ScenarioUiStyleTokens::surfaceRaised(scheme, style),
         .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
         .radius = ScenarioUiStyleTokens::radiusSection(style),
         .shadows = ScenarioUiStyleTokens::shadowLow(style)},
        ScenarioUiStyleTokens::sectionPadding(style), 10);
    return static_cast<ScenarioSduiCard*>(column->parentWidget());
}

QPushButton* uploadButton(const QString& label, QWidget* parent) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    auto* button = new QPushButton(
        framework::kitIcon(QStringLiteral("upload"), scheme.onPrimary, 18), label, parent);
    button->setObjectName(QStringLiteral("scenarioImageButton"));
    button->setIconSize(QSize(18, 18));
    return button;
}

}  // namespace

bool Registry::_looksLikeImagePath(const QString& text) {
    const QString lower = text.toLower();
    for (const char* suffix :
         {".jpg", ".jpeg", ".png", ".webp", ".gif", ".bmp", ".heic", ".heif"}) {
        if (lower.endsWith(QLatin1String(suffix))) return true;
    }
    return false;
}

Json Registry::_resolveDataPath(const ScenarioSduiComponentContext& context, const QString& path) {
    return ScenarioSduiBindings::_resolveComponentDataPath(context.renderContext().dataOrNull(),
                                                           path);
}

Json Registry::_normalizeImageSource(const Json& value,
                                     const ScenarioSduiComponentContext& context) {
    if (value.is_null()) return Json();
    if (value.is_string()) {
        const QString text = value.get<QString>().trimmed();
        if (text.size() > 3 && text.startsWith(QLatin1String("${")) && text.endsWith(u'}'))
            return _resolveDataPath(context, text.mid(2, text.size() - 3).trimmed());
        return Json(text);
    }
    if (value.is_object()) {
        for (const char* key : {"remoteUrl", "url", "localPath", "path", "sourcePath", "value"}) {
            if (const QString text = sdui::entryText(value, key); !text.isEmpty())
                return Json(text);
        }
        return value;
    }
    if (value.is_array()) {
        if (value.empty()) return Json();
        return _normalizeImageSource(value.back(), context);
    }
    return value;
}

Json Registry::_resolveBoundValue(const ScenarioSduiComponentContext& context, const Json& node) {
    for (const char* key : {"bind", "valuePath", "source", "value"}) {
        const auto found = node.find(key);
        if (found == node.end() || found->is_null()) continue;
        const Json resolved = ScenarioSduiBindings::_resolveComponentValue(context, *found);
        return _normalizeImageSource(resolved.is_null() ? *found : resolved, context);
    }
    return Json();
}

Json Registry::_resolvePreviewSource(const Json& node,
                                     const ScenarioSduiComponentContext& context) {
    for (const char* key : {"source", "value"}) {
        const auto found = node.find(key);
        if (found != node.end() && !found->is_null()) return _normalizeImageSource(*found, context);
    }
    return Json();
}

QWidget* Registry::_buildImagePreviewWidget(QWidget* parent,
                                            const ScenarioSduiComponentContext& context,
                                            const Json& source, const QString& title) {
    const ScenarioUiStyleSpec style = sdui::specStyle(context.renderContext());
    const auto placeholder = [&](const QString& message) {
        return _buildImagePlaceholder(parent, title, message, style);
    };
    Json current = _normalizeImageSource(source, context);
    for (int resolutions = 0;; ++resolutions) {
        if (current.is_null()) return placeholder(QStringLiteral("暂无图片可预览"));
        if (current.is_object()) {
            QString text;
            for (const char* key : {"remoteUrl", "url", "localPath", "path", "sourcePath"}) {
                if (!(text = sdui::entryText(current, key)).isEmpty()) break;
            }
            if (text.isEmpty()) return placeholder(QStringLiteral("不支持的图片来源类型"));
            current = Json(text);
        }
        if (!current.is_string()) return placeholder(QStringLiteral("不支持的图片来源类型"));
        const QString text = current.get<QString>().trimmed();
        if (text.isEmpty()) return placeholder(QStringLiteral("图片路径为空"));
        if (ScenarioDomainComponentRegistry::_looksLikeNetworkImage(text))
            return _buildRemoteImageCard(parent, text, style);
        // Only files inside the context's picture folders are read.
        if (const QString local = context.renderContext().resolveLocalImagePath(text);
            !local.isEmpty()) {
            return _buildLocalImageCard(parent, local, style);
        }
        const Json found =
            resolutions < kMaxImageResolutions ? _resolveDataPath(context, text) : Json();
        if (found.is_null()) return placeholder(QStringLiteral("无法解析图片来源: ") + text);
        current = _normalizeImageSource(found, context);
    }
}

QWidget* Registry::_buildImagePlaceholder(QWidget* parent, const QString& title,
                                          const QString& message,
                                          const ScenarioUiStyleSpec& style) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const framework::ColorScheme& scheme = tokens.scheme;
    auto* card =
        new ScenarioSduiCard({.background = ScenarioUiStyleTokens::surfaceInset(scheme, style),
                              .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
                              .radius = ScenarioUiStyleTokens::radiusSection(style)},
                             parent);
    card->setObjectName(QStringLiteral("scenarioImagePlaceholder"));
    card->setMinimumHeight(qRound(0.72 * ScenarioUiStyleTokens::imagePreviewHeight(style)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(ScenarioUiStyleTokens::sectionPadding(style).toMargins());
    column->setSpacing(0);
    column->addStretch(1);
    auto* icon = new QLabel(card);
    icon->setPixmap(framework::kitIconPixmap(
        QStringLiteral("image_not_supported"),
        scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface, 28,
        card->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addSpacing(8);
    framework::TextStyle heading = tokens.textTheme.bodyMedium;
    heading.weight = 600;
    auto* titleLabel = new QLabel(title, card);
    titleLabel->setObjectName(QStringLiteral("scenarioImagePlaceholderTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setFont(heading.font(titleLabel->font()));
    column->addWidget(titleLabel);
    column->addSpacing(4);
    QLabel* messageLabel = sdui::secondaryNote(message, card);
    messageLabel->setObjectName(QStringLiteral("scenarioImagePlaceholderMessage"));
    messageLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(messageLabel);
    column->addStretch(1);
    return card;
}

QWidget* Registry::_buildRemoteImageCard(QWidget* parent, const QString& url,
                                         const ScenarioUiStyleSpec& style) {
    return new ScenarioSduiImageCard(url, true, style, parent);
}

QWidget* Registry::_buildLocalImageCard(QWidget* parent, const QString& path,
                                        const ScenarioUiStyleSpec& style) {
    return new ScenarioSduiImageCard(path, false, style, parent);
}

void Registry::_openImageViewer(QWidget* context, const QString& source, bool remote) {
    AttachmentImagePage::open(context, source, remote);
}

QWidget* Registry::_buildFilePreviewSummary(QWidget* parent, const QString& path) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const framework::ColorScheme& scheme = tokens.scheme;
    QColor fill = scheme.surface;
    fill.setAlphaF(0.62f);
    QColor border = scheme.outlineVariant.isValid() ? scheme.outlineVariant : scheme.onBackground;
    border.setAlphaF(0.16f);
    auto* box = new ScenarioSduiCard({.background = fill, .border = border, .radius = 12}, parent);
    box->setObjectName(QStringLiteral("scenarioFileSummary"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    auto* icon = new QLabel(box);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("upload_file"), scheme.primary, 20,
                                             box->devicePixelRatioF()));
    row->addWidget(icon);
    auto* name = new QLabel(QFileInfo(path).fileName(), box);
    name->setTextFormat(Qt::PlainText);
    name->setFont(tokens.textTheme.bodyMedium.font(name->font()));
    row->addWidget(name, 1);
    return box;
}

Json Registry::_actionPayloadFromComponent(const Json& node, const QString& stateKey) {
    Json payload = Json::object();
    for (const char* key : {"payload", "metadata"}) {
        const auto found = node.find(key);
        if (found == node.end() || !found->is_object()) continue;
        for (auto it = found->begin(); it != found->end(); ++it) payload[it.key()] = it.value();
    }
    payload["stateKey"] = stateKey;
    for (const char* key : {"scope", "multiple", "allowMultiple", "accept"}) {
        const auto found = node.find(key);
        if (found != node.end() && !found->is_null()) payload[key] = *found;
    }
    return payload;
}

QWidget* Registry::_buildImagePreview(QWidget* parent,
                                      const ScenarioSduiComponentContext& context) {
    const ScenarioUiRenderContext& render = context.renderContext();
    const ScenarioUiStyleSpec style = sdui::specStyle(render);
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    auto* outer = new QWidget(parent);
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(
        ScenarioUiStyleTokens::productPreviewMargin(render, context.depth(), style).toMargins());
    const bool debug = render.experienceMode() == ScenarioUiExperienceMode::debugPreview;
    auto* card = new ScenarioSduiCard(
        {.background = debug ? ScenarioUiStyleTokens::surfaceSubtle(scheme, style) : scheme.surface,
         .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
         .radius = ScenarioUiStyleTokens::radiusSection(style),
         .shadows = ScenarioUiStyleTokens::shadowLow(style)},
        outer);
    outerLayout->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(ScenarioUiStyleTokens::sectionPadding(style).toMargins());
    column->setSpacing(10);
    const QString title = context.title();
    column->addWidget(_buildHeader(
        card, QStringLiteral("image_search"),
        context.description().value_or(QStringLiteral("展示当前绑定的图片。")), title, style));
    Json source = _resolveBoundValue(context, context.node());
    if (source.is_null()) source = _resolvePreviewSource(context.node(), context);
    column->addWidget(_buildImagePreviewWidget(card, context, source, title));
    return outer;
}

QWidget* Registry::_buildImageUpload(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    QString stateKey = QStringLiteral("image");
    for (const char* key : {"bind", "valuePath", "stateKey", "key", "id"}) {
        if (const QString text = sdui::entryText(node, key); !text.isEmpty()) {
            stateKey = text;
            break;
        }
    }
    QString hint = QStringLiteral("支持本地图片、相册选择或运行态引用。");
    if (const auto found = node.find("placeholder"); found != node.end() && !found->is_null())
        hint = framework::json::textForm(*found);
    const ScenarioUiStyleSpec style = sdui::specStyle(context.renderContext());
    auto* outer = new QWidget(parent);
    ScenarioSduiCard* card = raisedCard(outer, context);
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    const QString title = context.title();
    column->addWidget(_buildHeader(
        card, QStringLiteral("image"),
        context.description().value_or(QStringLiteral("选择图片并保存到当前运行实例。")), title,
        style));
    if (const Json bound = _resolveBoundValue(context, node); !bound.is_null())
        column->addWidget(_buildImagePreviewWidget(card, context, bound, title));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    QPushButton* button = uploadButton(QStringLiteral("选择图片"), card);
    button->setEnabled(context.conditions().enabled);
    ScenarioUiActionSpec action;
    action.id = stateKey;
    action.label = title;
    action.event = QStringLiteral("asset.image.import");
    action.style = ScenarioUiActionStyle::secondary;
    action.payload = _actionPayloadFromComponent(node, stateKey);
    const ScenarioUiRenderContext render = context.renderContext();
    QObject::connect(button, &QPushButton::clicked, button, [button, action, render] {
        framework::bindTo(
            button, ScenarioAssetControlCoordinator::handleAction(render, action), [](bool) {},
            QStringLiteral("scenario image import"));
    });
    row->addWidget(button);
    row->addWidget(sdui::secondaryNote(hint, card), 1);
    column->addLayout(row);
    return outer;
}

QWidget* Registry::_buildImageField(QWidget* parent, const ScenarioSduiComponentContext& context) {
    const Json& node = context.node();
    const QString scope = ScenarioSduiBindings::_resolveComponentScope(node);
    const QString key = ScenarioSduiBindings::_resolveComponentStateKey(node);
    Json value =
        ScenarioSduiBindings::_readComponentCurrentValue(context.renderContext(), node, scope, key);
    if (value.is_null()) value = _resolveBoundValue(context, node);
    QString description;
    for (const char* entry : {"description", "subtitle", "placeholder"}) {
        if (!(description = sdui::entryText(node, entry)).isEmpty()) break;
    }
    if (description.isEmpty()) description = QStringLiteral("选择图片并保存到当前运行实例。");
    const ScenarioUiStyleSpec style = sdui::specStyle(context.renderContext());
    auto* outer = new QWidget(parent);
    ScenarioSduiCard* card = raisedCard(outer, context);
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    const QString title = context.title();
    column->addWidget(_buildHeader(card, QStringLiteral("image"), description, title, style));
    if (!value.is_null()) column->addWidget(_buildImagePreviewWidget(card, context, value, title));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    QPushButton* button = uploadButton(
        value.is_null() ? QStringLiteral("选择图片") : QStringLiteral("更换图片"), card);
    button->setEnabled(false);
    row->addWidget(button);
    row->addWidget(
        sdui::secondaryNote(QStringLiteral("当前为只读或未提供资源存储，显示已绑定图片。"), card),
        1);
    column->addLayout(row);
    return outer;
}

void Registry::_registerImageBuilders() {
    registerBuilder(QStringLiteral("image"), &_buildImageField);
    registerBuilder(QStringLiteral("image-upload"), &_buildImageUpload);
    registerBuilder(QStringLiteral("image-preview"), &_buildImagePreview);
}

}  // namespace velmora
