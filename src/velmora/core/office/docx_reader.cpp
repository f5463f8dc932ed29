#include "velmora/core/office/docx_reader.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <vector>

#include "velmora/core/office/office_archive.h"
#include "velmora/core/office/office_xml.h"

namespace velmora {

namespace {

constexpr int kMaxHeadingLevel = 9;

std::optional<int> headingLevel(const QString& number) {
    bool ok = false;
    const int level = number.toInt(&ok);
    if (!ok || level < 1 || level > kMaxHeadingLevel) return std::nullopt;
    return level;
}

// Style id -> heading level, for the styles named "heading N".
QHash<QString, int> headingStyles(OfficeArchive& archive) {
    QHash<QString, int> levels;
    const QString part = QStringLiteral("word/styles.xml");
    const std::optional<QString> text = readPart(archive, part);
    if (!text) return levels;
    static const QRegularExpression headingName(QStringLiteral("^heading\\s*(\\d+)$"),
                                                QRegularExpression::CaseInsensitiveOption);
    QXmlStreamReader xml(*text);
    QString styleId;
    while (!xml.atEnd()) {
        xml.readNext();
        if (isStart(xml, office_ns::kWord, QLatin1String("style"))) {
            styleId = xml.attributes().value(office_ns::kWord, QLatin1String("styleId")).toString();
        } else if (isEnd(xml, office_ns::kWord, QLatin1String("style"))) {
            styleId.clear();
        } else if (!styleId.isEmpty() && isStart(xml, office_ns::kWord, QLatin1String("name"))) {
            const QString name =
                xml.attributes().value(office_ns::kWord, QLatin1String("val")).toString().trimmed();
            const QRegularExpressionMatch match = headingName.match(name);
            if (match.hasMatch()) {
                if (auto level = headingLevel(match.captured(1))) levels.insert(styleId, *level);
            }
        }
    }
    checkXml(xml, part);
    return levels;
}

DocxParagraph makeParagraph(QString text, const std::optional<QString>& styleId,
                            const QHash<QString, int>& styles) {
    std::optional<int> level;
    if (styleId) {
        if (auto it = styles.find(*styleId); it != styles.end()) level = it.value();
        if (styleId->startsWith(QLatin1String("Heading"))) {
            QString rest = *styleId;
            if (auto explicitLevel = headingLevel(rest.remove(QStringLiteral("Heading")))) {
                level = explicitLevel;
            }
        }
    }
    return {std::move(text), level.has_value(), level};
}

}  // namespace

DocxContent DocxReader::parse(const QByteArray& bytes, const QString& path) {
    OfficeArchive archive(bytes);
    const QString documentPart = QStringLiteral("word/document.xml");
    const std::optional<QString> document = readPart(archive, documentPart);
    if (!document) {
        throw OfficeFileException(QStringLiteral("Invalid DOCX: missing word/document.xml"), path);
    }
    const QHash<QString, int> styles = headingStyles(archive);

    struct OpenParagraph {
        qsizetype slot;
        QString text;
        std::optional<QString> styleId;
    };
    std::vector<OpenParagraph> open;
    // One slot per paragraph in the order they start, so a paragraph comes before the
    // paragraphs of a text box inside it.
    QList<std::optional<DocxParagraph>> placed;
    QXmlStreamReader xml(*document);
    while (!xml.atEnd()) {
        xml.readNext();
        if (isStart(xml, office_ns::kWord, QLatin1String("p"))) {
            placed.append(std::nullopt);
            open.push_back({placed.size() - 1, {}, std::nullopt});
        } else if (open.empty()) {
            continue;
        } else if (isStart(xml, office_ns::kWord, QLatin1String("pStyle"))) {
            if (!open.back().styleId) {
                open.back().styleId =
                    xml.attributes().value(office_ns::kWord, QLatin1String("val")).toString();
            }
        } else if (isStart(xml, office_ns::kWord, QLatin1String("t"))) {
            open.back().text += xml.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (isEnd(xml, office_ns::kWord, QLatin1String("p"))) {
            OpenParagraph done = std::move(open.back());
            open.pop_back();
            if (!done.text.trimmed().isEmpty()) {
                placed[done.slot] = makeParagraph(std::move(done.text), done.styleId, styles);
            }
        }
    }
    checkXml(xml, documentPart);

    DocxContent content;
    QStringList texts;
    for (auto& slot : placed) {
        if (!slot) continue;
        texts.append(slot->text);
        content.paragraphs.append(std::move(*slot));
    }
    content.properties = readCoreProperties(archive);
    content.plainText = texts.join(QStringLiteral("\n\n"));
    if (!content.paragraphs.isEmpty()) {
        content.estimatedPageCount = int((content.paragraphs.size() + 29) / 30);
    }
    return content;
}

QCoro::Task<DocxContent> DocxReader::readBytes(QByteArray bytes, QString path) {
    std::function<DocxContent()> work = [bytes, path] { return parse(bytes, path); };
    QString failure = QStringLiteral("Failed to read DOCX file");
    co_return co_await parseOnWorker<DocxContent>(std::move(work), std::move(failure), path);
}

QCoro::Task<DocxContent> DocxReader::readFile(QString path) {
    std::function<DocxContent()> work = [path] { return parse(readFileBytes(path), path); };
    QString failure = QStringLiteral("Failed to read DOCX file");
    co_return co_await parseOnWorker<DocxContent>(std::move(work), std::move(failure), path);
}

}  // namespace velmora
