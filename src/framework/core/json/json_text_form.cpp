#include "framework/core/json/json_text_form.h"

#include "framework/core/json/value_text.h"

namespace framework::json {

namespace {

void appendTextForm(QString& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            out += QLatin1String("null");
            return;
        case Json::value_t::string:
            out += utf8Text(value.get_ref<const std::string&>());
            return;
        case Json::value_t::object: {
            out += QLatin1Char('{');
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!std::exchange(first, false)) out += QLatin1String(", ");
                out += utf8Text(it.key());
                out += QLatin1String(": ");
                appendTextForm(out, it.value());
            }
            out += QLatin1Char('}');
            return;
        }
        case Json::value_t::array: {
            out += QLatin1Char('[');
            bool first = true;
            for (const Json& element : value) {
                if (!std::exchange(first, false)) out += QLatin1String(", ");
                appendTextForm(out, element);
            }
            out += QLatin1Char(']');
            return;
        }
        default:
            out +=
                QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

}  // namespace

QString textForm(const Json& value) {
    QString out;
    appendTextForm(out, value);
    return out;
}

}  // namespace framework::json
