#include "client/features/subject/unified_record_card.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QTest>

#include "client/features/subject/hospital_card_content.h"
#include "widgets/markdown/drisk_markdown.h"

namespace {

using client::HospitalCardContent;

// A full-width card's body spans the card: a record's headings ("#### 传染病史：") laid out
// at the body's narrowest width broke after two characters, and a divider was a stub.
TEST(UnifiedRecordCardTest, TheBodySpansAFullWidthCard) {
    for (const HospitalCardContent::Body body :
         {HospitalCardContent::Body::markdown, HospitalCardContent::Body::exam}) {
        client::UnifiedRecordCard card;
        HospitalCardContent content;
        content.title = QStringLiteral("门诊记录");
        content.body = body;
        content.heading = QStringLiteral("头颅 CT");
        content.text = QStringLiteral("#### 传染病史：\n无\n#### 辅助检查：\n无\n");
        card.setContent(content);
        card.resize(900, card.heightForWidth(900));
        card.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
        const auto* markdown = card.findChild<widgets::DriskMarkdown*>();
        ASSERT_NE(markdown, nullptr);
        const QWidget* column = markdown->parentWidget();
        EXPECT_EQ(markdown->width(), column->width()) << int(body);
        EXPECT_GT(column->width(), 700) << int(body);
        for (const QFrame* line : column->findChildren<QFrame*>()) {
            if (line->frameShape() == QFrame::HLine) {
                EXPECT_EQ(line->width(), column->width()) << int(body);
            }
        }
    }
}

}  // namespace
