#include "framework/core/json/json_top_level.h"

#include <locale.h>

#include <QSet>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace framework::json {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Whether a number token with an exponent or a very long integer part still fits a double: the
// JSON library refuses one that overflows to infinity and keeps one that underflows.
bool fitsDouble(const char16_t* begin, const char16_t* end) {
    std::string ascii(begin, end);  // the token holds ASCII only
    double value = 0;
    const auto [last, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc::result_out_of_range) return true;
    // Out of range is both overflow and underflow; the C locale's strtod tells them apart.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return !std::isinf(strtod_l(ascii.c_str(), nullptr, cLocale));
}

class Scanner {
public:
    // The library reads a NUL outside a string as the end of the text, and one inside a string
    // as an error, which an unterminated string gives as well.
    // It also skips one byte order mark at the very start, which a leading U+FEFF becomes.
    explicit Scanner(QStringView text)
        : p_(text.utf16()), end_(p_ + text.left(text.indexOf(QChar(0))).size()) {
        if (p_ < end_ && *p_ == u'\uFEFF') ++p_;
    }

    std::optional<JsonTopLevel> run();

private:
    enum class Expect { Value, AfterValue, Key };

    void skipSpace() {
        while (p_ < end_ && (*p_ == u' ' || *p_ == u'\t' || *p_ == u'\n' || *p_ == u'\r')) ++p_;
    }
    bool at(char16_t c) const { return p_ < end_ && *p_ == c; }
    bool literal(QStringView word);
    bool number();
    bool string(QString* decoded);
    bool escape(QString* decoded);
    bool hex4(char32_t* value);
    void addKey(QString key);

    const char16_t* p_;
    const char16_t* end_;
    // The open containers, outermost first: true for an array.
    QVarLengthArray<bool, 64> open_;
    JsonTopLevel top_;
    QSet<QString> seen_;
};

std::optional<JsonTopLevel> Scanner::run() {
    Expect expect = Expect::Value;
    skipSpace();
    if (p_ == end_) return std::nullopt;
    for (;;) {
        skipSpace();
        if (expect == Expect::Key) {
            QString key;
            if (!at(u'"') || !string(open_.size() == 1 ? &key : nullptr)) return std::nullopt;
            if (open_.size() == 1) addKey(std::move(key));
            skipSpace();
            if (!at(u':')) return std::nullopt;
            ++p_;
            expect = Expect::Value;
            continue;
        }
        if (expect == Expect::AfterValue) {
            if (open_.isEmpty()) {
                if (p_ != end_) return std::nullopt;
                return std::move(top_);
            }
            const bool array = open_.back();
            if (at(u',')) {
                ++p_;
                expect = array ? Expect::Value : Expect::Key;
            } else if (at(array ? u']' : u'}')) {
                ++p_;
                open_.pop_back();
            } else {
                return std::nullopt;
            }
            continue;
        }
        if (p_ == end_) return std::nullopt;
        if (open_.size() == 1 && open_.back()) ++top_.items;
        const char16_t c = *p_;
        if (c == u'{' || c == u'[') {
            const bool array = c == u'[';
            if (open_.isEmpty())
                top_.shape = array ? JsonTopLevel::Shape::Array : JsonTopLevel::Shape::Object;
            open_.append(array);
            ++p_;
            skipSpace();
            if (at(array ? u']' : u'}')) {
                ++p_;
                open_.pop_back();
                expect = Expect::AfterValue;
            } else {
                expect = array ? Expect::Value : Expect::Key;
            }
            continue;
        }
        bool valid = false;
        if (c == u'"') {
            valid = string(nullptr);
        } else if (c == u't') {
            valid = literal(u"true");
        } else if (c == u'f') {
            valid = literal(u"false");
        } else if (c == u'n') {
            valid = literal(u"null");
        } else if (c == u'-' || isDigit(c)) {
            valid = number();
        }
        if (!valid) return std::nullopt;
        expect = Expect::AfterValue;
    }
}

bool Scanner::literal(QStringView word) {
    if (end_ - p_ < word.size() || QStringView(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
}

bool Scanner::number() {
    const char16_t* begin = p_;
    if (at(u'-')) ++p_;
    const char16_t* integer = p_;
    if (at(u'0')) {
        ++p_;
    } else if (p_ < end_ && isDigit(*p_)) {
        while (p_ < end_ && isDigit(*p_)) ++p_;
    } else {
        return false;
    }
    const qsizetype integerDigits = p_ - integer;
    if (at(u'.')) {
        ++p_;
        if (p_ == end_ || !isDigit(*p_)) return false;
        while (p_ < end_ && isDigit(*p_)) ++p_;
    }
    bool exponent = false;
    if (at(u'e') || at(u'E')) {
        exponent = true;
        ++p_;
        if (at(u'+') || at(u'-')) ++p_;
        if (p_ == end_ || !isDigit(*p_)) return false;
        while (p_ < end_ && isDigit(*p_)) ++p_;
    }
    // Without an exponent only an integer part of more than 308 digits can overflow.
    return (!exponent && integerDigits <= 300) || fitsDouble(begin, p_);
}

bool Scanner::string(QString* decoded) {
    ++p_;  // the opening quote
    const char16_t* run = p_;
    for (;;) {
        if (p_ == end_) return false;
        const char16_t c = *p_;
        if (c == u'"') {
            if (decoded) decoded->append(QStringView(run, p_));
            ++p_;
            return true;
        }
        if (c < 0x20) return false;
        if (c == u'\\') {
            if (decoded) decoded->append(QStringView(run, p_));
            ++p_;
            if (!escape(decoded)) return false;
            run = p_;
            continue;
        }
        ++p_;
    }
}

bool Scanner::escape(QString* decoded) {
    if (p_ == end_) return false;
    const char16_t c = *p_++;
    char16_t plain = 0;
    switch (c) {
        case u'"':
            plain = u'"';
            break;
        case u'\\':
            plain = u'\\';
            break;
        case u'/':
            plain = u'/';
            break;
        case u'b':
            plain = u'\b';
            break;
        case u'f':
            plain = u'\f';
            break;
        case u'n':
            plain = u'\n';
            break;
        case u'r':
            plain = u'\r';
            break;
        case u't':
            plain = u'\t';
            break;
        case u'u':
            break;
        default:
            return false;
    }
    if (plain != 0) {
        if (decoded) decoded->append(QChar(plain));
        return true;
    }
    char32_t unit = 0;
    if (!hex4(&unit)) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a low surrogate must follow a high one
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        char32_t low = 0;
        if (end_ - p_ < 2 || p_[0] != u'\\' || p_[1] != u'u') return false;
        p_ += 2;
        if (!hex4(&low) || low < 0xDC00 || low > 0xDFFF) return false;
        if (decoded) {
            decoded->append(QChar(char16_t(unit)));
            decoded->append(QChar(char16_t(low)));
        }
        return true;
    }
    if (decoded) decoded->append(QChar(char16_t(unit)));
    return true;
}

bool Scanner::hex4(char32_t* value) {
    if (end_ - p_ < 4) return false;
    char32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexValue(p_[i]);
        if (digit < 0) return false;
        result = result * 16 + char32_t(digit);
    }
    p_ += 4;
    *value = result;
    return true;
}

void Scanner::addKey(QString key) {
    // A raw unpaired surrogate reaches the library as UTF-8 in its encoded replacement form, so
    // the key is shown the way the library would have read it.
    // A leading U+FEFF is part of the key, which a plain UTF-8 conversion would drop.
    for (const QChar c : std::as_const(key)) {
        if (c.isSurrogate()) {
            QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
            key = decode(key.toUtf8());
            break;
        }
    }
    if (seen_.contains(key)) return;
    seen_.insert(key);
    top_.keys.append(std::move(key));
}

}  // namespace

std::optional<JsonTopLevel> scanTopLevel(QStringView text) { return Scanner(text).run(); }

}  // namespace framework::json
