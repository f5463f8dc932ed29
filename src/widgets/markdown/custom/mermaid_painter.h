#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace framework {
struct ThemeTokens;
}

namespace widgets {

struct GptMarkdownThemeData;
struct MermaidLayout;

// The look of a diagram: background `codeBackgroundColor`; nodes filled in the scheme's
// primary container (primary when absent), outlined 1 in primary, text in on-primary-container
// (on-primary when absent) at size 14; edges `mutedTextColor` at width 1.5; edge labels
// `strongTextColor` at size 12 on the background; the block framed 1 in `codeBorderColor`.
struct MermaidStyle {
    QColor background;
    QColor border;
    QColor nodeFill;
    QColor nodeOutline;
    QColor nodeText;
    QColor edge;
    QColor labelText;
    double nodeOutlineWidth = 1;
    double edgeWidth = 1.5;

    static MermaidStyle of(const GptMarkdownThemeData& data, const framework::ThemeTokens& theme);
};

// Paints laid-out diagrams in a block: a box with vertical outer margin 8 and inner inset 12,
// filled with the background, a 1-pixel border, corner radius 16, holding the diagram scaled
// down (never up) to the width inside. UI thread (fonts).
class MermaidPainter {
public:
    static constexpr double outerMargin = 8;
    static constexpr double inset = 12;
    static constexpr double cornerRadius = 16;

    // The scale of a diagram drawn into `width` pixels: at most 1.
    static double scaleFor(const MermaidLayout& layout, double width);

    // The block's size at an available width, margins included.
    static QSizeF blockSize(const MermaidLayout& layout, double availableWidth);

    // The block into `rect` (of blockSize's size).
    static void paintBlock(QPainter& painter, const QRectF& rect, const MermaidLayout& layout,
                           const MermaidStyle& style);

    // The diagram alone, its top-left corner at `topLeft`, at `scale`.
    static void paintDiagram(QPainter& painter, QPointF topLeft, double scale,
                             const MermaidLayout& layout, const MermaidStyle& style);
};

}  // namespace widgets
