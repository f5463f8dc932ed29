#include "client/features/common/expandable_text.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

const QString kLong =
    QStringLiteral("患者情绪低落，兴趣减退，入睡困难，早醒，自觉精力下降。").repeated(8);

TEST(ExpandableText, CutsAfterItsLinesWithTheGivenLinksAndRelaysOnResize) {
    struct Case {
        int lines;
        client::ExpandableTextLinks links;
    };
    const Case cases[] = {
        {1, {QStringLiteral("更多"), QStringLiteral("收回")}},
        {2, {QStringLiteral("展开"), QStringLiteral("收起")}},
        {4, {QStringLiteral("...展开"), QStringLiteral(" 收起")}},
        {10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        client::ExpandableText text(kLong, c.lines, c.links);
        text.resize(200, 100);
        // One line of the same script, as the layout sets it (a fallback font may be taller).
        const int lineHeight =
            client::ExpandableText(QStringLiteral("患者"), 1).heightForWidth(200);
        ASSERT_TRUE(text.isCut());
        EXPECT_EQ(text.linkText(), c.links.expand);
        const int cutHeight = text.heightForWidth(200);
        EXPECT_LE(cutHeight, (c.lines + 1) * lineHeight);
        EXPECT_GE(cutHeight, c.lines * lineHeight - 2);
        EXPECT_TRUE(QRect(0, 0, 200, cutHeight).contains(text.linkRect()));
        EXPECT_FALSE(text.grab().toImage().isNull());

        text.setExpanded(true);
        EXPECT_EQ(text.linkText(), c.links.collapse);
        EXPECT_GT(text.heightForWidth(200), cutHeight);
        EXPECT_FALSE(text.grab().toImage().isNull());
        text.setExpanded(false);

        text.resize(4000, 100);  // wide enough for every line
        EXPECT_FALSE(text.isCut());
        EXPECT_TRUE(text.linkText().isEmpty());
    }
}

TEST(ExpandableText, AShortTextShowsNoLinkAndLineBreaksCount) {
    client::ExpandableText text(QStringLiteral("入睡困难"), 1);
    text.resize(300, 40);
    EXPECT_FALSE(text.isCut());
    EXPECT_TRUE(text.linkText().isEmpty());
    client::ExpandableText broken(QStringLiteral("第一行\n第二行"), 1);
    broken.resize(300, 40);
    EXPECT_TRUE(broken.isCut()) << "a line break starts a second line";
    EXPECT_FALSE(broken.grab().toImage().isNull());
}

}  // namespace

// Heights kept for several widths answer as a fresh measure would, and a change of text or state
// drops all of them.
TEST(ExpandableText, KeptWidthsAnswerAsFreshOnesAndChangesDropThemAll) {
    const auto fresh = [](const QString& text, bool expanded, int width) {
        client::ExpandableText t(text, 2);
        t.setExpanded(expanded);
        return t.heightForWidth(width);
    };
    client::ExpandableText text(kLong, 2);
    const int widths[] = {200, 320, 200, 480, 320, 200};
    for (const int w : widths) EXPECT_EQ(text.heightForWidth(w), fresh(kLong, false, w)) << w;
    text.setExpanded(true);
    for (const int w : widths) EXPECT_EQ(text.heightForWidth(w), fresh(kLong, true, w)) << w;
    const QString shorter = kLong.left(kLong.size() / 3);
    text.setText(shorter);
    for (const int w : widths) EXPECT_EQ(text.heightForWidth(w), fresh(shorter, true, w)) << w;
}
