#include "models/hospital/record_section_text.h"

#include <QRegularExpression>

#include "framework/utils/date_utils.h"

namespace models {

RecordSectionText& RecordSectionText::add(const QString& label, const std::optional<QString>& value,
                                          bool lineFeed) {
    if (!value) return *this;
    _text += QStringLiteral("#### ") + label + QStringLiteral("：");
    if (_layout == Layout::block) _text += QLatin1Char('\n');
    _text += *value;
    if (lineFeed) _text += QLatin1Char('\n');
    return *this;
}

QString recordPlainText(const QString& markdown) {
    static const QRegularExpression kHeadingMark(QStringLiteral("^#{1,6}[ \\t]+"),
                                                 QRegularExpression::MultilineOption);
    QString plain = markdown;
    plain.remove(kHeadingMark);
    return plain;
}

// An unreadable time must not cost the reader the whole record: it is shown as it came.
QString localDateTimeOrRaw(const QString& iso) {
    try {
        return framework::formatLocalDate(iso);
    } catch (const framework::DateFormatError&) {
        return iso;
    }
}

QString localDateOrRaw(const QString& iso) {
    try {
        return framework::formatLocalTime(iso);
    } catch (const framework::DateFormatError&) {
        return iso;
    }
}

}  // namespace models
