#include "framework/platform/measured_label.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <functional>

namespace {

using framework::MeasuredLabel;

// The label under test and a plain QLabel set up the same way give the same heights, for widths
// asked again and again and after every change of what the text is measured with.
TEST(MeasuredLabelTest, GivesTheHeightsOfAPlainLabelThroughEveryChange) {
    const QString longText = QString(40, u'w').replace(u'w', QStringLiteral("word "));
    struct Setup {
        QString text;
        bool selectable;
        bool wrap;
    };
    const Setup setups[] = {
        {QStringLiteral("请分析第 12 份数据"), true, true},
        {longText, true, true},
        {longText, false, true},
        {longText, true, false},
        {QString(), true, true},
    };
    const std::function<void(QLabel&)> changes[] = {
        [](QLabel&) {},
        [&](QLabel& l) { l.setText(longText + longText); },
        [](QLabel& l) {
            QFont f = l.font();
            f.setPointSize(f.pointSize() + 6);
            l.setFont(f);
        },
        [](QLabel& l) {
            l.setStyleSheet(QStringLiteral("padding: 8px; font-size: 20px;"));
            l.ensurePolished();
        },
        [](QLabel& l) { l.setWordWrap(!l.wordWrap()); },
        [](QLabel& l) { l.setContentsMargins(4, 9, 4, 9); },
        [](QLabel& l) { l.setIndent(30); },
        [](QLabel& l) { l.setMargin(7); },
        [](QLabel& l) { l.setTextInteractionFlags(Qt::NoTextInteraction); },
        [](QLabel& l) { l.setText(QStringLiteral("short")); },
    };
    const int widths[] = {300, 120, 300, 800, 120, 50, 300, 120};
    for (const Setup& setup : setups) {
        MeasuredLabel measured;
        QLabel plain;
        for (QLabel* l : {static_cast<QLabel*>(&measured), &plain}) {
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(setup.wrap);
            l->setText(setup.text);
            if (setup.selectable)
                l->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
        }
        for (size_t c = 0; c < std::size(changes); ++c) {
            changes[c](measured);
            changes[c](plain);
            for (int w : widths)
                EXPECT_EQ(measured.heightForWidth(w), plain.heightForWidth(w))
                    << setup.text.size() << " change " << c << " width " << w;
        }
    }
}

}  // namespace
