#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <QString>
#include <Qt>
#include <functional>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/theme/text_style.h"
#include "velmora/core/scenario/models/scenario_ui.h"

class QWidget;
namespace framework {
struct ColorScheme;
}

namespace velmora {

class ScenarioSduiComponentContext;
struct ScenarioUiRenderContext;

// The process-wide table from component type names to builders, and the shared pieces every
// builder uses. A builder takes the widget the view is built into (the view-building context)
// and the node's component context. UI thread.
class ScenarioSduiComponentRegistry {
public:
    using Builder = std::function<QWidget*(QWidget* parent, const ScenarioSduiComponentContext&)>;

    // One build stops expanding at kMaxBuiltNodes. A node deeper than kMaxNodeDepth, or a
    // reference to a component already being built on its path, is shown as the placeholder.
    static constexpr int kMaxBuiltNodes = 10'000;
    static constexpr int kMaxNodeDepth = 64;

    // Fills the table on first use; nothing once it holds entries.
    static void initialize();
    // Under the trimmed name (replacing an earlier builder), then under its normalised key
    // unless that key is taken. An empty name is ignored. (`register` is a C++ keyword.)
    static void registerBuilder(const QString& type, Builder builder);
    // The trimmed name is a key of the table exactly as written; the query is not normalised.
    static bool supports(const QString& type);
    static QList<QString> typeKeys();

    // An empty box for a hidden node; else the builder of the type as written, of its
    // normalised key, or of "unknown".
    static QWidget* buildComponent(QWidget* parent, const ScenarioSduiComponentContext& context);
    // The builder of the node's type applied as it is, without a host for rebuilds.
    static QWidget* _dispatch(QWidget* parent, const ScenarioSduiComponentContext& context);
    // The document view over the runtime document; null without an app-mode document.
    static QWidget* buildDocument(const ScenarioUiRenderContext& context,
                                  QWidget* parent = nullptr);

    static QList<framework::Json> _readComponentChildren(const framework::Json& node);
    static framework::Json _readRegionMap(const framework::Json& node);
    // "type" and at least one of "id", "children", "fields", "actions", "regions", "layout",
    // "content", "text", "value".
    static bool _isComponentMap(const framework::Json& map);
    // The map itself (JSON keys are texts already); an empty map for anything else.
    static framework::Json _stringKeyMap(const framework::Json& map);

    static QWidget* _buildHeader(QWidget* parent, const QString& icon,
                                 const std::optional<QString>& subtitle, const QString& title,
                                 const std::optional<ScenarioUiStyleSpec>& style = std::nullopt);
    static QWidget* _buildRegionTile(QWidget* parent, const ScenarioSduiComponentContext& context,
                                     const QString& name, const framework::Json& value);
    static QWidget* _buildDocument(QWidget* parent, const ScenarioSduiComponentContext& context);

    // How a value shows: components as components, lists as columns, texts, bools as chips,
    // numbers as text, anything else as a JSON block; null shows nothing (an empty box).
    static QWidget* buildValue(QWidget* parent, const ScenarioSduiComponentContext& context,
                               const framework::Json& value, const QString& path);
    static QWidget* _buildBoolChip(QWidget* parent, bool value);
    static QWidget* _buildJsonValue(QWidget* parent, const framework::Json& value);
    // One field tile per field of the node, 8 apart; an empty box without fields.
    static QWidget* _buildFields(QWidget* parent, const ScenarioSduiComponentContext& context);
    // The generic column of a node: its value, field tiles, children, region tiles and actions.
    static QWidget* _buildGenericColumn(QWidget* parent,
                                        const ScenarioSduiComponentContext& context);
    // A bordered box naming the type, with the node's JSON and its children.
    static QWidget* _buildPlaceholder(QWidget* parent, const ScenarioSduiComponentContext& context);
    // The box without the children: a reference the cycle guard cut, whose children would enter
    // the cycle again (its JSON shows them).
    static QWidget* _buildCutReference(QWidget* parent,
                                       const ScenarioSduiComponentContext& context);

    // The page, semantic, form, input, value and button components.
    static QWidget* _buildPanel(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildHeaderSection(QWidget* parent,
                                        const ScenarioSduiComponentContext& context);
    static QWidget* _buildPageShell(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildSection(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildSurface(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildScreen(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildRegion(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildStickyFooter(QWidget* parent,
                                       const ScenarioSduiComponentContext& context);
    static QWidget* _buildToolbar(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildHero(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildListItemSemantic(QWidget* parent,
                                           const ScenarioSduiComponentContext& context);
    static QWidget* _buildSpacer(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildDivider(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildVerticalDivider(QWidget* parent,
                                          const ScenarioSduiComponentContext& context);
    static QWidget* _buildComponentRef(QWidget* parent,
                                       const ScenarioSduiComponentContext& context);
    static QWidget* _buildText(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildTextarea(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildMarkdown(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildJson(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildButton(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildButtonGroup(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildForm(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildNumber(QWidget* parent, const ScenarioSduiComponentContext& context);

    // Registers the builders above, then every further builder, under their type names.
    static void _registerBuilders();

    // The shared pieces of the page and semantic builders. Gaps are fixed-height boxes in the
    // lists, so a list stacks with no spacing of its own.
    static QList<QWidget*> _semanticBodyWidgets(QWidget* parent,
                                                const ScenarioSduiComponentContext& context);
    static QList<QWidget*> _semanticFlowWidgets(QWidget* parent,
                                                const ScenarioSduiComponentContext& context);
    struct SemanticContainer {
        QString icon;
        QMargins margin;
        QMarginsF inset;
        std::optional<QString> title;
        framework::TextStyle titleStyle;
        std::optional<QString> description;
        framework::TextStyle descriptionStyle;
        int headerGap = 10;
    };
    // A box over the views with an optional icon-and-title header; decorated only with a fill.
    // In product modes a structural title drops the header, and without one the views collapse.
    static QWidget* _buildSemanticContainer(QWidget* parent,
                                            const ScenarioSduiComponentContext& context,
                                            const std::optional<QColor>& fill,
                                            const QList<QWidget*>& views,
                                            const std::optional<QColor>& border,
                                            std::optional<qreal> radius,
                                            const SemanticContainer& look);
    // A wrapping row (8 and 8) of one action button per action of the node.
    static QWidget* _buildActionRow(QWidget* parent, const ScenarioSduiComponentContext& context);
    // None for no views (an empty box), the view for one, else a start-aligned column.
    static QWidget* _collapseProductChrome(QWidget* parent, const QList<QWidget*>& views);
    static bool _isStructuralPreviewLabel(const QString& text);
    static bool _semanticIsInlineType(const std::optional<QString>& type);
    static std::optional<QString> _resolveSemanticText(const ScenarioSduiComponentContext& context,
                                                       const framework::Json& node,
                                                       std::initializer_list<const char*> keys,
                                                       const framework::Json& fallback = {});
    static std::optional<QString> _semanticTextFromValue(const framework::Json& value);
    static QWidget* _resolveSemanticWidget(QWidget* parent,
                                           const ScenarioSduiComponentContext& context,
                                           const framework::Json& node,
                                           std::initializer_list<const char*> keys,
                                           const std::optional<QString>& fallbackIcon = {});
    static QWidget* _semanticIconWidget(QWidget* parent, const QString& icon);
    static QString _iconForSemanticName(const QString& name);
    static QString _iconForType(const QString& type);

    // The layout components: grids, splits, tabs, rows, columns, scroll areas and stacks.
    static QWidget* _buildGrid(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildSplit(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildTabs(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildHorizontal(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildVertical(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildScrollArea(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildStack(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildStackChild(QWidget* parent, const ScenarioSduiComponentContext& context,
                                     const framework::Json& child, int index);
    static void _registerLayoutBuilders();

    // A number as it is; anything else parsed from its text form; none when that fails or the
    // number is not finite.
    static std::optional<double> _asDouble(const framework::Json& value);
    // Each element read as an integer; one that cannot be read counts 1. A non-list: empty.
    static QList<qint64> _asIntList(const framework::Json& value);
    struct TabItem {
        std::optional<QString> id;
        QString label;
        std::optional<QString> value;
        framework::Json content;
    };
    static QList<TabItem> _readTabItems(const framework::Json& node);
    // "horizontal" or "x", lower-cased, scroll sideways; anything else vertically.
    static Qt::Orientation _scrollAxis(const QString& text);
    // The child's "position" map, else a map of its position keys; none without any.
    static std::optional<framework::Json> _stackPosition(const framework::Json& child);
    enum class StackFit { loose, expand, passthrough };
    static StackFit _stackFit(const framework::Json& value);
    static Qt::Alignment _stackAlignment(const framework::Json& value);

    // The picture components and the pieces the content components share with them.
    static QWidget* _buildImagePreview(QWidget* parent,
                                       const ScenarioSduiComponentContext& context);
    static QWidget* _buildImageUpload(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildImageField(QWidget* parent, const ScenarioSduiComponentContext& context);
    static void _registerImageBuilders();
    // A reference text ("${path}") resolved in the data, a map's first usable key, a list's last
    // element; any other value as it is.
    static framework::Json _normalizeImageSource(const framework::Json& value,
                                                 const ScenarioSduiComponentContext& context);
    static bool _looksLikeImagePath(const QString& text);
    static framework::Json _resolveDataPath(const ScenarioSduiComponentContext& context,
                                            const QString& path);
    static framework::Json _resolveBoundValue(const ScenarioSduiComponentContext& context,
                                              const framework::Json& node);
    static framework::Json _resolvePreviewSource(const framework::Json& node,
                                                 const ScenarioSduiComponentContext& context);
    // The picture of a source, or the placeholder that says why there is none. A text is looked
    // up in the data at most kMaxImageResolutions times, so values naming each other end.
    static constexpr int kMaxImageResolutions = 8;
    static QWidget* _buildImagePreviewWidget(QWidget* parent,
                                             const ScenarioSduiComponentContext& context,
                                             const framework::Json& source, const QString& title);
    static QWidget* _buildImagePlaceholder(QWidget* parent, const QString& title,
                                           const QString& message,
                                           const ScenarioUiStyleSpec& style);
    static QWidget* _buildRemoteImageCard(QWidget* parent, const QString& url,
                                          const ScenarioUiStyleSpec& style);
    static QWidget* _buildLocalImageCard(QWidget* parent, const QString& path,
                                         const ScenarioUiStyleSpec& style);
    static void _openImageViewer(QWidget* context, const QString& source, bool remote = false);
    static QWidget* _buildFilePreviewSummary(QWidget* parent, const QString& path);
    static framework::Json _actionPayloadFromComponent(const framework::Json& node,
                                                       const QString& stateKey);

    // The read-only content components: notices, previews, lists, tags, checklists, progress.
    static QWidget* _buildAlert(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildPreview(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildList(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildMarkdownList(QWidget* parent,
                                       const ScenarioSduiComponentContext& context);
    static QWidget* _buildTagList(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildChecklist(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildProgress(QWidget* parent, const ScenarioSduiComponentContext& context);
    static void _registerContentBuilders();
    // "error", "warning", "success" or "info", by substrings of the first severity word.
    static QString _alertSeverity(const framework::Json& node);
    struct AlertPalette {
        QColor surface;
        QColor border;
        QColor foreground;
        QString icon;
    };
    static AlertPalette _alertColors(const framework::ColorScheme& scheme, const QString& severity,
                                     const ScenarioUiStyleSpec& style);
    static QList<framework::Json> _componentListItems(const ScenarioSduiComponentContext& context);
    static QString _listItemText(const framework::Json& item,
                                 const ScenarioSduiComponentContext* context = nullptr);
    static QWidget* _buildGenericPreviewValue(QWidget* parent,
                                              const ScenarioSduiComponentContext& context,
                                              const framework::Json& value, const QString& title);
    static QWidget* _buildGenericEmptyPreview(QWidget* parent, const QString& title,
                                              const QString& message);
    static std::optional<framework::Json> _resolveListItemTemplate(
        const ScenarioSduiComponentContext& context);
    static QWidget* _buildListItem(QWidget* parent, const ScenarioSduiComponentContext& context,
                                   const framework::Json& item,
                                   const std::optional<framework::Json>& itemTemplate);
    static QWidget* _buildMarkdownListItem(QWidget* parent,
                                           const ScenarioSduiComponentContext& context,
                                           const framework::Json& item);
    static QWidget* _buildTagChip(QWidget* parent, const QString& text, const QString& variant);
    static QWidget* _buildChecklistRow(QWidget* parent, const framework::Json& item);
    // In [0, 1]; none without a readable value.
    static std::optional<double> _resolveProgress(const framework::Json& node,
                                                  const ScenarioSduiComponentContext& context);
    // The file, picture or audio slot with its picker, and the inline voice recorder.
    static QWidget* _buildUpload(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildAsrRecorder(QWidget* parent, const ScenarioSduiComponentContext& context);
    static void _registerInputBuilders();
    // "image", "audio" or "file", by substrings of the first type word.
    static QString _uploadAssetType(const framework::Json& node);
    // Only the boolean true of "multiple", "allowMultiple" or "allow_multiple".
    static bool _allowMultiple(const framework::Json& node);

    // The choice components: segmented chips, a drop-down and a checkbox group.
    static QWidget* _buildSegmented(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildSelect(QWidget* parent, const ScenarioSduiComponentContext& context);
    static QWidget* _buildCheckboxGroup(QWidget* parent,
                                        const ScenarioSduiComponentContext& context);
    static void _registerChoiceBuilders();
    struct Option {
        QString label;
        QString value;
        bool operator==(const Option&) const = default;
    };
    static QList<Option> _componentOptions(const framework::Json& node,
                                           const ScenarioSduiComponentContext& context);
    // An integer, else a floating-point number, else none.
    static framework::Json _parseNumericValue(const QString& text);
    // Trimmed text forms, blanks left out, in first-seen order.
    static QList<QString> _selectedValueSet(const framework::Json& value);
    // The option's value equals the current choice, as text or, when both read as numbers, as
    // numbers (a written 12 selects the option "12").
    static bool _isSelectedOption(const QString& optionValue, const QString& current);

    static std::optional<QString> _formatProgressLabel(const framework::Json& node,
                                                       std::optional<double> progress);
};

}  // namespace velmora
