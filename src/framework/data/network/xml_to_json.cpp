#include "framework/data/network/xml_to_json.h"

#include <QXmlStreamReader>

namespace framework {

namespace {

[[noreturn]] void refuse(const QString& why) { throw JsonFormatError("<xml>", why.toStdString()); }

void check(const QXmlStreamReader& reader) {
    if (reader.hasError()) refuse(reader.errorString());
}

// Reads the element the reader stands on, up to its end.
Json readElement(QXmlStreamReader& reader, int depth) {
    if (depth > kXmlMaxDepth) refuse(QStringLiteral("nested deeper than %1").arg(kXmlMaxDepth));
    Json children = Json::object();
    QString text;
    bool hasChildren = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        check(reader);
        if (token == QXmlStreamReader::EndElement) break;
        if (token == QXmlStreamReader::Characters) {
            text += reader.text();
        } else if (token == QXmlStreamReader::StartElement) {
            hasChildren = true;
            const std::string name = reader.name().toString().toStdString();
            Json child = readElement(reader, depth + 1);
            if (!children.contains(name)) {
                children[name] = std::move(child);
            } else {
                Json& member = children[name];
                // Members are objects or texts; a list only ever comes from a repeated name.
                if (!member.is_array()) member = Json::array({std::move(member)});
                member.push_back(std::move(child));
            }
        }
    }
    check(reader);
    return hasChildren ? children : Json(text.toStdString());
}

}  // namespace

Json xmlToJson(const QByteArray& xml) {
    if (xml.size() > kXmlMaxBytes) refuse(QStringLiteral("larger than %1 bytes").arg(kXmlMaxBytes));
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        check(reader);
        if (token == QXmlStreamReader::StartElement) {
            const std::string name = reader.name().toString().toStdString();
            Json out = Json::object();
            out[name] = readElement(reader, 1);
            while (!reader.atEnd()) {
                reader.readNext();
                check(reader);
            }
            return out;
        }
    }
    check(reader);
    refuse(QStringLiteral("no root element"));
}

}  // namespace framework
