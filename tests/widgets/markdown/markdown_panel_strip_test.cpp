#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "framework/theme/research_theme.h"
#include "markdown_test_theme.h"
#include "support/print_to.h"
#include "widgets/markdown/markdown_layout.h"

namespace {

using widgets::MarkdownLayout;

// The layout painted on white at `dpr` into a window picture, within `clip` (empty: whole).
QImage painted(const MarkdownLayout& layout, qreal dpr, const QRectF& clip) {
    QImage image(QSize(int(layout.width()), int(std::ceil(layout.height())) + 1) * dpr,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!clip.isEmpty()) painter.setClipRect(clip);
    layout.paint(painter, QPointF(0, 0), clip);
    return image;
}

// The tops of the strips to paint from `top` to `bottom`: every row near each end, where the
// corners, the header and the last row are, and every few rows between.
std::vector<int> stripTops(int top, int bottom) {
    std::vector<int> tops;
    for (int y = top - 6; y <= bottom + 2; y += (y < top + 64 || y > bottom - 110) ? 1 : 13)
        tops.push_back(y);
    return tops;
}

struct PanelStripCase {
    const char* name;
    QString markdown;
    qreal width;
};

// Streamed answers repaint strips of panels: each strip, whichever rows of a code panel's or a
// table's corners, header, stripes and grid it cuts through, shows the pixels of the whole
// painting there, at 1x and 2x and in both palettes. The dark one's borders and stripes are
// translucent, so what lies under them shows; there the clip cut short of a tall table may
// round a stripe's edge pixels by a level.
TEST(MarkdownPanelStripTest, AStripThroughAPanelShowsTheWholePaintingsPixels) {
    QString code;
    for (int i = 0; i < 12; ++i) code += QStringLiteral("value_%1 = compute(%1)\n").arg(i);
    QString rows;
    for (int i = 0; i < 7; ++i) rows += QStringLiteral("| row %1 | %1.5 | m |\n").arg(i);
    QString manyColumns = QStringLiteral("|a|b|c|d|e|f|g|h|i|j|k|l|\n|-|-|-|-|-|-|-|-|-|-|-|-|\n");
    for (int i = 0; i < 4; ++i)
        manyColumns += QStringLiteral("|%1|x|y|z|1|2|3|4|5|6|7|8|\n").arg(i);
    const PanelStripCase cases[] = {
        {"code panel", QStringLiteral("```python\n") + code + QStringLiteral("```\n"), 500},
        {"striped last row",
         QStringLiteral("| name | value | unit |\n| --- | :---: | ---: |\n") + rows, 500},
        {"plain last row",
         QStringLiteral("| name | value |\n| --- | ---: |\n") + rows +
             QStringLiteral("| last | 1 |\n"),
         417},
        // Columns narrower than a corner: the grid meets the rounded corners.
        {"narrow columns", manyColumns, 200},
        // Words wider than their column, wrapped anywhere: tall rows.
        {"long words",
         QStringLiteral("| a | b |\n| - | - |\n| x | ") + QString(60, u'w') +
             QStringLiteral(" |\n| ") + QString(60, u'v') + QStringLiteral(" | y |\n"),
         300},
        {"panel narrower than two radii", QStringLiteral("| a |\n| - |\n| 1 |\n| 2 |\n"), 30},
    };
    for (const framework::Brightness brightness :
         {framework::Brightness::Light, framework::Brightness::Dark}) {
        const int levels = brightness == framework::Brightness::Dark ? 1 : 0;
        for (const PanelStripCase& c : cases) {
            MarkdownLayout layout;
            layout.setTheme(
                widgets::GptMarkdownThemeData::fromTheme(framework::themeTokens(brightness)));
            layout.setContent(c.markdown);
            layout.layout(c.width);
            const int height = int(std::ceil(layout.height()));
            for (const qreal dpr : {1.0, 2.0}) {
                const QImage whole = painted(layout, dpr, {});
                for (const int stripHeight : {1, 6, 41}) {
                    for (const int top : stripTops(0, height)) {
                        const QRectF strip(0, top, c.width, stripHeight);
                        const QImage part = painted(layout, dpr, strip);
                        const int from = std::max(int(top * dpr), 0);
                        const int to = std::min(int((top + stripHeight) * dpr), whole.height());
                        ASSERT_EQ(unlikePixels(whole, part, from, to, levels), 0)
                            << c.name << ": strip " << top << "+" << stripHeight << " of " << height
                            << " at " << dpr << "x, dark "
                            << (brightness == framework::Brightness::Dark);
                    }
                }
            }
        }
    }
}

}  // namespace
