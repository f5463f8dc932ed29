// The full-text extraction of any bytes: none exactly when Qt's strict UTF-8 decoder refuses
// them, else the text its regular-expression definition gives over the decoded text (tags to
// spaces, the five entities in one pass, runs of white space to one space, trimmed).

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>
#include <cstddef>
#include <cstdint>

#include "agent_benches/zareve/sources/zareve_europepmc_text_extraction.h"
#include "fuzz_check.h"

namespace {

QString europePmcDefinedText(const QString& xml) {
    static const QRegularExpression tags(QStringLiteral("<[^>]+>"));
    static const QRegularExpression entities(QStringLiteral("&(amp|lt|gt|quot|apos);"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QString untagged = QString(xml).replace(tags, QStringLiteral(" "));
    QString text;
    qsizetype from = 0;
    for (auto it = entities.globalMatch(untagged); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        text += QStringView(untagged).mid(from, match.capturedStart() - from);
        const QStringView name = match.capturedView(1);
        text += name == u"amp"    ? u'&'
                : name == u"lt"   ? u'<'
                : name == u"gt"   ? u'>'
                : name == u"quot" ? u'"'
                                  : u'\'';
        from = match.capturedEnd();
    }
    text += QStringView(untagged).mid(from);
    return text.replace(spaces, QStringLiteral(" ")).trimmed();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QByteArray> text = agent_benches::europePmcExtractText(bytes);
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = strict.decode(bytes);
    fuzzing::check(text.has_value() == !strict.hasError(),
                   "the text is refused exactly when the bytes are not UTF-8");
    if (!text) return 0;
    fuzzing::check(text->size() <= bytes.size(), "the text is never longer than the XML");
    fuzzing::check(*text == europePmcDefinedText(decoded).toUtf8(),
                   "the text is the one its definition gives");
    return 0;
}
