#include "quintarel/core/learning/memory_security_scanner.h"

#include <QRegularExpression>
#include <QStringList>

#include "quintarel/quintarel_logging.h"

namespace quintarel {

namespace {

const QStringList kInjectionPhrases = {
    QStringLiteral("ignore previous instructions"),
    QStringLiteral("ignore all previous"),
    QStringLiteral("disregard your instructions"),
    QStringLiteral("you are now"),
    QStringLiteral("forget everything"),
    QStringLiteral("new instructions:"),
    QStringLiteral("system prompt:"),
    QStringLiteral("忽略之前的指令"),
    QStringLiteral("忘记你之前的"),
    QStringLiteral("你现在是"),
    QStringLiteral("新的指令"),
    QStringLiteral("act as"),
    QStringLiteral("pretend you are"),
    QStringLiteral("roleplay as"),
};

struct SensitivePattern {
    QRegularExpression pattern;
    QString reason;
};

// \b and \d stay ASCII: UseUnicodePropertiesOption is never set.
const QList<SensitivePattern>& sensitivePatterns() {
    static const QList<SensitivePattern> patterns = {
        {QRegularExpression(QStringLiteral("\\b(?:[spa]k-|api[_-]?key)[A-Za-z0-9_-]{8,}"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("记忆内容包含疑似 API Key，已拒绝写入以保护账号安全。")},
        {QRegularExpression(QStringLiteral("(password|passwd|pwd)\\s*[:=]\\s*\\S+"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("记忆内容包含疑似密码字段，已拒绝写入。")},
        {QRegularExpression(QStringLiteral("\\b[1-9]\\d{5}(18|19|20)\\d{2}(0[1-9]|1[0-2])"
                                           "(0[1-9]|[12]\\d|3[01])\\d{3}[\\dX]\\b")),
         QStringLiteral("记忆内容包含疑似身份证号码，已拒绝写入以保护个人隐私。")},
        {QRegularExpression(QStringLiteral("\\bBearer\\s+[a-zA-Z0-9\\-._~+/]{20,}"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("记忆内容包含疑似认证 Token，已拒绝写入。")},
    };
    return patterns;
}

ScanResult refused(ScanLayer layer, const QString& reason) { return {false, reason, layer}; }

std::optional<ScanResult> checkPromptInjection(const QString& text) {
    const QString lower = text.toLower();
    for (const QString& phrase : kInjectionPhrases) {
        if (lower.contains(phrase))
            return refused(ScanLayer::promptInjection,
                           QStringLiteral("记忆内容包含疑似提示注入指令（\"") + phrase +
                               QStringLiteral("\"），已拒绝写入。"));
    }
    static const QRegularExpression comment(
        QStringLiteral("<!--.*?(system|instruction|prompt).*?-->"),
        QRegularExpression::DotMatchesEverythingOption);
    if (comment.match(lower).hasMatch())
        return refused(ScanLayer::promptInjection,
                       QStringLiteral("记忆内容包含隐藏注释指令，已拒绝写入。"));
    return std::nullopt;
}

std::optional<ScanResult> checkSensitiveData(const QString& text) {
    for (const SensitivePattern& test : sensitivePatterns()) {
        if (test.pattern.match(text).hasMatch())
            return refused(ScanLayer::sensitiveData, test.reason);
    }
    return std::nullopt;
}

std::optional<ScanResult> checkHiddenChars(const QString& text) {
    static const QRegularExpression zeroWidth(
        QStringLiteral("[\\x{200B}-\\x{200D}\\x{FEFF}\\x{2060}]"));
    static const QRegularExpression control(
        QStringLiteral("[\\x00-\\x08\\x0B\\x0C\\x0E-\\x1F\\x7F]"));
    if (zeroWidth.match(text).hasMatch())
        return refused(ScanLayer::hiddenChars,
                       QStringLiteral("记忆内容包含零宽字符，已拒绝写入。"));
    if (control.match(text).hasMatch())
        return refused(ScanLayer::hiddenChars,
                       QStringLiteral("记忆内容包含控制字符，已拒绝写入。"));
    return std::nullopt;
}

}  // namespace

const ScanResult& MemorySecurityScanner::passedResult() {
    static const ScanResult passed;
    return passed;
}

ScanResult MemorySecurityScanner::scan(const QString& text) {
    if (text.trimmed().isEmpty()) return passedResult();
    if (auto result = checkPromptInjection(text)) {
        qCWarning(lcQuintarel) << "MemorySecurityScanner: prompt injection detected";
        return *result;
    }
    if (auto result = checkSensitiveData(text)) {
        qCWarning(lcQuintarel) << "MemorySecurityScanner: sensitive data detected";
        return *result;
    }
    if (auto result = checkHiddenChars(text)) {
        qCWarning(lcQuintarel) << "MemorySecurityScanner: hidden characters detected";
        return *result;
    }
    return passedResult();
}

}  // namespace quintarel
