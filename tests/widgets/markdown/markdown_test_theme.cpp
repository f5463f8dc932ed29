#include "markdown_test_theme.h"

#include <QImage>
#include <QPainter>
#include <cmath>

#include "framework/theme/research_theme.h"
#include "widgets/markdown/markdown_layout.h"

const widgets::GptMarkdownThemeData& lightMarkdownTheme() {
    static const widgets::GptMarkdownThemeData t = widgets::GptMarkdownThemeData::fromTheme(
        framework::themeTokens(framework::Brightness::Light));
    return t;
}

QImage renderedLayout(const widgets::MarkdownLayout& layout) {
    QImage image(QSize(int(layout.width()), int(std::ceil(layout.height())) + 1),
                 QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.paint(painter, QPointF(0, 0));
    return image;
}

qreal scrolledToTheEnd(widgets::MarkdownLayout& layout) {
    for (qreal y = 0; y < layout.height(); y += 4) {
        const QPointF at(layout.width() / 2, y);
        if (layout.hitAt(at).kind != widgets::MarkdownHit::Kind::CodeBody) continue;
        layout.wheel(at, QPoint(0, -100000), Qt::ShiftModifier);
        return layout.codeScroll(0);
    }
    return 0;
}
