#include "velmora/widgets/ui_document_view/scenario_sdui_text_label.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QLabel>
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
// the label would give unmeasured, also once more widths were asked than are kept, and after a
// font change.
TEST(ScenarioSduiTextLabelTest, HeightsForWidthsAreThoseOfThePlainLabel) {
    const QString text = QStringLiteral("本周随访记录 17：情绪平稳，睡眠改善，食欲恢复 mixed text");
    ScenarioSduiTextLabel measured(text, nullptr);
    QLabel plain(text);
    setUpLikeTheLabel(plain);
    QList<int> widths;
    for (int w = 20; w <= 420; w += 20) widths << w << w + 1;
    for (int pass = 0; pass < 2; ++pass) {
        for (const int w : widths)
            EXPECT_EQ(measured.heightForWidth(w), plain.heightForWidth(w)) << "width " << w;
        std::reverse(widths.begin(), widths.end());
    }
    QFont larger = measured.font();
    larger.setPixelSize(31);
    measured.setFont(larger);
    plain.setFont(larger);
    for (const int w : widths)
        EXPECT_EQ(measured.heightForWidth(w), plain.heightForWidth(w)) << "width " << w;
}

}  // namespace
