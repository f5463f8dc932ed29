#include "agent/dataset/scripts/dataset_text_import.h"

#include "agent/agent_logging.h"
#include "agent/dataset/scripts/dataset_json_format.h"
#include "framework/core/json/json_shallow.h"

namespace agent {

namespace {

bool isBlankLine(const QString& line) {
    for (const QChar c : line) {
        if (!c.isSpace()) return false;
    }
    return true;
}

}  // namespace

void DatasetTextImport::append(std::shared_ptr<models::DatasetMessage> row) {
    if (!row) return;
    if (auto* chunk = dynamic_cast<models::EmbeddingChunk*>(row.get())) {
        chunk->product = _target.productLine;
        chunk->merchant = _target.merchant;
        chunk->code = _target.datasetCode;
    }
    _rows.append(std::move(row));
}

void DatasetTextImport::endJsonl(const QString& line) {
    _jsonl = false;
    for (const QString& held : std::as_const(_held)) {
        _buffer.append(held);
        _buffer.append(QLatin1Char('\n'));
    }
    _held.clear();
    _buffer.append(line);
    _buffer.append(QLatin1Char('\n'));
}

void DatasetTextImport::addLine(const QString& line) {
    if (!_jsonl) {
        _buffer.append(line);
        _buffer.append(QLatin1Char('\n'));
        return;
    }
    if (isBlankLine(line)) {
        _held.append(line);
        return;
    }
    const std::optional<framework::Json> value = framework::json::tryParseShallow(line.toUtf8());
    if (!value || !value->is_object()) {
        qCDebug(lcAgent) << "dataset import: a line that is no JSON object ends JSONL mode";
        endJsonl(line);
        return;
    }
    try {
        std::shared_ptr<models::DatasetMessage> row = parseDatasetJson(*value);
        _held.clear();
        append(std::move(row));
    } catch (const framework::JsonDecodeError& e) {
        qCDebug(lcAgent).noquote() << "dataset import: a line ends JSONL mode:" << e.what();
        endJsonl(line);
    }
}

models::DatasetRows DatasetTextImport::finish() {
    _held.clear();
    if (_jsonl) return std::move(_rows);
    const std::optional<framework::Json> value = framework::json::tryParseShallow(_buffer.toUtf8());
    bool whole = value && value->is_array();
    if (whole) {
        for (const framework::Json& element : *value) {
            if (!element.is_object()) {
                whole = false;
                break;
            }
        }
    }
    if (whole) {
        try {
            for (const framework::Json& element : *value) append(parseDatasetJson(element));
            return std::move(_rows);
        } catch (const framework::JsonDecodeError& e) {
            qCDebug(lcAgent).noquote() << "dataset import: the array is no row list:" << e.what();
        }
    }
    models::DatasetRows text;
    text.append(std::make_shared<models::FileText>(std::move(_buffer)));
    _rows.clear();
    return text;
}

}  // namespace agent
