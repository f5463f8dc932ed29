#pragma once

#include <QColor>
#include <QRectF>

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
// `strongTextColor` at size 12 on the background; clusters framed 1 in `codeBorderColor`.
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

// Paints laid-out diagrams. UI thread (fonts).
class MermaidPainter {
public:
    // The diagram into `rect`, scaled uniformly from its size to the rectangle's width (the
    // markdown layout gives a narrower rectangle to a diagram wider than the view).
    static void paint(QPainter& painter, const QRectF& rect, const MermaidLayout& layout,
                      const MermaidStyle& style);
};

}  // namespace widgets
