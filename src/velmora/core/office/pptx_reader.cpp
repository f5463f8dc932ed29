#include "velmora/core/office/pptx_reader.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>

#include "velmora/core/office/office_archive.h"
#include "velmora/core/office/office_xml.h"

namespace velmora {

namespace {

struct Presentation {
    std::optional<std::pair<qint64, qint64>> slideSize;
    QStringList slideIds;  // relationship ids, in the slide list's order
};

Presentation readPresentation(const QString& text) {
    Presentation presentation;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        xml.readNext();
        if (isStart(xml, office_ns::kPresentation, QLatin1String("sldSz"))) {
            bool okX = false;
            bool okY = false;
            const qint64 cx = xml.attributes().value(QLatin1String("cx")).toLongLong(&okX);
            const qint64 cy = xml.attributes().value(QLatin1String("cy")).toLongLong(&okY);
            if (okX && okY && !presentation.slideSize) presentation.slideSize = std::pair(cx, cy);
        } else if (isStart(xml, office_ns::kPresentation, QLatin1String("sldId"))) {
            presentation.slideIds.append(
                xml.attributes().value(office_ns::kRelationships, QLatin1String("id")).toString());
        }
    }
    checkXml(xml, QStringLiteral("ppt/presentation.xml"));
    return presentation;
}

// Slide parts by the number in their names, for a package without presentation relationships.
QStringList slidePartsByName(const OfficeArchive& archive) {
    static const QRegularExpression number(QStringLiteral("slide(\\d+)\\.xml"));
    QStringList parts;
    for (const QString& name : archive.listFiles(QStringLiteral("ppt/slides/"))) {
        if (name.contains(QLatin1String("slide")) && !name.contains(QLatin1String("Layout")) &&
            !name.contains(QLatin1String("Master"))) {
            parts.append(name);
        }
    }
    const auto numberOf = [](const QString& name) {
        const QRegularExpressionMatch match = number.match(name);
        return match.hasMatch() ? match.captured(1).toLongLong() : 0;
    };
    std::stable_sort(parts.begin(), parts.end(),
                     [&](const QString& a, const QString& b) { return numberOf(a) < numberOf(b); });
    return parts;
}

// The shapes of one slide: each text body's paragraphs, one line each.
QList<PptxTextShape> readShapes(const QString& text, const QString& part) {
    QList<PptxTextShape> shapes;
    QXmlStreamReader xml(text);
    std::optional<QString> body;
    while (!xml.atEnd()) {
        xml.readNext();
        if (isStart(xml, office_ns::kPresentation, QLatin1String("txBody"))) {
            body = QString();
        } else if (!body) {
            continue;
        } else if (isStart(xml, office_ns::kDrawing, QLatin1String("t"))) {
            *body += xml.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (isEnd(xml, office_ns::kDrawing, QLatin1String("p"))) {
            *body += u'\n';
        } else if (isEnd(xml, office_ns::kPresentation, QLatin1String("txBody"))) {
            const QString trimmed = body->trimmed();
            if (!trimmed.isEmpty()) shapes.append({trimmed});
            body.reset();
        }
    }
    checkXml(xml, part);
    return shapes;
}

std::optional<QString> readNotes(OfficeArchive& archive, const QString& slidePart) {
    QString notesPart = slidePart;
    const qsizetype folder = notesPart.indexOf(QLatin1String("ppt/slides/"));
    if (folder >= 0) notesPart.replace(folder, 11, QStringLiteral("ppt/notesSlides/"));
    const qsizetype name = notesPart.indexOf(QLatin1String("slide"));
    if (name >= 0) notesPart.replace(name, 5, QStringLiteral("notesSlide"));
    const std::optional<QString> text = readPart(archive, notesPart);
    if (!text) return std::nullopt;
    QString notes;
    QXmlStreamReader xml(*text);
    while (!xml.atEnd()) {
        xml.readNext();
        if (isStart(xml, office_ns::kDrawing, QLatin1String("t"))) {
            notes += xml.readElementText(QXmlStreamReader::SkipChildElements) + u' ';
        }
    }
    checkXml(xml, notesPart);
    return notes.trimmed();
}

}  // namespace

PptxContent PptxReader::parse(const QByteArray& bytes, const QString& path) {
    OfficeArchive archive(bytes);
    const std::optional<QString> presentationText =
        readPart(archive, QStringLiteral("ppt/presentation.xml"));
    if (!presentationText) {
        throw OfficeFileException(QStringLiteral("Invalid PPTX: missing ppt/presentation.xml"),
                                  path);
    }
    const Presentation presentation = readPresentation(*presentationText);
    const auto relationships = readRelationships(
        archive, QStringLiteral("ppt/_rels/presentation.xml.rels"), QStringLiteral("ppt/"));
    QStringList slideParts;
    if (relationships) {
        for (const QString& id : presentation.slideIds) {
            if (auto it = relationships->find(id); it != relationships->end()) {
                slideParts.append(it.value());
            }
        }
    } else {
        slideParts = slidePartsByName(archive);
    }
    PptxContent content;
    content.slideSize = presentation.slideSize;
    QStringList texts;
    for (const QString& part : slideParts) {
        const std::optional<QString> text = readPart(archive, part);
        if (!text) continue;
        PptxSlide slide;
        slide.shapes = readShapes(*text, part);
        QStringList shapeTexts;
        for (const PptxTextShape& shape : slide.shapes) shapeTexts.append(shape.text);
        slide.text = shapeTexts.join(u'\n');
        slide.notes = readNotes(archive, part);
        texts.append(QStringLiteral("=== Slide %1 ===\n").arg(content.slides.size() + 1) +
                     slide.toPlainText());
        content.slides.append(std::move(slide));
    }
    content.properties = readCoreProperties(archive);
    content.plainText = texts.join(QStringLiteral("\n\n"));
    return content;
}

QCoro::Task<PptxContent> PptxReader::readBytes(QByteArray bytes, QString path) {
    std::function<PptxContent()> work = [bytes, path] { return parse(bytes, path); };
    QString failure = QStringLiteral("Failed to read PPTX file");
    co_return co_await parseOnWorker<PptxContent>(std::move(work), std::move(failure), path);
}

QCoro::Task<PptxContent> PptxReader::readFile(QString path) {
    std::function<PptxContent()> work = [path] { return parse(readFileBytes(path), path); };
    QString failure = QStringLiteral("Failed to read PPTX file");
    co_return co_await parseOnWorker<PptxContent>(std::move(work), std::move(failure), path);
}

}  // namespace velmora
