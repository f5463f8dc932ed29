#pragma once

#include <QString>
#include <optional>

namespace models {

// The Markdown form of a hospital record: one "#### <label>：" section per present field, in the
// order the sections are added. An absent value adds nothing; an empty text still adds its
// section. Values go in verbatim.
class RecordSectionText {
public:
    enum class Layout {
        block,   // heading, line feed, value, line feed
        inline_  // heading, value, line feed
    };

    explicit RecordSectionText(Layout layout) : _layout(layout) {}

    // `lineFeed` false leaves the line feed after the value out (a record's closing time).
    RecordSectionText& add(const QString& label, const std::optional<QString>& value,
                           bool lineFeed = true);

    const QString& text() const { return _text; }

private:
    Layout _layout;
    QString _text;
};

// A record's Markdown text for reading as plain text: the heading marks ("#### ") that open its
// lines left out, everything else as it is.
QString recordPlainText(const QString& markdown);

// A server's date-time text as "yyyy-MM-dd HH:mm", or the text itself when it is no date.
QString localDateTimeOrRaw(const QString& iso);
// A server's date text as "yyyy-MM-dd", or the text itself when it is no date.
QString localDateOrRaw(const QString& iso);

}  // namespace models
