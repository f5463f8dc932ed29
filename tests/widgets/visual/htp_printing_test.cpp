#include "widgets/visual/htp_printing.h"

#include <gtest/gtest.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

#include "framework/data/network/http/app_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "widgets/visual/barcode_vector.h"
#include "widgets/visual/htp_entries.h"
#include "widgets/visual/htp_print_document.h"

namespace {

using framework::Json;
using widgets::HtpPrintDocument;

struct PdfPages {
    QStringList texts;
    QList<QSizeF> sizes;
};

PdfPages readPdf(const QByteArray& pdf) {
    PdfPages out;
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(pdf.constData(), int(pdf.size())));
    if (!doc) return out;
    for (int i = 0; i < doc->pages(); ++i) {
        std::unique_ptr<poppler::page> page(doc->create_page(i));
        const poppler::byte_array utf8 = page->text().to_utf8();
        out.texts << QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        const poppler::rectf r = page->page_rect();
        out.sizes << QSizeF(std::round(r.width()), std::round(r.height()));
    }
    return out;
}

QString saveBeside(const QString& name, const QByteArray& bytes) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + name);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

models::CategoryItemData entry(qint64 id, QString key, QString text, Json value) {
    models::CategoryItemData e;
    e.nodeId = id;
    e.key = std::move(key);
    e.text = std::move(text);
    e.value = std::move(value);
    return e;
}

widgets::HtpPrintContent content(int paragraphs) {
    widgets::HtpPrintContent c;
    c.reportId = 9101;
    c.createTime = 1'700'000'000'000;
    QStringList lines;
    for (int i = 0; i < paragraphs; ++i)
        lines << QStringLiteral("第%1段：房屋完整，树木挺拔。").arg(i);
    c.reportText = lines.join(u'\n');
    c.entries = {entry(1, "name", "姓名", "张三"), entry(2, "none", "隐藏", "x"),
                 entry(3, "htpUserNumber", "编号", "HTP2024001")};
    c.numberEntry = c.entries.last();
    c.surveyUrl = QStringLiteral("https://survey.example/htp");
    return c;
}

TEST(HtpPrintDocumentTest, TwoPagesCarryTitleFirstAndSignaturesLast) {
    struct Case {
        QPageLayout layout;
        QSizeF points;
        QString name;
    };
    for (const Case& c : {Case{HtpPrintDocument::a4Layout(), {595, 842}, "a4"},
                          Case{HtpPrintDocument::letterLayout(), {612, 792}, "letter"}}) {
        // Grow the report until it needs exactly two pages.
        int paragraphs = 10;
        while (HtpPrintDocument(content(paragraphs), c.layout).pageCount() < 2) paragraphs += 5;
        const HtpPrintDocument doc(content(paragraphs), c.layout);
        ASSERT_EQ(doc.pageCount(), 2) << c.name.toStdString();
        const QByteArray pdf = doc.pdf();
        saveBeside(QStringLiteral("htp_printout_%1.pdf").arg(c.name), pdf);
        const PdfPages pages = readPdf(pdf);
        ASSERT_EQ(pages.texts.size(), 2);
        EXPECT_EQ(pages.sizes[0], c.points);
        EXPECT_TRUE(pages.texts[0].contains("房树人测评报告单"));
        EXPECT_FALSE(pages.texts[1].contains("房树人测评报告单"));
        EXPECT_TRUE(pages.texts[0].contains("HTP2024001")) << "the barcode's text";
        EXPECT_FALSE(pages.texts[1].contains("HTP2024001"));
        EXPECT_FALSE(pages.texts[0].contains("报告人:"));
        EXPECT_TRUE(pages.texts[1].contains("报告人:"));
        EXPECT_TRUE(pages.texts[1].contains("日期:"));
        // The extracted text drops the blanks around "/".
        EXPECT_TRUE(pages.texts[0].contains("1/2"));
        EXPECT_TRUE(pages.texts[1].contains("2/2"));
        EXPECT_TRUE(pages.texts[0].contains("报告编号：9101"));
        EXPECT_TRUE(pages.texts[0].contains("姓名 :"));
        EXPECT_TRUE(pages.texts[0].contains("张三"));
        EXPECT_FALSE(pages.texts[0].contains("隐藏"));
        EXPECT_TRUE(pages.texts.join("").contains("投射类提示具有一定的主观性"));
        EXPECT_TRUE(pages.texts.join("").contains("第0段：房屋完整，树木挺拔。"))
            << "copied text is the text printed";
    }
}

TEST(HtpPrintDocumentTest, EdgeCasesOfTheFirstPage) {
    struct Case {
        const char* name;
        std::function<void(widgets::HtpPrintContent&)> change;
        QStringList present;
        QStringList absent;
    };
    const Case cases[] = {
        {"no number entry",
         [](auto& c) {
             c.numberEntry.reset();
             c.entries.removeLast();
         },
         {"房树人测评报告单"},
         {"HTP2024001", "0000000000000000"}},
        {"number without value",
         [](auto& c) { c.numberEntry->value = Json(); },
         {"0000000000000000"},
         {}},
        {"no final report", [](auto& c) { c.reportText.reset(); }, {"无报告内容"}, {}},
        {"no time", [](auto& c) { c.createTime = 0; }, {"测评时间：/"}, {}},
        {"no entries", [](auto& c) { c.entries.clear(); }, {"报告编号"}, {"姓名"}},
    };
    for (const Case& c : cases) {
        auto in = content(1);
        c.change(in);
        const PdfPages pages = readPdf(HtpPrintDocument(in, HtpPrintDocument::a4Layout()).pdf());
        ASSERT_EQ(pages.texts.size(), 1) << c.name;
        for (const QString& t : c.present) EXPECT_TRUE(pages.texts[0].contains(t)) << c.name;
        for (const QString& t : c.absent) EXPECT_FALSE(pages.texts[0].contains(t)) << c.name;
    }
}

TEST(HtpPrintDocumentTest, BarcodesComeAsRectangles) {
    using Kind = widgets::BarcodeVector::Kind;
    for (const Kind kind : {Kind::code128, Kind::qrCode}) {
        const auto code = widgets::BarcodeVector::encode(kind, "HTP2024001");
        ASSERT_TRUE(code);
        EXPECT_GT(code->bars.size(), 5);
        EXPECT_FALSE(code->size.isEmpty());
        EXPECT_FALSE(widgets::BarcodeVector::encode(kind, QByteArray()));
    }
}

TEST(HtpPrintingNameTest, DocumentNameKeepsTheSlashOnlyOnScreen) {
    EXPECT_EQ(widgets::HtpPrinting::documentName(0), "房树人测评报告单_/.pdf");
    EXPECT_EQ(widgets::HtpPrinting::fileNameOf("房树人测评报告单_/.pdf"), "房树人测评报告单__.pdf");
    EXPECT_EQ(widgets::HtpPrinting::fileNameOf("a\\b"), "a_b");
}

class HtpPrintingTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        files = std::make_shared<framework::AppApi>(dioClient);
    }
    std::shared_ptr<framework::AppApi> files;
};

TEST_F(HtpPrintingTest, TheDrawingIsPrintedOnlyWithTheSwitchAndOnceLoaded) {
    models::HtpReport report;
    report.data.url = "htp/drawing.png";
    report.report = QStringLiteral("最终报告");
    const QString kvs = QString::fromStdString(
        Json::array({{{"nodeId", 1}, {"icon", ""}, {"key", "htpUserNumber"}, {"text", "编号"}}})
            .dump());
    widgets::HtpPrinting printing(files, report, {}, kvs, 0, 9101);
    printing.resize(600, 900);
    printing.show();
    EXPECT_TRUE(printing.numberEntry());

    printing.setPrintsPicture(true);
    auto hasDrawing = [&] {
        return readPdf(printing._generatePdf(widgets::HtpPrinting::Format::a4))
            .texts.join("")
            .contains("息");  // of the vertical "画图信息"
    };
    if (!printing.hasPicture()) {
        EXPECT_FALSE(hasDrawing()) << "switch on before the drawing";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return printing.hasPicture(); }, 10000));
    EXPECT_TRUE(hasDrawing());
    saveBeside("htp_printout_drawing.pdf", printing._generatePdf(widgets::HtpPrinting::Format::a4));

    const HtpPrintDocument* with = &printing.document(widgets::HtpPrinting::Format::a4);
    printing.setPrintsPicture(false);
    EXPECT_FALSE(hasDrawing());
    printing.setPrintsPicture(true);
    EXPECT_EQ(&printing.document(widgets::HtpPrinting::Format::a4), with) << "kept per switch";
    EXPECT_NE(&printing.document(widgets::HtpPrinting::Format::letter), with);
    QApplication::processEvents();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
    EXPECT_TRUE(printing.grab().save(dir + QStringLiteral("/htp_printing.png")));
}

}  // namespace
