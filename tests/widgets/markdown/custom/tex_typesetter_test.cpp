#include "widgets/markdown/custom/tex_typesetter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "framework/theme/theme_tokens.h"
#include "picture_output.h"
#include "support/log_capture.h"
#include "support/run_task.h"

namespace {

using testing_support::waitUntil;
using widgets::TexRequest;
using widgets::TexTypesetter;
using widgets::TypesetFormula;

// The formula once typeset, waiting for the worker (the engine loads at the first one).
std::shared_ptr<const TypesetFormula> typeset(TexTypesetter& typesetter, const TexRequest& r) {
    std::shared_ptr<const TypesetFormula> formula = typesetter.formula(r);
    waitUntil([&] { return (formula = typesetter.formula(r)) != nullptr; },
              std::chrono::seconds(30));
    return formula;
}

TexRequest request(const QString& source, double size = 16, int weight = 400) {
    return {
        .source = source, .fontSize = size, .color = QColor(0x20, 0x40, 0xC0), .weight = weight};
}

class TexTypesetterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shared = new TexTypesetter; }
    static void TearDownTestSuite() { delete std::exchange(shared, nullptr); }
    static inline TexTypesetter* shared = nullptr;
};

TEST_F(TexTypesetterTest, InlineAndDisplayFormulasAreDrawnWithABaseline) {
    const auto inlineFormula = typeset(*shared, request(QStringLiteral("x^2 + y_1")));
    const auto display =
        typeset(*shared, request(QStringLiteral("\\sum_{i=0}^{n} \\frac{a_i}{1 + b_i}")));
    ASSERT_TRUE(inlineFormula && display);
    ASSERT_TRUE(inlineFormula->isTypeset()) << inlineFormula->error.toStdString();
    ASSERT_TRUE(display->isTypeset()) << display->error.toStdString();

    // Sized from the em (16 px): a line-high inline formula, a taller display one whose
    // baseline lies inside it with the sum's lower limit below.
    EXPECT_GT(inlineFormula->size.width(), 30);
    EXPECT_LT(inlineFormula->size.height(), 32);
    EXPECT_GT(display->size.height(), 40);
    EXPECT_GT(display->ascent, display->size.height() / 3);
    EXPECT_LT(display->ascent, display->size.height());

    // Drawn on a line of text: the ink lies in each formula's box, in the formula's colour.
    QImage image(420, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const double baseline = 70;
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, baseline), QStringLiteral("inline"));
    const QPointF inlineAt(70, baseline - inlineFormula->ascent);
    inlineFormula->paint(painter, QRectF(inlineAt, inlineFormula->size));
    const QPointF displayAt(180, baseline - display->ascent);
    display->paint(painter, QRectF(displayAt, display->size));
    painter.end();
    testing_support::savePicture(image, QStringLiteral("formulas_inline_and_display"));

    const QRect inlineBox = QRectF(inlineAt, inlineFormula->size).toAlignedRect();
    const QRect displayBox = QRectF(displayAt, display->size).toAlignedRect();
    EXPECT_GT(testing_support::inkShare(image, inlineBox, qRgb(255, 255, 255)), 0.05);
    EXPECT_GT(testing_support::inkShare(image, displayBox, qRgb(255, 255, 255)), 0.05);
    bool blueInk = false;
    for (int x = displayBox.left(); x < displayBox.right() && !blueInk; ++x) {
        for (int y = displayBox.top(); y < displayBox.bottom() && !blueInk; ++y) {
            const QColor c = image.pixelColor(x, y);
            blueInk = c.blue() > 150 && c.red() < 80;
        }
    }
    EXPECT_TRUE(blueInk) << "currentColor takes the style's colour";
    EXPECT_EQ(testing_support::inkShare(image, QRect(380, 0, 40, 120), qRgb(255, 255, 255)), 0);
}

// A bar or radical that MathJax stretches over its content is drawn whole, along the top of the
// formula's box, and nothing of it strays outside the box.
TEST_F(TexTypesetterTest, StretchedBarsAndRadicalsSpanTheirContent) {
    const struct {
        const char* name;
        QString source;
    } cases[] = {
        {"overline", QStringLiteral("\\overline{RR}")},
        {"tall radical", QStringLiteral("\\sqrt{\\frac{1}{N-1}\\sum_{i=1}^{N} x_i}")},
        {"wide radical", QStringLiteral("\\sqrt{x_1 + x_2 + x_3 + x_4 + x_5 + x_6}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto formula = typeset(*shared, request(c.source, 24));
        ASSERT_TRUE(formula);
        ASSERT_TRUE(formula->isTypeset()) << formula->error.toStdString();
        const QRectF box(QPointF(40, 40), formula->size);
        QImage image((box.size() + QSizeF(80, 80)).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        formula->paint(painter, box);
        painter.end();
        testing_support::savePicture(image, QStringLiteral("formula_%1").arg(c.name));

        const QRect inside = box.toAlignedRect().adjusted(-1, -1, 1, 1);
        int outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                outside += !inside.contains(x, y) && image.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(outside, 0);

        // The longest run of ink along a row of the box's top quarter: the bar.
        int longest = 0;
        for (int y = inside.top(); y < inside.top() + inside.height() / 4; ++y) {
            int run = 0;
            for (int x = inside.left(); x <= inside.right(); ++x) {
                run = image.pixel(x, y) != qRgb(255, 255, 255) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        EXPECT_GT(longest, 0.6 * box.width());
    }
}

TEST_F(TexTypesetterTest, ASourceThatDoesNotParseIsReportedNotDrawn) {
    for (const QString& source :
         {QStringLiteral("\\frac{a"), QStringLiteral("\\notamacro x"), QStringLiteral("x^")}) {
        const auto formula = typeset(*shared, request(source));
        ASSERT_TRUE(formula);
        EXPECT_EQ(formula->status, TypesetFormula::Status::Unparsable) << source.toStdString();
        EXPECT_FALSE(formula->error.isEmpty());
        EXPECT_FALSE(formula->picture);
    }
}

TEST_F(TexTypesetterTest, ResultsAreCachedPerSourceSizeColourAndWeight) {
    const TexRequest r = request(QStringLiteral("a+b"));
    const auto first = typeset(*shared, r);
    ASSERT_TRUE(first && first->isTypeset());
    EXPECT_EQ(shared->formula(r), first);

    // Each setting is its own formula: twice the size is twice as large, bold is wider.
    TexRequest big = r;
    big.fontSize = 32;
    const auto larger = typeset(*shared, big);
    ASSERT_TRUE(larger && larger->isTypeset());
    EXPECT_NEAR(larger->size.width(), 2 * first->size.width(), 0.5);
    TexRequest bold = r;
    bold.weight = 700;
    const auto heavy = typeset(*shared, bold);
    ASSERT_TRUE(heavy && heavy->isTypeset());
    EXPECT_NE(heavy, first);
    EXPECT_EQ(bold.typesetSource(), QStringLiteral("\\boldsymbol{a+b}"));
    EXPECT_EQ(r.typesetSource(), QStringLiteral("a+b"));
    TexRequest red = r;
    red.color = Qt::red;
    EXPECT_EQ(shared->formula(red), nullptr) << "another colour is typeset again";
}

TEST_F(TexTypesetterTest, RequestsFromAStyleFallBackToTheTheme) {
    framework::ThemeTokens theme;
    theme.textTheme.bodyMedium.size = 14;
    theme.scheme.onSurface = QColor(1, 2, 3);
    const TexRequest fallback = TexRequest::of(QStringLiteral("x"), {}, theme);
    EXPECT_EQ(fallback.fontSize, 14);
    EXPECT_EQ(fallback.color, QColor(1, 2, 3));
    EXPECT_EQ(fallback.weight, 400);
    const TexRequest styled =
        TexRequest::of(QStringLiteral("x"), {.color = Qt::red, .size = 20, .weight = 600}, theme);
    EXPECT_EQ(styled.fontSize, 20);
    EXPECT_EQ(styled.color, QColor(Qt::red));
    EXPECT_EQ(styled.typesetSource(), QStringLiteral("\\boldsymbol{x}"));
}

TEST(TexTypesetterWithoutEngine, EveryFormulaShowsItsSourceAfterOneWarning) {
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.js"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not ( a script");
    file.close();

    for (const QString& path : {dir.filePath(QStringLiteral("missing.js")), broken}) {
        testing_support::LogCapture log;
        TexTypesetter typesetter(path);
        QSignalSpy ready(&typesetter, &TexTypesetter::formulaReady);
        EXPECT_EQ(typesetter.formula(request(QStringLiteral("a"))), nullptr);
        EXPECT_EQ(typesetter.formula(request(QStringLiteral("b"))), nullptr);
        ASSERT_TRUE(waitUntil([&] { return ready.size() == 2; }));
        for (const QString& source :
             {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            const auto formula = typesetter.formula(request(source));
            ASSERT_TRUE(formula) << "known at once";
            EXPECT_EQ(formula->status, TypesetFormula::Status::NoEngine);
        }
        EXPECT_EQ(log.lines().filter(QStringLiteral("cannot load")).size(), 1)
            << path.toStdString();
    }
}

}  // namespace
