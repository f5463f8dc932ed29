#include "solution/ui/laid_out_label.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>

namespace {

using solution::LaidOutLabel;

struct LabelLook {
    const char* text;
    int pixelSize;
    int weight;
    bool wrap;
    Qt::Alignment alignment;
};

void dressLabel(QLabel& label, const LabelLook& look, const QColor& colour) {
    label.setTextFormat(Qt::PlainText);
    label.setText(QString::fromUtf8(look.text));
    label.setWordWrap(look.wrap);
    if (look.alignment) label.setAlignment(look.alignment);
    QFont font = label.font();
    font.setPixelSize(look.pixelSize);
    font.setWeight(QFont::Weight(look.weight));
    label.setFont(font);
    QPalette p = label.palette();
    p.setColor(QPalette::WindowText, colour);
    label.setPalette(p);
}

QImage labelPicture(QWidget& widget, const QSize& size) {
    widget.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

// What the label draws is what a QLabel of the same text, font, colour, wrapping and alignment
// draws, pixel for pixel: at its preferred size, narrower than a line, too low for its lines
// (clipped) and after its text, font and width change.
TEST(LaidOutLabel, PaintsWhatAQLabelPaints) {
    const LabelLook looks[] = {
        {"处于同龄常模的中等偏上水平，结合工具证据与常模版本综合解释", 13, 400, true, {}},
        {"Attention index 52.34 · percentile 84.6 of the adult norm", 12, 700, true, {}},
        {"一行\n两行\t制表符\r回车", 14, 600, true, Qt::AlignCenter},
        {"名称\t数值\t单位", 13, 400, true, {}},
        {"qc-00017 · S-17 · 2025-01-01 08:00", 11, 400, false, {}},
        {"Averyveryverylongwordwithoutanyspaceatalltobreak 与中文", 12, 400, true,
         Qt::AlignRight | Qt::AlignTop},
        {"  leading and trailing  ", 13, 400, false, Qt::AlignHCenter | Qt::AlignBottom},
        {"共 10,000 条", 22, 700, false, Qt::AlignRight | Qt::AlignVCenter},
    };
    const QColor colour(0xFF3D6DF5u);
    for (const LabelLook& look : looks) {
        SCOPED_TRACE(look.text);
        QLabel reference;
        LaidOutLabel label;
        dressLabel(reference, look, colour);
        dressLabel(label, look, colour);
        const QSize preferred = reference.sizeHint();
        ASSERT_EQ(label.sizeHint(), preferred);
        for (const QSize size : {preferred, QSize(90, reference.heightForWidth(90)), QSize(160, 10),
                                 QSize(preferred.width() + 37, 61)}) {
            SCOPED_TRACE(
                QStringLiteral("%1×%2").arg(size.width()).arg(size.height()).toStdString());
            EXPECT_EQ(labelPicture(label, size), labelPicture(reference, size));
        }
        // Again after a change of text, of font and of width.
        for (QLabel* l : {static_cast<QLabel*>(&reference), static_cast<QLabel*>(&label)}) {
            l->setText(l->text() + QStringLiteral(" 更多"));
            QFont bigger = l->font();
            bigger.setPixelSize(look.pixelSize + 3);
            l->setFont(bigger);
        }
        const QSize changed(preferred.width() - 11,
                            reference.heightForWidth(preferred.width() - 11));
        EXPECT_EQ(labelPicture(label, changed), labelPicture(reference, changed));
        // Disabled text paints as QLabel does it, whatever the style.
        reference.setEnabled(false);
        label.setEnabled(false);
        EXPECT_EQ(labelPicture(label, changed), labelPicture(reference, changed));
    }
}

// The label measures as a QLabel of the same text, font, wrapping, alignment, margins and size
// limits does: its hints, and its height at widths from none to more than a line.
TEST(LaidOutLabel, MeasuresAsAQLabelMeasures) {
    const LabelLook looks[] = {
        {"执行时间 2025-01-01 08:00", 12, 400, true, {}},
        {"处于同龄常模的中等偏上水平，结合工具证据与常模版本综合解释，不单独形成诊断结论。",
         13,
         400,
         true,
         {}},
        {"Attention index 52.34 · percentile 84.6 of the adult norm, read with its limits", 12, 700,
         true, Qt::AlignRight},
        {"一行\n两行\t制表符\r回车", 14, 600, true, Qt::AlignCenter},
        {"名称\t数值\t单位", 13, 400, true, {}},
        {"trailing spaces      \nthen a line", 13, 400, true, {}},
        {"Averyveryverylongwordwithoutanyspaceatalltobreak 与中文", 12, 400, true, {}},
        {"  leading and trailing  ", 13, 400, false, Qt::AlignHCenter | Qt::AlignBottom},
        {"Wolf ffi fj Ty.", 30, 400, true, {}},
        {"共 10,000 条", 22, 700, false, Qt::AlignRight | Qt::AlignVCenter},
    };
    struct Frame {
        int margin;
        QMargins contents;
        int minimumWidth;
        int maximumWidth;
    };
    const Frame frames[] = {
        {0, {}, 0, QWIDGETSIZE_MAX},
        {3, {4, 2, 6, 1}, 0, QWIDGETSIZE_MAX},
        {0, {}, 120, QWIDGETSIZE_MAX},
        {0, {}, 0, 150},
    };
    const QColor colour(0xFF3D6DF5u);
    for (const LabelLook& look : looks) {
        for (const Frame& frame : frames) {
            SCOPED_TRACE(QStringLiteral("%1 · margin %2 · min %3 · max %4")
                             .arg(QString::fromUtf8(look.text))
                             .arg(frame.margin)
                             .arg(frame.minimumWidth)
                             .arg(frame.maximumWidth)
                             .toStdString());
            QLabel reference;
            LaidOutLabel label;
            for (QLabel* l : {static_cast<QLabel*>(&reference), static_cast<QLabel*>(&label)}) {
                dressLabel(*l, look, colour);
                l->setMargin(frame.margin);
                l->setContentsMargins(frame.contents);
                l->setMinimumWidth(frame.minimumWidth);
                l->setMaximumWidth(frame.maximumWidth);
            }
            EXPECT_EQ(label.sizeHint(), reference.sizeHint());
            EXPECT_EQ(label.minimumSizeHint(), reference.minimumSizeHint());
            for (const int width : {0, 1, 37, 90, 161, 300, 561, 2000})
                EXPECT_EQ(label.heightForWidth(width), reference.heightForWidth(width)) << width;
        }
    }
}

}  // namespace
