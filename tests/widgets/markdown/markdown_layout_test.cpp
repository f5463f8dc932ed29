#include "widgets/markdown/markdown_layout.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "markdown_test_theme.h"
#include "support/print_to.h"
#include "widgets/markdown/drisk_markdown.h"
#include "widgets/markdown/markdown_object_renderer.h"

namespace {

using widgets::MarkdownHit;
using widgets::MarkdownLayout;

// Pictures go into the build tree, beside the test binary.
QString savePicture(const QImage& image, const QString& name) {
    const QString path =
        QCoreApplication::applicationDirPath() + u'/' + name + QStringLiteral(".png");
    image.save(path);
    return path;
}

std::unique_ptr<MarkdownLayout> laidOut(const QString& markdown, qreal width = 600) {
    auto layout = std::make_unique<MarkdownLayout>();
    layout->setTheme(lightMarkdownTheme());
    layout->setContent(markdown);
    layout->layout(width);
    return layout;
}

// The first point, scanning rows then columns, where the layout shows `kind`.
std::optional<QPointF> findHit(const MarkdownLayout& layout, MarkdownHit::Kind kind,
                               QRectF area = {}) {
    if (area.isEmpty()) area = QRectF(0, 0, layout.width(), layout.height());
    for (qreal y = area.top(); y < area.bottom(); y += 2)
        for (qreal x = area.left(); x < area.right(); x += 2)
            if (layout.hitAt({x, y}).kind == kind) return QPointF(x, y);
    return std::nullopt;
}

TEST(MarkdownLayoutTest, SampleAnswerRenders) {
    auto layout = laidOut(QStringLiteral(
        "# Title\n\nSome **bold** and *italic* text with `code` and a [link](https://x.org) "
        "and a source [2] and \\(x^2\\) inline.\n\n- one\n- two\n  - nested\n1. first\n2. "
        "second\n\n"
        "[x] done\n(x) radio\n\n> a quote\n> more\n\n---\n\n```cpp\nint main() { return 0; "
        "}\n```\n\n"
        "| a | b |\n|:-|-:|\n| 1 | 2 |\n| 3 | 4 |\n\n> [!TIP] Hint\n> body text\n"));
    savePicture(renderedLayout(*layout), QStringLiteral("markdown_sample"));
    EXPECT_GT(layout->height(), 400);
    EXPECT_TRUE(findHit(*layout, MarkdownHit::Kind::Link));
}

}  // namespace
