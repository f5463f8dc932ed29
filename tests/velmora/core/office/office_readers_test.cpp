#include <gtest/gtest.h>

#include <QFile>

#include "devserver/zip_writer.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "velmora/core/office/office_exception.h"
#include "velmora/core/office/office_file_handler.h"
#include "velmora/core/office/office_file_type.h"

namespace {

using devserver::zipOf;
using testing_support::runTask;
using velmora::OfficeFileException;

const QByteArray kW = "xmlns:x=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
const QByteArray kS =
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const QByteArray kP =
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const QByteArray kRels = "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";

QByteArray paragraph(const QByteArray& style, const QByteArray& runs) {
    const QByteArray props =
        style.isEmpty() ? QByteArray() : "<x:pPr><x:pStyle x:val=\"" + style + "\"/></x:pPr>";
    return "<x:p>" + props + runs + "</x:p>";
}

QByteArray docx(const QByteArray& body, const QByteArray& styles = {}) {
    QList<QPair<QString, QByteArray>> parts = {
        {"word/document.xml", "<?xml version=\"1.0\"?><x:document " + kW + "><x:body>" + body +
                                  "</x:body></x:document>"},
        {"docProps/core.xml",
         "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
         "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
         "xmlns:dcterms=\"http://purl.org/dc/terms/\"><dc:title>Report &amp;amp; notes</dc:title>"
         "<dcterms:created>2025-03-01T09:30:00Z</dcterms:created><dcterms:modified>soon"
         "</dcterms:modified></cp:coreProperties>"},
    };
    if (!styles.isEmpty()) {
        parts.append({"word/styles.xml", "<x:styles " + kW + ">" + styles + "</x:styles>"});
    }
    return zipOf(parts);
}

TEST(OfficeFileTypeTest, ExtensionsNameTheirTypeInAnyCase) {
    using velmora::OfficeFileType;
    EXPECT_EQ(velmora::officeFileTypeFromExtension(".DOCX"), OfficeFileType::docx);
    EXPECT_EQ(velmora::officeFileTypeFromExtension("docx"), OfficeFileType::docx);
    EXPECT_EQ(velmora::officeFileTypeFromPath("/a/b.doc"), OfficeFileType::unknown);
    EXPECT_EQ(velmora::officeFileTypeFromPath("README"), OfficeFileType::unknown);
    EXPECT_EQ(velmora::officeFileTypeFromPath("x.PPTX"), OfficeFileType::pptx);
}

TEST(DocxReaderTest, ParagraphsHeadingsAndTextBoxesReadInDocumentOrder) {
    const QByteArray body =
        paragraph("1", "<x:r><x:t>Intro</x:t></x:r>") +
        paragraph("Heading2", "<x:r><x:t xml:space=\"preserve\"> kept </x:t></x:r>") +
        paragraph("HeadingX", "<x:r><x:t>not a heading</x:t></x:r>") +
        paragraph("", "<x:r><x:t>   </x:t></x:r>") +
        paragraph("",
                  "<x:r><x:t>A &amp;lt; B</x:t></x:r><x:r><x:t>&#233;</x:t></x:r>"
                  "<x:r><x:txbxContent>" +
                      paragraph("", "<x:r><x:t>in the box</x:t></x:r>") +
                      "</x:txbxContent></x:r><x:r><x:t> after</x:t></x:r>");
    const QByteArray styles =
        "<x:style x:type=\"paragraph\" x:styleId=\"1\"><x:name x:val=\"heading 1\"/></x:style>";
    const velmora::DocxContent content = velmora::DocxReader::parse(docx(body, styles), "d.docx");
    ASSERT_EQ(content.paragraphs.size(), 5);
    EXPECT_EQ(content.paragraphs[0].headingLevel, 1);
    EXPECT_EQ(content.paragraphs[1].text, " kept ");
    EXPECT_EQ(content.paragraphs[1].headingLevel, 2);
    EXPECT_FALSE(content.paragraphs[2].isHeading);
    EXPECT_EQ(content.paragraphs[3].text, "A &lt; Bé after");
    EXPECT_EQ(content.paragraphs[4].text, "in the box");
    EXPECT_EQ(content.estimatedPageCount, 1);
    ASSERT_TRUE(content.properties);
    EXPECT_EQ(content.properties->title, "Report &amp; notes");
    EXPECT_TRUE(content.properties->created);
    EXPECT_EQ(content.properties->modified, std::nullopt);

    const QString markdown = velmora::OfficeFileHandler::toMarkdown("d.docx", content);
    EXPECT_EQ(markdown,
              "# Office File Content\nFile: d.docx\nType: docx\n\n## Report &amp; notes\n\n"
              "# Intro\n\n##  kept \n\nnot a heading\n\nA &lt; Bé after\n\nin the box\n\n");
}

TEST(DocxReaderTest, HeadingStyleIdWorksWithoutStylesAndMissingDocumentFails) {
    const auto content = velmora::DocxReader::parse(
        docx(paragraph("Heading2", "<x:r><x:t>H</x:t></x:r>")), "d.docx");
    EXPECT_EQ(content.paragraphs.at(0).headingLevel, 2);
    try {
        velmora::DocxReader::parse(zipOf({{"other.xml", "<a/>"}}), "d.docx");
        ADD_FAILURE();
    } catch (const OfficeFileException& e) {
        EXPECT_EQ(e.message(), "Invalid DOCX: missing word/document.xml");
        EXPECT_EQ(e.filePath(), "d.docx");
    }
}

QByteArray workbook(const QByteArray& sheets) {
    return "<workbook " + kS + "><sheets>" + sheets + "</sheets></workbook>";
}

TEST(XlsxReaderTest, SheetsFollowTheWorkbookAndItsRelationships) {
    const QByteArray sheetA =
        "<worksheet " + kS +
        "><sheetData><row r=\"1\"><c r=\"A1\" s=\"3\"/>"
        "<c r=\"B1\" t=\"s\"><v>2</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>inline</t></is></c>"
        "</row><row r=\"2\"><c r=\"A2\" t=\"b\"><v>0</v></c><c r=\"B2\"><f>SUM(A1)</f><v>4</v>"
        "</c></row></sheetData></worksheet>";
    const QByteArray sheetB = "<worksheet " + kS +
                              "><sheetData><row><c r=\"C3\"><v>x</v></c></row></sheetData>"
                              "</worksheet>";
    const QByteArray bytes = zipOf({
        {"xl/workbook.xml", workbook("<sheet r:id=\"rId7\" sheetId=\"2\" name=\"First\"/>"
                                     "<sheet name=\"Second\" sheetId=\"1\" r:id=\"rId3\"/>")},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships " + kRels +
             "><Relationship Id=\"rId3\" Target=\"worksheets/sheet1.xml\"/>"
             "<Relationship Id=\"rId7\" Target=\"/xl/worksheets/sheet2.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml",
         "<sst " + kS +
             "><si><t>zero</t></si><si><t>one</t></si><si><r><t>tw</t></r><r><t>o"
             "</t></r></si></sst>"},
        {"xl/worksheets/sheet1.xml", sheetB},
        {"xl/worksheets/sheet2.xml", sheetA},
    });
    const velmora::XlsxContent content = velmora::XlsxReader::parse(bytes, "b.xlsx");
    ASSERT_EQ(content.sheets.size(), 2);
    const velmora::XlsxSheet& first = content.sheets[0];
    EXPECT_EQ(first.name, "First");
    ASSERT_EQ(first.rows.size(), 2);
    ASSERT_EQ(first.rows[0].size(), 3);
    ASSERT_TRUE(first.rows[0][0]);
    EXPECT_TRUE(first.rows[0][0]->isEmpty());
    EXPECT_EQ(first.rows[0][1]->value, "two");
    EXPECT_EQ(first.rows[0][2]->value, "inline");
    EXPECT_EQ(first.rows[0][2]->type, velmora::XlsxCellType::string);
    EXPECT_EQ(first.rows[1][0]->value, "FALSE");
    EXPECT_EQ(first.rows[1][1]->formula, "SUM(A1)");
    EXPECT_EQ(first.rows[1][1]->toDouble(), 4.0);
    EXPECT_EQ(first.toPlainText(), "\ttwo\tinline\nFALSE\t4\t");
    const velmora::XlsxSheet& second = content.sheets[1];
    EXPECT_EQ(second.toPlainText(), "\t\t\n\t\t\n\t\tx");
    EXPECT_TRUE(content.plainText.startsWith("=== First ===\n"));
}

TEST(XlsxReaderTest, WithoutRelationshipsSheetsMapByPositionAndAnEmptySheetHasAnEmptyBlock) {
    const QByteArray bytes = zipOf({
        {"xl/workbook.xml", workbook("<sheet name=\"Only\" sheetId=\"1\" r:id=\"rId1\"/>")},
        {"xl/worksheets/sheet1.xml", "<worksheet " + kS + "><sheetData/></worksheet>"},
    });
    const auto content = velmora::XlsxReader::parse(bytes, "b.xlsx");
    ASSERT_EQ(content.sheets.size(), 1);
    EXPECT_TRUE(content.sheets[0].rows.isEmpty());
    EXPECT_EQ(
        velmora::OfficeFileHandler::toMarkdown("b.xlsx", content),
        "# Office File Content\nFile: b.xlsx\nType: xlsx\n\n## Sheet: Only\n\n```\n\n```\n\n");
}

TEST(XlsxReaderTest, AFarAwayCellIsBoundedToAMillionCells) {
    const QByteArray bytes = zipOf({
        {"xl/workbook.xml", workbook("<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>")},
        {"xl/worksheets/sheet1.xml",
         "<worksheet " + kS +
             "><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
             "<row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c></row>"
             "<row><c r=\"ZZZZZZZZZZZZZZ1\"><v>3</v></c></row></sheetData>"
             "</worksheet>"},
    });
    const auto content = velmora::XlsxReader::parse(bytes, "b.xlsx");
    const velmora::XlsxSheet& sheet = content.sheets.at(0);
    EXPECT_EQ(sheet.rows.size(), 61);
    EXPECT_EQ(sheet.rows[0].size(), 16384);
    EXPECT_TRUE(sheet.toPlainText().endsWith(
        "\n(rows 62–1048576 not shown: the sheet's grid exceeds 1,000,000 cells)"));
}

QByteArray slide(const QByteArray& texts) {
    return "<p:sld " + kP + "><p:cSld><p:spTree><p:sp><p:txBody><a:p><a:r><a:t>" + texts +
           "</a:t></a:r></a:p><a:p><a:r><a:t>second</a:t></a:r></a:p></p:txBody></p:sp>"
           "<p:sp><p:txBody><a:p><a:r><a:t> </a:t></a:r></a:p></p:txBody></p:sp></p:spTree>"
           "</p:cSld></p:sld>";
}

TEST(PptxReaderTest, SlidesComeInTheSlideListOrderWithTheirNotes) {
    const QByteArray bytes = zipOf({
        {"ppt/presentation.xml", "<p:presentation " + kP +
                                     "><p:sldIdLst><p:sldId id=\"257\" r:id=\"rId9\"/>"
                                     "<p:sldId id=\"256\" r:id=\"rId2\"/></p:sldIdLst>"
                                     "<p:sldSz cy=\"6858000\" cx=\"12192000\"/></p:presentation>"},
        {"ppt/_rels/presentation.xml.rels",
         "<Relationships " + kRels +
             "><Relationship Id=\"rId2\" Target=\"slides/slide1.xml\"/>"
             "<Relationship Id=\"rId9\" Target=\"slides/slide2.xml\"/></Relationships>"},
        {"ppt/slides/slide1.xml", slide("one")},
        {"ppt/slides/slide2.xml", slide("two")},
        {"ppt/notesSlides/notesSlide2.xml",
         "<p:notes " + kP + "><a:t>say</a:t><a:t>this</a:t></p:notes>"},
    });
    const velmora::PptxContent content = velmora::PptxReader::parse(bytes, "s.pptx");
    ASSERT_EQ(content.slides.size(), 2);
    EXPECT_EQ(content.slides[0].text, "two\nsecond");
    EXPECT_EQ(content.slides[0].notes, "say this");
    EXPECT_EQ(content.slides[1].shapes.size(), 1);
    const std::pair<qint64, qint64> size(12192000, 6858000);
    EXPECT_EQ(content.slideSize, size);
    EXPECT_EQ(velmora::OfficeFileHandler::toMarkdown("s.pptx", content),
              "# Office File Content\nFile: s.pptx\nType: pptx\n\n"
              "## Slide 1\n\ntwo\nsecond\n\n[Notes: say this]\n\n> Speaker Notes: say this\n\n"
              "## Slide 2\n\none\nsecond\n\n");
}

TEST(PptxReaderTest, WithoutRelationshipsSlidesSortByTheNumberInTheirNames) {
    const QByteArray bytes = zipOf({
        {"ppt/presentation.xml", "<p:presentation " + kP + "/>"},
        {"ppt/slides/slide10.xml", slide("ten")},
        {"ppt/slides/slideLayout1.xml", slide("layout")},
        {"ppt/slides/slide2.xml", slide("two")},
    });
    const auto content = velmora::PptxReader::parse(bytes, "s.pptx");
    ASSERT_EQ(content.slides.size(), 2);
    EXPECT_EQ(content.slides[0].text, "two\nsecond");
    EXPECT_EQ(content.slides[1].text, "ten\nsecond");
}

TEST(OfficeArchiveTest, ZipBombsAndBadArchivesFailToExtract) {
    const QByteArray bomb = zipOf({{"word/document.xml", QByteArray(51 * 1024 * 1024, ' ')}});
    ASSERT_LT(bomb.size(), 1024 * 1024);
    QList<QPair<QString, QByteArray>> many;
    for (int i = 0; i <= 10000; ++i) many.append({QStringLiteral("e%1").arg(i), "x"});
    const std::pair<QByteArray, const char*> cases[] = {
        {bomb, "50 MiB"},
        {zipOf(many), "10000 entries"},
        {"not a zip at all", ""},
    };
    for (const auto& [bytes, cause] : cases) {
        try {
            velmora::DocxReader::parse(bytes, "d.docx");
            ADD_FAILURE() << cause;
        } catch (const OfficeFileException& e) {
            EXPECT_EQ(e.message(), "Failed to extract ZIP archive");
            ASSERT_TRUE(e.cause());
            EXPECT_TRUE(e.cause()->contains(QLatin1String(cause))) << e.cause()->toStdString();
            EXPECT_EQ(e.filePath(), std::nullopt);
        }
    }
}

class OfficeFileHandlerTest : public testing_support::TempDirTest {};

TEST_F(OfficeFileHandlerTest, ReadsFilesByTheirTypeAndReportsEachFailure) {
    QFile file(path("r.docx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(docx(paragraph("", "<x:r><x:t>Hello</x:t></x:r>")));
    file.close();
    velmora::OfficeFileHandler handler;
    const QString text = runTask(handler.extractForAI(path("r.docx")));
    EXPECT_TRUE(text.endsWith("Hello\n\n"));
    EXPECT_THROW(runTask(handler.extractForAI(path("r.txt"))),
                 velmora::UnsupportedOfficeFileTypeException);
    try {
        runTask(handler.readFile(path("missing.xlsx")));
        ADD_FAILURE();
    } catch (const OfficeFileException& e) {
        EXPECT_EQ(e.message(), "File not found");
    }
    QFile broken(path("b.pptx"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(zipOf({{"ppt/presentation.xml", "<p:presentation " + kP + "><p:oops>"}}));
    broken.close();
    try {
        runTask(handler.readFile(path("b.pptx")));
        ADD_FAILURE();
    } catch (const OfficeFileException& e) {
        EXPECT_EQ(e.message(), "Failed to read PPTX file");
        EXPECT_EQ(e.filePath(), path("b.pptx"));
        EXPECT_TRUE(e.cause());
    }
}

}  // namespace
