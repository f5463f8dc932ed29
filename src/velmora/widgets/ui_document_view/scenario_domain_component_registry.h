#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/scenario/models/scenario_ui.h"

class QLabel;
class QVBoxLayout;
class QWidget;

namespace velmora {

struct ScenarioUiRenderContext;

// The domain panels of flat UI records, chosen by the record's renderer key, and the pieces they
// share with each other and with the layout components' registry. The builder table is
// process-wide, insertion-ordered, filled on first use and never emptied; it holds a key as
// registered and, when no earlier key took it, its normalised form. All static. UI thread.
class ScenarioDomainComponentRegistry {
public:
    using Builder = std::function<QWidget*(QWidget* parent, const ScenarioUiRenderContext&)>;

    static void initialize();
    // Under the trimmed key (replacing an earlier builder) and under its normalised form when
    // that has no builder yet. A blank key is ignored. (`register` is a C++ keyword.)
    static void registerBuilder(const QString& key, Builder builder);
    static QList<QString> keys();
    // The panel of the record's renderer key, exact, else normalised; else the fallback card.
    static QWidget* build(QWidget* parent, const ScenarioUiRenderContext& context);
    static QString _rendererKey(const ScenarioUiRenderContext& context);
    // An error-tinted card: a help icon, the title and description, and the context as JSON.
    static QWidget* _buildFallback(QWidget* parent, const ScenarioUiRenderContext& context);

    // The icon tile in the primary colour, the title when its trimmed form is not empty and the
    // subtitle when set and not blank.
    static QWidget* _header(QWidget* parent, const QString& icon,
                            const std::optional<QString>& subtitle, const QString& title);
    // The record's title, else the scenario's name; `fallback` only when that is the empty text.
    static QString _panelTitle(const ScenarioUiRenderContext& context, const QString& fallback);
    // The context's data after the record's trimmed `dataPath`.
    static framework::Json _resolveData(const ScenarioUiRenderContext& context);
    // Dotted-path walk through maps and lists; null where it ends.
    static framework::Json _resolvePath(const framework::Json& root, const QString& path);

    // The body text of a document panel: the first non-blank of the context's content and raw
    // text, the structured output's, the record metadata's and the data's text entries. The
    // record's description is the first candidate only when the header does not show it already.
    static std::optional<QString> _readText(const ScenarioUiRenderContext& context,
                                            bool headerShowsDescription = true);
    // The summary and data maps of the output and of the record metadata, then the panel data,
    // merged in that order; entries that are null dropped.
    static framework::Json _documentMetadata(const ScenarioUiRenderContext& context);
    static QList<ScenarioUiFieldSpec> _inferFields(const framework::Json& value);
    static ScenarioUiFieldType _inferFieldType(const framework::Json& value);
    // The record metadata's "allowMultiple", else "multiple": a boolean, or the text "true".
    static bool _allowsMultiple(const ScenarioUiRenderContext& context);
    // The record's actions, else one primary import (or recording) action for the asset type.
    static QList<ScenarioUiActionSpec> _actionsOrDefaults(const ScenarioUiRenderContext& context,
                                                          bool allowMultiple, const QString& event,
                                                          const QString& assetType, bool recorder);
    static framework::Json _asMap(const framework::Json& value);
    // The full-width card of every document, timeline, form and asset panel (`sectionPadding`,
    // `surfaceSubtle`, `radiusField`, `borderSubtle` of the record's style); its column.
    static QVBoxLayout* _domainCard(QWidget* parent, const ScenarioUiRenderContext& context,
                                    const QString& name, QWidget** card);
    // A wrapping row of one domain action button per action.
    static QWidget* _actionRow(QWidget* parent, const ScenarioUiRenderContext& context,
                               const QList<ScenarioUiActionSpec>& actions);

    // The document, timeline and form panels.
    static QWidget* _buildSummaryPanel(QWidget* parent, const ScenarioUiRenderContext& context);
    static QWidget* _buildAssessmentPanel(QWidget* parent, const ScenarioUiRenderContext& context);
    static QWidget* _buildReportInterpretationPanel(QWidget* parent,
                                                    const ScenarioUiRenderContext& context);
    static QWidget* _buildDocumentViewerPanel(QWidget* parent,
                                              const ScenarioUiRenderContext& context);
    static QWidget* _buildTimelinePanel(QWidget* parent, const ScenarioUiRenderContext& context);
    static QWidget* _buildInquiryFormPanel(QWidget* parent, const ScenarioUiRenderContext& context);
    static QWidget* _buildDocumentPanel(QWidget* parent, const ScenarioUiRenderContext& context,
                                        const std::optional<QString>& subtitle, const QString& icon,
                                        const QString& title, bool preferFormStyle = false);
    static QList<framework::Json> _timelineSteps(const ScenarioUiRenderContext& context);
    static QWidget* _timelineStep(QWidget* parent, int index, const framework::Json& step);
    static QWidget* _buildFormPanel(QWidget* parent, const ScenarioUiRenderContext& context,
                                    const std::optional<QString>& subtitle, const QString& title);

    // The asset panels: four import panels, the gallery, the asset list and the image preview.
    // No asset store is part of this runtime, so every collection is empty.
    static QWidget* _buildAudioRecorderPanel(QWidget* parent,
                                             const ScenarioUiRenderContext& context);
    static QWidget* _buildAudioUploadPanel(QWidget* parent, const ScenarioUiRenderContext& context);
    static QWidget* _buildImageUploadPanel(QWidget* parent, const ScenarioUiRenderContext& context);
    static QWidget* _buildFileUploadPanel(QWidget* parent, const ScenarioUiRenderContext& context);
    static QWidget* _buildAssetGalleryPanel(QWidget* parent,
                                            const ScenarioUiRenderContext& context);
    static QWidget* _buildAssetListPanel(QWidget* parent, const ScenarioUiRenderContext& context);
    static QWidget* _buildImagePreviewPanel(QWidget* parent,
                                            const ScenarioUiRenderContext& context);
    static QWidget* _buildAssetImportPanel(QWidget* parent, const ScenarioUiRenderContext& context,
                                           const QString& event, const QString& assetType,
                                           const std::optional<QString>& subtitle,
                                           const QString& icon, const QString& title,
                                           bool gallery = false, bool recorder = false);
    static QWidget* _buildAssetCollection(QWidget* parent, const ScenarioUiRenderContext& context,
                                          const std::optional<QString>& subtitle,
                                          const QString& icon, const QString& title,
                                          bool gallery = false,
                                          const QList<ScenarioUiActionSpec>& extraActions = {});
    // The picture the record's metadata (else layout) "source" or "value" names in the data.
    static framework::Json _resolveImageSource(const ScenarioUiRenderContext& context);
    static framework::Json _resolveReferenceValue(const framework::Json& reference,
                                                  const framework::Json& dataMap);
    static framework::Json _resolveImageSourceValue(const framework::Json& value);
    static QWidget* _buildMissingPreview(QWidget* parent, const QString& message);

    // Trimmed, lower-cased, with every blank, underscore and hyphen removed; dots stay.
    static QString _normalizedTypeKey(const QString& type);
    // True when the text, lower-cased, begins with "http://" or "https://"; nothing else.
    static bool _looksLikeNetworkImage(const QString& text);
    // A small fully rounded pill on the secondary container colour of the scheme.
    static QLabel* _buildChip(
        QWidget* parent, const QString& text,
        const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme);
};

}  // namespace velmora
