#pragma once

#include <QPointer>

#include "framework/widgets/bottom_sheet_overlay.h"
#include "velmora/core/citation/citation_parser.h"
#include "widgets/markdown/drisk_markdown.h"

namespace velmora {

// Markdown with footnote citations: the "## 数据来源" block is left out, each marker that has a
// source is drawn as a CitationBadge (an inline object of the layout) and tapping a badge opens
// the citation in a bottom sheet over the window (40 % of its height, up to 85 %). With
// citations, ordinary links are drawn as their target in blue and open nothing; without, the
// markdown view draws links itself and a tap does nothing.
//
// setMarkdown parses only a text that holds the sources heading (any other text has no
// citation and renders as written), so a streamed answer without one only lays out its tail;
// appendMarkdown, while the text holds no such heading, looks at nothing but the chunk and the
// characters before it that a heading could start in. UI thread only.
class CitationAwareMarkdown : public widgets::DriskMarkdown {
    Q_OBJECT
public:
    explicit CitationAwareMarkdown(QWidget* parent = nullptr);
    ~CitationAwareMarkdown() override;

    void setMarkdown(const QString& markdown);
    // Streams: the same as setMarkdown(markdown() + chunk).
    void appendMarkdown(QStringView chunk);
    const QString& markdown() const { return _markdown; }
    const CitationRegistry& citations() const { return _citations; }

    // A link target: "cite:" and the number of a known citation opens its sheet; anything else
    // does nothing.
    void _handleLinkTap(const QString& target);
    // The link builder while there are citations: a CitationBadge for a "cite:" target (its
    // label's own text, else the number after "cite:"), else a CitationPlainLink of the label's
    // own text, else the target.
    static std::shared_ptr<const widgets::MarkdownLinkObject> _linkObject(
        const widgets::InlineSpan& label, const QString& target, const framework::TextStyle& base);
    // At the width it was last laid out at, without laying out again: the layouts of a host ask
    // for size hints at other widths than the one it is shown at, and each other width would
    // lay the whole text out once more.
    QSize sizeHint() const override;

    // The open preview sheet, or null.
    framework::BottomSheetOverlay* previewSheet() const { return _sheet; }

private:
    void _showPreviewSheet(const CitationRef& citation);

    QString _markdown;
    bool _hasSourcesHeading = false;
    CitationRegistry _citations;
    QPointer<framework::BottomSheetOverlay> _sheet;
};

}  // namespace velmora
