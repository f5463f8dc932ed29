#include "agent_benches/scholar/common/scholar_json.h"

#include <algorithm>
#include <limits>

#include "velmora/core/utils/micro_date_time.h"

namespace agent_benches::scholar_json {

using framework::Json;

std::optional<qint64> integerOf(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(n);
    }
    if (value.is_number_integer()) return value.get<qint64>();
    return std::nullopt;
}

std::optional<QString> textOf(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return framework::json::utf8Text(value.get_ref<const std::string&>());
}

std::optional<QDateTime> isoTimeOf(const QString& text) {
    const std::optional<velmora::MicroDateTime> time = velmora::MicroDateTime::parse(text);
    if (!time) return std::nullopt;
    const QDateTime converted = time->toDateTime();
    if (!converted.isValid()) return std::nullopt;
    return converted.toUTC();
}

QString isoUtcText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

QByteArray prettyBytes(const Json& value) {
    QByteArray out =
        QByteArray::fromStdString(value.dump(2, ' ', false, Json::error_handler_t::replace));
    out += '\n';
    return out;
}

namespace {

// The first quote or backslash from `from` on, or the text's size.
qsizetype runEnd(QByteArrayView text, qsizetype from) {
    const char* begin = text.data() + from;
    const char* end = text.data() + text.size();
    return std::find_if(begin, end, [](char c) { return c == '"' || c == '\\'; }) - text.data();
}

}  // namespace

QByteArray prettyBytes(QByteArrayView compact) {
    QByteArray out;
    out.reserve(compact.size() + compact.size() / 4 + 64);
    qsizetype depth = 0;
    const auto newLine = [&] {
        out += '\n';
        out.append(depth * 2, ' ');
    };
    for (qsizetype i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        switch (c) {
            case '"': {
                // A string runs to the next quote that no backslash escapes; a batch's keys make
                // most of the text, so it is copied by runs between backslashes and quotes.
                qsizetype end = i + 1;
                while (end < compact.size()) {
                    end = runEnd(compact, end);
                    if (end >= compact.size() || compact[end] == '"') break;
                    end += 2;
                }
                out.append(compact.sliced(i, std::min(end + 1, compact.size()) - i));
                i = end;
                break;
            }
            case '{':
            case '[':
                out += c;
                if (i + 1 < compact.size() && (compact[i + 1] == '}' || compact[i + 1] == ']')) {
                    out += compact[++i];
                } else {
                    ++depth;
                    newLine();
                }
                break;
            case '}':
            case ']':
                --depth;
                newLine();
                out += c;
                break;
            case ',':
                out += c;
                newLine();
                break;
            case ':':
                out += ": ";
                break;
            default:
                out += c;
        }
    }
    out += '\n';
    return out;
}

}  // namespace agent_benches::scholar_json
