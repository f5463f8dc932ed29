#include "solution/ui/solution_controls.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "solution/ui/solution_palette.h"

namespace {

using namespace solution;

// The largest difference of one channel between two pictures of one size.
int largestChannelDifference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb l = a.pixel(x, y);
            const QRgb r = b.pixel(x, y);
            for (int shift : {0, 8, 16, 24})
                most =
                    std::max(most, std::abs(int((l >> shift) & 0xff) - int((r >> shift) & 0xff)));
        }
    }
    return most;
}

QStringList labelTexts(const QWidget& widget) {
    QStringList out;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) out << label->text();
    }
    return out;
}

TEST(SolutionPalette, LooksUpScenesToolTypesAndStatuses) {
    const SolutionPalette palette;
    struct SceneCase {
        const char* code;
        QColor color;
        const char* label;
    };
    const SceneCase scenes[] = {
        {"clinical", palette.danger, "医院"}, {"research", palette.primary, "科研"},
        {"school", palette.warning, "学校"},  {"lab", palette.neutral, "lab"},
        {"", palette.neutral, "通用"},
    };
    for (const SceneCase& c : scenes) {
        SCOPED_TRACE(c.code);
        const SolutionMeta meta = sceneMeta(palette, QString::fromUtf8(c.code));
        EXPECT_EQ(meta.color, c.color);
        EXPECT_EQ(meta.label, QString::fromUtf8(c.label));
    }
    EXPECT_EQ(toolTypeMeta(palette, DigitalToolType::training).label, QStringLiteral("训练"));
    EXPECT_EQ(toolTypeMeta(palette, DigitalToolType::unknown),
              (SolutionMeta{palette.neutral, QStringLiteral("extension"), QStringLiteral("工具")}));
    EXPECT_EQ(statusMeta(DigitalSolutionStatus::unauthorized).label, QStringLiteral("未授权"));
    EXPECT_EQ(statusMeta(DigitalSolutionStatus::unknown).foreground, QColor(0xFF9E9E9Eu));
}

TEST(SolutionPalette, TheNearestScopeHoldsThePalette) {
    QWidget loose;
    EXPECT_EQ(SolutionPaletteScope::of(&loose), SolutionPalette{});
    EXPECT_EQ(SolutionPaletteScope::of(nullptr).primary, QColor(0xFF3D6DF5u));

    SolutionPalette outerPalette;
    outerPalette.radius = 8;
    SolutionPaletteScope outer(outerPalette);
    SolutionPalette innerPalette;
    innerPalette.radius = 2;
    auto* inner = new SolutionPaletteScope(innerPalette, &outer);
    auto* leaf = new QWidget(new QWidget(inner));
    auto* sibling = new QWidget(&outer);
    EXPECT_EQ(SolutionPaletteScope::of(leaf).radius, 2);
    EXPECT_EQ(SolutionPaletteScope::of(sibling).radius, 8);
}

TEST(SolutionControls, PaginationBarDisablesTheMissingDirections) {
    int previous = 0;
    SolutionPaginationBar only(1, 1, 20, {}, {});
    EXPECT_TRUE(labelTexts(only).contains(QStringLiteral("第 1 / 1 页 · 每页 20 条")));
    auto* back = only.findChild<QToolButton*>(QStringLiteral("solution-page-previous"));
    auto* next = only.findChild<QToolButton*>(QStringLiteral("solution-page-next"));
    ASSERT_TRUE(back && next);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(back->toolTip(), QStringLiteral("上一页"));
    EXPECT_EQ(next->toolTip(), QStringLiteral("下一页"));

    SolutionPaginationBar middle(
        2, 3, 12, [&] { ++previous; }, [] {});
    middle.show();
    auto* middleBack = middle.findChild<QToolButton*>(QStringLiteral("solution-page-previous"));
    EXPECT_TRUE(middleBack->isEnabled());
    QTest::mouseClick(middleBack, Qt::LeftButton);
    EXPECT_EQ(previous, 1);
    EXPECT_TRUE(labelTexts(middle).contains(QStringLiteral("第 2 / 3 页 · 每页 12 条")));
}

TEST(SolutionControls, RetryButtonsRunTheirCallbackOrAreDisabled) {
    int retries = 0;
    ErrorState withRetry(QStringLiteral("加载失败"), [&] { ++retries; });
    withRetry.show();
    auto* retry = withRetry.findChild<QPushButton*>(QStringLiteral("solution-retry"));
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->text(), QStringLiteral("重试"));
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_EQ(retries, 1);
    EXPECT_TRUE(labelTexts(withRetry).contains(QStringLiteral("加载失败")));

    ErrorState error(QStringLiteral("加载失败"), {});
    EXPECT_FALSE(error.findChild<QPushButton*>(QStringLiteral("solution-retry"))->isEnabled());
    StaleBanner stale(QStringLiteral("刷新失败，以下仍显示上一次结果"), {});
    auto* staleRetry = stale.findChild<QToolButton*>(QStringLiteral("solution-retry"));
    ASSERT_TRUE(staleRetry);
    EXPECT_EQ(staleRetry->text(), QStringLiteral("重试"));
    EXPECT_FALSE(staleRetry->isEnabled());
}

TEST(SolutionControls, AFilledPillAlwaysWritesWhite) {
    for (const QColor& color : {QColor(Qt::white), QColor(0xFFE69138u), QColor(Qt::black)}) {
        EXPECT_EQ(StatusPill(QStringLiteral("已发布"), color, true).textColor(), QColor(Qt::white));
    }
    const QColor warning(0xFFE69138u);
    EXPECT_EQ(StatusPill(QStringLiteral("进行中"), warning, false).textColor(), warning);
}

// The pill's kept picture looks like the path it replaces, drawn and then taken from the cache,
// filled and outlined, opaque and translucent, with its text over it. The outline over the tint
// is composed in the picture first, so a channel may round two steps away.
TEST(SolutionControls, APillPaintsWhatItsPathPaints) {
    QColor translucent(0xFF3D6DF5u);
    translucent.setAlphaF(0.4f);
    for (const QColor& color : {QColor(0xFFE69138u), QColor(0xFF2E7D32u), translucent}) {
        for (bool filled : {true, false}) {
            StatusPill pill(QStringLiteral("建议补测"), color, filled);
            pill.resize(pill.sizeHint());
            QImage direct(pill.size(), QImage::Format_ARGB32_Premultiplied);
            direct.fill(QColor(250, 250, 250));
            {
                QPainter painter(&direct);
                painter.setRenderHint(QPainter::Antialiasing);
                const QRectF box = QRectF(pill.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
                QColor edge = color;
                edge.setAlphaF(0.5f);
                QColor inside = color;
                inside.setAlphaF(0.12f);
                painter.setPen(filled ? QPen(Qt::NoPen) : QPen(edge, 1));
                painter.setBrush(filled ? color : inside);
                painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
                painter.setFont(pill.font());
                painter.setPen(pill.textColor());
                painter.drawText(pill.rect(), Qt::AlignCenter, pill.label());
            }
            for (int pass = 0; pass < 2; ++pass) {
                QImage kept(pill.size(), QImage::Format_ARGB32_Premultiplied);
                kept.fill(QColor(250, 250, 250));
                pill.render(&kept, {}, {}, QWidget::DrawChildren);
                EXPECT_LE(largestChannelDifference(direct, kept), 2)
                    << color.name(QColor::HexArgb).toStdString() << " filled " << filled
                    << ", pass " << pass;
            }
        }
    }
}

TEST(SolutionControls, ServerTextIsShownPlain) {
    const QString markup = QStringLiteral("<b>名称</b>");
    SolutionSectionCard card(markup, new QLabel, {QStringLiteral("science"), markup, nullptr});
    StatTile tile(markup, QStringLiteral("3"));
    EmptyState empty(markup, QStringLiteral("inbox"));
    for (const QWidget* widget : {static_cast<QWidget*>(&card), static_cast<QWidget*>(&tile),
                                  static_cast<QWidget*>(&empty)}) {
        for (const QLabel* label : widget->findChildren<QLabel*>()) {
            if (label->text() == markup) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText);
            }
        }
        EXPECT_TRUE(labelTexts(*widget).contains(markup));
    }
    SectionTitle title(markup);
    EXPECT_EQ(title.title(), markup);
}

}  // namespace
