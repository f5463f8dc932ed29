#include "velmora/widgets/ui_document_view/scenario_sdui_text_label.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using velmora::ScenarioSduiTextLabel;

// The label a measured one stands for: word-wrapped, selectable plain text.
void setUpLikeTheLabel(QLabel& label) {
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(true);
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
}

// Nested layouts ask one label for many widths and come back to them; every answer is the one
// the label would give unmeasured: narrow widths that wrap, wide ones where no line wraps (one
// measure for all of them), widths just around a line's own width, the widths asked in either
// order, also once more widths were asked than are kept, and after a font change.
TEST(ScenarioSduiTextLabelTest, HeightsForWidthsAreThoseOfThePlainLabel) {
    const QString texts[] = {
        QStringLiteral("本周随访记录 17：情绪平稳，睡眠改善，食欲恢复 mixed text"),
        QStringLiteral("姓名"),
        QStringLiteral("first line\nsecond, a longer line of words\n\nfourth"),
        QStringLiteral("tab\tseparated\tcolumns that may wrap"),
        QStringLiteral("averyveryverylongwordwithoutanybreakopportunityatallinit and more"),
        QString(120, u'问'),
        QString(),
    };
    for (const QString& text : texts) {
        ScenarioSduiTextLabel measured(text, nullptr);
        QLabel plain(text);
        setUpLikeTheLabel(plain);
        EXPECT_EQ(measured.sizeHint(), plain.sizeHint()) << text.toStdString();
        EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint()) << text.toStdString();
        const int own = plain.fontMetrics().horizontalAdvance(text.section(u'\n', 0, 0));
        QList<int> widths;
        for (int w = 20; w <= 420; w += 20) widths << w << w + 1;
        for (int w = own - 24; w <= own + 48; w += 3) widths << std::max(0, w);
        widths << 800 << 1280 << 4000 << 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (const int w : widths) {
                EXPECT_EQ(measured.heightForWidth(w), plain.heightForWidth(w))
                    << text.toStdString() << " at width " << w;
            }
            std::reverse(widths.begin(), widths.end());
        }
        QFont larger = measured.font();
        larger.setPixelSize(31);
        larger.setBold(true);
        measured.setFont(larger);
        plain.setFont(larger);
        EXPECT_EQ(measured.sizeHint(), plain.sizeHint()) << text.toStdString();
        EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint()) << text.toStdString();
        for (const int w : widths) {
            EXPECT_EQ(measured.heightForWidth(w), plain.heightForWidth(w))
                << text.toStdString() << " at width " << w << " in the larger font";
        }
        measured.setContentsMargins(30, 4, 30, 2);
        plain.setContentsMargins(30, 4, 30, 2);
        EXPECT_EQ(measured.sizeHint(), plain.sizeHint()) << text.toStdString();
        EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint()) << text.toStdString();
        for (const int w : widths) {
            EXPECT_EQ(measured.heightForWidth(w), plain.heightForWidth(w))
                << text.toStdString() << " at width " << w << " within margins";
        }
    }
}

// In a column the label takes the plain label's place and draws the same pixels: it measures on a
// document of its own, and paints from the one it selects in.
TEST(ScenarioSduiTextLabelTest, InAColumnItSitsAndPaintsAsThePlainLabel) {
    const QString text = QStringLiteral(
        "本周随访记录：情绪平稳，睡眠改善，食欲恢复。Follow-up notes wrap here.\n第二段");
    for (const int width : {90, 260, 900}) {
        QWidget measuredColumn;
        auto* measured = new ScenarioSduiTextLabel(text, &measuredColumn);
        QWidget plainColumn;
        auto* plain = new QLabel(text, &plainColumn);
        setUpLikeTheLabel(*plain);
        for (QWidget* column : {&measuredColumn, &plainColumn}) {
            auto* layout = new QVBoxLayout(column);
            layout->addWidget(column->findChild<QLabel*>());
            layout->addStretch(1);
            column->resize(width, 500);
            column->show();
            layout->activate();
        }
        EXPECT_EQ(measured->geometry(), plain->geometry()) << "width " << width;
        EXPECT_EQ(measured->grab().toImage(), plain->grab().toImage()) << "width " << width;
        EXPECT_TRUE(measured->textInteractionFlags() & Qt::TextSelectableByMouse);
    }
}

}  // namespace
