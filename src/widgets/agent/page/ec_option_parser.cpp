#include "widgets/agent/page/ec_option_parser.h"

#include <QLoggingCategory>

#include "framework/core/json/json.h"
#include "framework/core/json/value_text.h"

namespace widgets {

namespace {

Q_LOGGING_CATEGORY(lcEcOption, "widgets.chart")

struct EcOptionError {};

QString jsonText(const framework::Json& value) { return framework::json::valueText(value); }

double seriesValue(const framework::Json& value) {
    if (value.is_number()) return value.get<double>();
    bool ok = false;
    const double parsed = jsonText(value).trimmed().toDouble(&ok);
    return ok ? parsed : 0.0;
}

const framework::Json* listOrNone(const framework::Json& owner, const char* key) {
    const auto found = owner.find(key);
    if (found == owner.end() || found->is_null()) return nullptr;
    if (!found->is_array()) throw EcOptionError{};
    return &*found;
}

QString textOr(const framework::Json& owner, const char* key, QString fallback) {
    const auto found = owner.find(key);
    if (found == owner.end() || found->is_null()) return fallback;
    if (!found->is_string()) throw EcOptionError{};
    return framework::json::utf8Text(found->get<std::string>());
}

}  // namespace

std::optional<models::ChartOption> _parseEcOption(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    const QByteArray bytes = text->toUtf8();
    if (bytes.size() > kMaxEcOptionBytes) {
        qCWarning(lcEcOption) << "chart option of" << bytes.size() << "bytes refused";
        return std::nullopt;
    }
    try {
        const std::optional<framework::Json> parsed = framework::json::tryParse(bytes);
        if (!parsed || !parsed->is_object()) return std::nullopt;
        const framework::Json& root = *parsed;
        models::ChartOption option;
        option.xAxis.type = QStringLiteral("category");
        option.yAxis.type = QStringLiteral("value");
        const auto xAxis = root.find("xAxis");
        if (xAxis != root.end() && xAxis->is_object()) {
            if (const framework::Json* labels = listOrNone(*xAxis, "data")) {
                if (qsizetype(labels->size()) > kMaxEcOptionLabels) {
                    qCWarning(lcEcOption)
                        << "chart option with" << labels->size() << "labels refused";
                    return std::nullopt;
                }
                for (const auto& label : *labels) option.xAxis.data.append(jsonText(label));
            }
        }
        if (const framework::Json* series = listOrNone(root, "series")) {
            if (qsizetype(series->size()) > kMaxEcOptionSeries) {
                qCWarning(lcEcOption) << "chart option with" << series->size() << "series refused";
                return std::nullopt;
            }
            qint64 index = 0;
            for (const auto& element : *series) {
                if (!element.is_object()) return std::nullopt;
                models::ChartOptionSeries s;
                if (const framework::Json* values = listOrNone(element, "data")) {
                    for (const auto& value : *values) s.data.append(seriesValue(value));
                }
                s.type = textOr(element, "type", QStringLiteral("line"));
                // A type is a name, which a leading U+FEFF is no part of; a blank one would draw
                // nothing: draw a line.
                if (s.type.startsWith(QChar(0xFEFF))) s.type.remove(0, 1);
                if (s.type.isEmpty()) s.type = QStringLiteral("line");
                s.title = textOr(element, "name", QString());
                s.color = index++;
                option.series.append(std::move(s));
            }
        }
        return option;
    } catch (const EcOptionError&) {
        return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace widgets
