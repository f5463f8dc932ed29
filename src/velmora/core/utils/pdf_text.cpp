#include "velmora/core/utils/pdf_text.h"

#include <poppler-document.h>
#include <poppler-page.h>

#include <QString>
#include <memory>
#include <vector>

namespace velmora {

namespace {

QString withoutTrailingBlanks(const QString& line) {
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace()) --end;
    return line.left(end);
}

}  // namespace

std::optional<QStringList> pdfTextLines(const QByteArray& bytes) {
    // poppler reads from the vector while the document lives.
    std::vector<char> data(bytes.begin(), bytes.end());
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_data(&data));
    if (!document || document->is_locked()) return std::nullopt;
    QStringList lines;
    for (int i = 0; i < document->pages(); ++i) {
        const std::unique_ptr<poppler::page> page(document->create_page(i));
        if (!page) continue;
        const poppler::byte_array utf8 =
            page->text(page->page_rect(), poppler::page::physical_layout).to_utf8();
        const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        // Pages end with a form feed; line ends may be "\r\n".
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            QString cleaned = line;
            cleaned.remove(QLatin1Char('\f'));
            lines.append(withoutTrailingBlanks(cleaned));
        }
    }
    return lines;
}

}  // namespace velmora
