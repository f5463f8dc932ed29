#include "framework/theme/drisk_markdown_theme_data.h"

namespace framework {

namespace {

QColor lerpMarkdownColor(const QColor& a, const QColor& b, double t) {
    auto mix = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                  mix(a.alpha(), b.alpha()));
}

double lerpMarkdownNumber(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

DriskMarkdownThemeData DriskMarkdownThemeData::light() {
    return {.codeBackground = QColor(0xF0F2F5),
            .codeBorder = QColor(0xE1E4E8),
            .blockQuoteText = QColor(0x57606A),
            .tableHeaderBackground = QColor(0xF6F8FA),
            .tableBorder = QColor(0xD0D7DE),
            .preBackground = QColor(0xF6F8FA),
            .tableRowBackground = QColor(0xFAFBFC)};
}

DriskMarkdownThemeData DriskMarkdownThemeData::dark() {
    return {.codeBackground = QColor(0x313244),
            .codeBorder = QColor(0x45475A),
            .blockQuoteText = QColor(0xA6ADC8),
            .tableHeaderBackground = QColor(0x1E1E2E),
            .tableBorder = QColor(0x45475A),
            .preBackground = QColor(0x181825),
            .tableRowBackground = QColor(0x1E1E2E)};
}

DriskMarkdownThemeData DriskMarkdownThemeData::lerp(
    const std::optional<DriskMarkdownThemeData>& other, double t) const {
    if (!other) return *this;
    return {
        .codeBackground = lerpMarkdownColor(codeBackground, other->codeBackground, t),
        .codeBorder = lerpMarkdownColor(codeBorder, other->codeBorder, t),
        .blockQuoteText = lerpMarkdownColor(blockQuoteText, other->blockQuoteText, t),
        .tableHeaderBackground =
            lerpMarkdownColor(tableHeaderBackground, other->tableHeaderBackground, t),
        .tableBorder = lerpMarkdownColor(tableBorder, other->tableBorder, t),
        .blockQuoteBorderWidth =
            lerpMarkdownNumber(blockQuoteBorderWidth, other->blockQuoteBorderWidth, t),
        .preBackground = lerpMarkdownColor(preBackground, other->preBackground, t),
        .tableRowBackground = lerpMarkdownColor(tableRowBackground, other->tableRowBackground, t),
        .headingLineHeight = lerpMarkdownNumber(headingLineHeight, other->headingLineHeight, t),
        .bodyLineHeight = lerpMarkdownNumber(bodyLineHeight, other->bodyLineHeight, t),
    };
}

}  // namespace framework
