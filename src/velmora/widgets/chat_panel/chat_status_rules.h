#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

namespace framework {
struct ColorScheme;
}

namespace velmora {

// The text rules of the chat's status elements (typing indicator, error banner, usage bar).
// White space is ECMAScript's set (full-width and no-break spaces included). Pure functions.

bool isEcmaWhiteSpace(char16_t c);
// The latest streamed delta with white-space runs as one space, trimmed, cut to 30 code points.
QString _previewStreamingDelta(const QString& delta);
// "59s", "1m 0s", "62m 5s" of whole elapsed seconds.
QString _formatElapsed(qint64 elapsedMs);
// "999", "1.0k", "12.3k".
QString _formatTokens(qint64 count);
// The usage estimate of a text: white-space runs as one space, trimmed, UTF-16 length ÷ 4
// rounded up; 0 for an empty text.
qint64 estimateTextTokens(QStringView text);
// The same estimate of a text read in pieces, in order: a streamed text is read once.
class TextTokenCount {
public:
    void feed(QStringView piece);
    qint64 tokens() const { return (_length + 3) / 4; }

private:
    qint64 _length = 0;
    bool _space = false;
};
// The banner's message for an error text, by the first of its substring tests that matches.
// Texts that match none (or only "Exception:") have their secrets redacted and are cut at 500
// characters.
QString errorBannerMessage(const QString& error);
// The bar's colour at a ratio: the error colour above 0.8, orange above 0.6, else the primary.
QColor usageColor(double ratio, const framework::ColorScheme& scheme);
// "上下文使用量：~" used " / " limit " tokens (" percent with one decimal "%)".
QString usageTooltip(qint64 used, qint64 limit);

}  // namespace velmora
