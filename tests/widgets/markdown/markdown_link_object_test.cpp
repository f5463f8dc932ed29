#include "widgets/markdown/markdown_link_object.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include "markdown_test_theme.h"
#include "widgets/markdown/drisk_markdown.h"
#include "widgets/markdown/markdown_layout.h"

namespace {

using widgets::InlineSpan;
using widgets::MarkdownHit;
using widgets::MarkdownLayout;
using widgets::MarkdownLinkObject;

// A solid box that remembers how it was hovered.
class BoxObject final : public MarkdownLinkObject {
public:
    BoxObject(QSizeF size, QColor color) : _size(size), _color(color) {}
    QSizeF size() const override { return _size; }
    qreal baseline() const override { return _size.height(); }
    void paint(QPainter& painter, const QRectF& rect, bool hovered) const override {
        painter.fillRect(rect, hovered ? Qt::green : _color);
    }

private:
    QSizeF _size;
    QColor _color;
};

struct BuilderCall {
    QString ownText;
    QString childText;
    QString url;
};

struct LinkObjectFixture : ::testing::Test {
    std::vector<BuilderCall> calls;
    widgets::DriskMarkdown view;

    void SetUp() override {
        view.layoutObject().setTheme(lightMarkdownTheme());
        view.setLinkBuilder(
            [this](const InlineSpan& label, const QString& url, const framework::TextStyle&) {
                QString children;
                for (const InlineSpan& child : label.children) children += child.text;
                calls.push_back({label.text, children, url});
                return std::make_shared<BoxObject>(QSizeF(40, 20), Qt::red);
            });
    }

    QImage picture() { return renderedLayout(view.layoutObject()); }

    // The box of the colour in the picture, or an empty one.
    static QRect boxOf(const QImage& image, QColor color) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == color) box |= QRect(x, y, 1, 1);
        return box;
    }
};

TEST_F(LinkObjectFixture, ALinkIsDrawnAsTheBuiltObjectAndTappedAsTheLink) {
    std::vector<std::pair<QString, QString>> taps;
    view.setOnLinkTap(
        [&](const QString& url, const QString& title) { taps.emplace_back(url, title); });
    view.setContent(QStringLiteral("Before [**docs** here](x) after."));
    view.layoutObject().layout(400);

    ASSERT_EQ(calls.size(), 1u);
    // The label holds its text in its children only.
    EXPECT_TRUE(calls[0].ownText.isEmpty());
    EXPECT_EQ(calls[0].childText, QStringLiteral("docs here"));
    EXPECT_EQ(calls[0].url, QStringLiteral("x"));

    const QRect box = boxOf(picture(), Qt::red);
    ASSERT_EQ(box.size(), QSize(40, 20));
    const MarkdownHit hit = view.layoutObject().hitAt(QRectF(box).center());
    EXPECT_EQ(hit.kind, MarkdownHit::Kind::Link);
    EXPECT_EQ(hit.url, QStringLiteral("x"));

    view.resize(400, view.heightForWidth(400));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::mouseMove(&view, box.center());
    EXPECT_EQ(boxOf(picture(), Qt::green).size(), QSize(40, 20));
    QTest::mouseClick(&view, Qt::LeftButton, {}, box.center());
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].first, QStringLiteral("x"));
    EXPECT_EQ(taps[0].second, QStringLiteral("**docs** here"));
}

TEST_F(LinkObjectFixture, ObjectsAreBuiltOncePerLinkAndStandOnTheTextBaseline) {
    view.setContent(QStringLiteral("A [one](cite:1) B [one](cite:1) C [two](cite:2)\n\nnext"));
    view.layoutObject().layout(500);
    view.layoutObject().layout(300);
    view.setContent(view.content() + QStringLiteral(" more"));
    view.layoutObject().layout(500);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].url, QStringLiteral("cite:1"));
    EXPECT_EQ(calls[1].url, QStringLiteral("cite:2"));

    // Three boxes on the first line, their bottoms on one baseline.
    const QImage image = picture();
    QList<int> bottoms;
    for (int x = 0; x < image.width(); ++x)
        for (int y = image.height() - 1; y >= 0; --y)
            if (image.pixelColor(x, y) == Qt::red) {
                if (bottoms.isEmpty() || bottoms.last() != y) bottoms.append(y);
                break;
            }
    ASSERT_FALSE(bottoms.isEmpty());
    EXPECT_EQ(bottoms.size(), 1);
}

TEST_F(LinkObjectFixture, WithoutABuilderTheLayoutDrawsLinksAsText) {
    view.setLinkBuilder({});
    view.setContent(QStringLiteral("See [docs](x)."));
    view.layoutObject().layout(400);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(boxOf(picture(), Qt::red).isEmpty());
}

}  // namespace
