#pragma once

#include <QLabel>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include "framework/theme/text_style.h"

namespace chat {

// One inline formatting rule of the chat's light mark-up: what finds a match, what is removed
// from it before it is shown, and the style merged into the body style. Each call makes a fresh
// rule; all patterns are case-sensitive.
struct PatternStyle {
    QRegularExpression marker;
    QRegularExpression matchPattern;
    QString replacement;  // put in place of each marker; always empty
    framework::TextStyle textStyle;

    QString pattern() const { return matchPattern.pattern(); }

    static PatternStyle bold();
    static PatternStyle italic();
    static PatternStyle lineThrough();
    static PatternStyle code();
};

// A run of formatted text: plain, an e-mail address, a link or one of the four styled rules.
struct FormattedSpan {
    enum class Kind { plain, email, link, bold, italic, lineThrough, code };
    Kind kind = Kind::plain;
    QString text;    // as shown, markers removed
    QString target;  // e-mail: "mailto:" + address; link: the address with a scheme
    bool operator==(const FormattedSpan&) const = default;
};

// Splits `text` by the six rules (e-mail, link, bold, italic, line-through, code), searched as
// one alternation over all lines; each match is drawn by the first rule whose own pattern
// matches it whole. Pure; any thread.
QList<FormattedSpan> formatSpans(const QString& text);

// The spans as HTML-escaped rich text in `body`; e-mails and links become anchors "#<index>".
QString formattedHtml(const QList<FormattedSpan>& spans, const framework::TextStyle& body);

// Text with the chat's light mark-up in a rich-text label. A tap on an e-mail address opens the
// mail client; a tap on an http(s) link asks first, showing the full address, and only when
// `linksOpen`; any other scheme stays inert. UI thread only.
class FormattedText : public QLabel {
    Q_OBJECT
public:
    struct Options {
        bool selectable = true;
        bool linksOpen = true;
    };

    FormattedText(const QString& text, const framework::TextStyle& body, Options options,
                  QWidget* parent = nullptr);

    void setText(const QString& text);
    const QList<FormattedSpan>& spans() const { return _spans; }

    // What a tap on span `index` does; exposed for keyboard activation and tests.
    void activate(int index);

    // As wide as the text on one line, up to the label's maximum width: a text in a bubble
    // wraps only where the bubble can grow no further.
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void openAfterConfirm(const QString& target);
    int naturalWidth() const;

    framework::TextStyle _body;
    Options _options;
    QList<FormattedSpan> _spans;
    mutable int _naturalWidth = -1;  // the unwrapped text's width; -1 until measured
};

}  // namespace chat
