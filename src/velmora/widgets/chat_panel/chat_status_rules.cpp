#include "velmora/widgets/chat_panel/chat_status_rules.h"

#include <algorithm>

#include "framework/core/log_redaction.h"
#include "framework/theme/theme_tokens.h"

namespace velmora {

namespace {

constexpr qsizetype previewCodePoints = 30;
constexpr qsizetype bannerLimit = 500;

// The text with white-space runs as one space, without leading or trailing white space.
QString collapsed(QStringView text) {
    QString out;
    out.reserve(text.size());
    bool space = false;
    for (const QChar c : text) {
        if (isEcmaWhiteSpace(c.unicode())) {
            space = true;
            continue;
        }
        if (space && !out.isEmpty()) out += u' ';
        space = false;
        out += c;
    }
    return out;
}

}  // namespace

bool isEcmaWhiteSpace(char16_t c) {
    switch (c) {
        case u'\t':
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case u' ':
        case 0x00A0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0xFEFF:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

QString _previewStreamingDelta(const QString& delta) {
    const QString text = collapsed(delta);
    qsizetype units = 0;
    for (qsizetype points = 0; units < text.size() && points < previewCodePoints; ++points)
        units += text[units].isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.first(units);
}

QString _formatElapsed(qint64 elapsedMs) {
    const qint64 s = std::max<qint64>(0, elapsedMs / 1000);
    if (s < 60) return QString::number(s) + u's';
    return QStringLiteral("%1m %2s").arg(s / 60).arg(s % 60);
}

QString _formatTokens(qint64 count) {
    if (count < 1000) return QString::number(count);
    return QString::number(count / 1000.0, 'f', 1) + u'k';
}

void TextTokenCount::feed(QStringView piece) {
    for (const QChar c : piece) {
        if (isEcmaWhiteSpace(c.unicode())) {
            _space = true;
            continue;
        }
        _length += (_space && _length > 0) ? 2 : 1;
        _space = false;
    }
}

qint64 estimateTextTokens(QStringView text) {
    TextTokenCount count;
    count.feed(text);
    return count.tokens();
}

QString errorBannerMessage(const QString& error) {
    // A client time-out's text is the stream's own English; its number is a duration.
    if (error.contains(QStringLiteral("timed out"), Qt::CaseInsensitive) ||
        error.contains(QStringLiteral("timeout"), Qt::CaseInsensitive))
        return QStringLiteral("生成超时，可能是网络不稳定，请稍后重试");
    if (error.contains(QStringLiteral("401")) || error.contains(QStringLiteral("Invalid API Key")))
        return QStringLiteral("API Key 无效或已过期，请检查模型配置");
    if (error.contains(QStringLiteral("403"))) return QStringLiteral("访问被拒绝，请检查权限配置");
    if (error.contains(QStringLiteral("429"))) return QStringLiteral("请求过于频繁，请稍后重试");
    if (error.contains(QStringLiteral("500")) || error.contains(QStringLiteral("502")) ||
        error.contains(QStringLiteral("503")))
        return QStringLiteral("服务暂时不可用，请稍后重试");
    if (error.contains(QStringLiteral("SocketException")) ||
        error.contains(QStringLiteral("network")))
        return QStringLiteral("网络连接失败，请检查网络");
    QString shown = error;
    if (error.contains(QStringLiteral("Exception:"))) {
        const QString prefix = QStringLiteral("Failed to send message: Exception: ");
        const qsizetype at = shown.indexOf(prefix);
        if (at >= 0) shown.remove(at, prefix.size());
        shown = shown.trimmed();
    }
    shown = framework::redactSecrets(shown);
    if (shown.size() > bannerLimit) {
        qsizetype cut = bannerLimit;
        if (shown[cut - 1].isHighSurrogate()) --cut;
        shown = shown.first(cut);
    }
    return shown;
}

QColor usageColor(double ratio, const framework::ColorScheme& scheme) {
    if (ratio > 0.8) return scheme.error;
    if (ratio > 0.6) return QColor(0xFB, 0x8C, 0x00);
    return scheme.primary;
}

QString usageTooltip(qint64 used, qint64 limit) {
    const double ratio = limit > 0 ? std::clamp(double(used) / double(limit), 0.0, 1.0) : 1.0;
    return QStringLiteral("上下文使用量：~%1 / %2 tokens (%3%)")
        .arg(_formatTokens(used), _formatTokens(limit), QString::number(ratio * 100, 'f', 1));
}

}  // namespace velmora
