#include "velmora/core/utils/pdf_text.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "support/print_to.h"

namespace {

struct Placed {
    QPointF at;
    QString text;
};

// A real PDF of A4 pages holding the given texts at their points (1200 dpi units).
QByteArray pdfOf(const QList<QList<Placed>>& pages) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (i > 0) writer.newPage();
            for (const Placed& placed : pages.at(i)) painter.drawText(placed.at, placed.text);
        }
    }
    return buffer.data();
}

QStringList nonEmpty(const QStringList& lines) {
    QStringList kept;
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty()) kept << line.trimmed();
    }
    return kept;
}

TEST(PdfTextTest, LinesFollowThePagesInOrderWithoutTrailingBlanks) {
    const QByteArray pdf = pdfOf({{{{600, 1000}, QStringLiteral("Sleep quality index")},
                                   {{600, 1600}, QStringLiteral("睡眠与情绪   ")}},
                                  {{{600, 1000}, QStringLiteral("Second page")}}});
    const std::optional<QStringList> lines = velmora::pdfTextLines(pdf);
    ASSERT_TRUE(lines);
    EXPECT_EQ(nonEmpty(*lines),
              (QStringList{QStringLiteral("Sleep quality index"), QStringLiteral("睡眠与情绪"),
                           QStringLiteral("Second page")}));
    for (const QString& line : *lines) {
        EXPECT_FALSE(!line.isEmpty() && line.back().isSpace()) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1Char('\f')) || line.contains(QLatin1Char('\r')));
    }
}

// Words drawn right first, then left on the same baseline read left to right on one line: the
// page's layout decides, not the order the file draws in.
TEST(PdfTextTest, TheLineIsReadAsThePageShowsIt) {
    const QByteArray pdf =
        pdfOf({{{{6000, 1000}, QStringLiteral("right")}, {{600, 1000}, QStringLiteral("left")}}});
    const std::optional<QStringList> lines = velmora::pdfTextLines(pdf);
    ASSERT_TRUE(lines);
    const QStringList kept = nonEmpty(*lines);
    ASSERT_EQ(kept.size(), 1) << kept.join(u'|').toStdString();
    EXPECT_TRUE(kept.front().startsWith(QStringLiteral("left")));
    EXPECT_TRUE(kept.front().endsWith(QStringLiteral("right")));
}

TEST(PdfTextTest, BytesThatAreNoPdfGiveNothing) {
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("%PDF-1.4 not really"), QByteArray("plain text\n")}) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_EQ(velmora::pdfTextLines(bytes), std::nullopt);
    }
}

}  // namespace
