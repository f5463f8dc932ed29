#include "models/dataset/dataset_message.h"

#include <typeinfo>

#include "framework/config/config.h"
#include "framework/core/json/json_fields_dom.h"
#include "models/dataset/dataset_role_name.h"

namespace models {

namespace json = framework::json;
using framework::Json;

namespace {

constexpr auto kFileTextFields =
    json::fields<FileText>("FileText", json::field("content", &FileText::content));
constexpr auto kPreTrainTextJsonFields = json::fields<PreTrainTextJson>(
    "PreTrainTextJson", json::field("text", &PreTrainTextJson::text));
constexpr auto kWordFreqFields = json::fields<WordFreq>(
    "WordFreq", json::required("word", &WordFreq::word), json::required("freq", &WordFreq::freq));
constexpr auto kOpenAIJsonFields = json::fields<OpenAIJson>(
    "OpenAIJson", json::field("messages", &OpenAIJson::messages),
    json::field("rows", &OpenAIJson::rows), json::field("roles", &OpenAIJson::roles));
constexpr auto kAlpacaJsonFields = json::fields<AlpacaJson>(
    "AlpacaJson", json::field("instruction", &AlpacaJson::instruction),
    json::field("input", &AlpacaJson::input), json::field("output", &AlpacaJson::output),
    json::field("system", &AlpacaJson::system), json::field("history", &AlpacaJson::history));
constexpr auto kSharegptConversationFields = json::fields<SharegptConversation>(
    "SharegptConversation", json::required("from", &SharegptConversation::from),
    json::required("value", &SharegptConversation::value));
constexpr auto kSharegptJsonFields = json::fields<SharegptJson>(
    "SharegptJson", json::required("conversations", &SharegptJson::conversations),
    json::field("system", &SharegptJson::system), json::field("tools", &SharegptJson::tools));
constexpr auto kSharegptRlhfJsonFields = json::fields<SharegptRlhfJson>(
    "SharegptRlhfJson", json::required("conversations", &SharegptRlhfJson::conversations),
    json::field("chosen", &SharegptRlhfJson::chosen),
    json::field("rejected", &SharegptRlhfJson::rejected));
constexpr auto kEmbeddingChunkFields = json::fields<EmbeddingChunk>(
    "EmbeddingChunk", json::required("id", &EmbeddingChunk::id),
    json::required("twinId", &EmbeddingChunk::twinId),
    json::required("product", &EmbeddingChunk::product),
    json::required("merchant", &EmbeddingChunk::merchant),
    json::required("code", &EmbeddingChunk::code), json::field("prop", &EmbeddingChunk::prop),
    json::required("status", &EmbeddingChunk::status), json::field("score", &EmbeddingChunk::score),
    json::field("tableId", &EmbeddingChunk::tableId),
    json::field("tableType", &EmbeddingChunk::tableType),
    json::required("source", &EmbeddingChunk::source),
    json::required("input", &EmbeddingChunk::input),
    json::required("output", &EmbeddingChunk::output),
    json::field("vector", &EmbeddingChunk::vector));

// The common part of each record's clone and equality.
template <class T>
std::shared_ptr<DatasetMessage> cloneOf(const T& row) {
    return std::make_shared<T>(row);
}

template <class T, class Fields>
bool sameFields(const T& a, const DatasetMessage& other, const Fields& fields) {
    return fields.encode(a) == fields.encode(static_cast<const T&>(other));
}

}  // namespace

QString datasetFormatLabel(qint64 dataType) {
    switch (dataType) {
        case 0:
            return QStringLiteral("文本");
        case 1:
            return QStringLiteral("预训练");
        case 10:
            return QStringLiteral("OpenAI");
        case 11:
            return QStringLiteral("Alpaca");
        case 12:
            return QStringLiteral("ShareGPT");
        case 13:
            return QStringLiteral("KTO");
        case 14:
            return QStringLiteral("4V");
        case 20:
            return QStringLiteral("rlhf-base");
        case 21:
            return QStringLiteral("rlhf-ShareGPT");
        case 30:
            return QStringLiteral("RAG-Chunk");
        default:
            return QStringLiteral("未知");
    }
}

bool DatasetMessage::operator==(const DatasetMessage& other) const {
    return typeid(*this) == typeid(other) && equals(other);
}

FileText FileText::fromJson(const Json& j) { return kFileTextFields.decode(j); }
FileText FileText::fromDom(const json::DomValue& v) { return kFileTextFields.decodeDom(v); }
Json FileText::toJson() const { return kFileTextFields.encode(*this); }
std::shared_ptr<DatasetMessage> FileText::clone() const { return cloneOf(*this); }
bool FileText::equals(const DatasetMessage& o) const {
    return sameFields(*this, o, kFileTextFields);
}

PreTrainTextJson PreTrainTextJson::fromJson(const Json& j) {
    return kPreTrainTextJsonFields.decode(j);
}
PreTrainTextJson PreTrainTextJson::fromDom(const json::DomValue& v) {
    return kPreTrainTextJsonFields.decodeDom(v);
}
Json PreTrainTextJson::toJson() const { return kPreTrainTextJsonFields.encode(*this); }
std::shared_ptr<DatasetMessage> PreTrainTextJson::clone() const { return cloneOf(*this); }
bool PreTrainTextJson::equals(const DatasetMessage& o) const {
    return sameFields(*this, o, kPreTrainTextJsonFields);
}

WordFreq WordFreq::fromJson(const Json& j) { return kWordFreqFields.decode(j); }
WordFreq WordFreq::fromDom(const json::DomValue& v) { return kWordFreqFields.decodeDom(v); }
Json WordFreq::toJson() const { return kWordFreqFields.encode(*this); }

OpenAIJson OpenAIJson::fromJson(const Json& j) { return kOpenAIJsonFields.decode(j); }
OpenAIJson OpenAIJson::fromDom(const json::DomValue& v) { return kOpenAIJsonFields.decodeDom(v); }
Json OpenAIJson::toJson() const { return kOpenAIJsonFields.encode(*this); }
std::shared_ptr<DatasetMessage> OpenAIJson::clone() const { return cloneOf(*this); }
bool OpenAIJson::equals(const DatasetMessage& o) const {
    return sameFields(*this, o, kOpenAIJsonFields);
}

AlpacaJson AlpacaJson::fromJson(const Json& j) { return kAlpacaJsonFields.decode(j); }
AlpacaJson AlpacaJson::fromDom(const json::DomValue& v) { return kAlpacaJsonFields.decodeDom(v); }
Json AlpacaJson::toJson() const { return kAlpacaJsonFields.encode(*this); }
std::shared_ptr<DatasetMessage> AlpacaJson::clone() const { return cloneOf(*this); }
bool AlpacaJson::equals(const DatasetMessage& o) const {
    return sameFields(*this, o, kAlpacaJsonFields);
}

SharegptConversation SharegptConversation::fromJson(const Json& j) {
    SharegptConversation turn = kSharegptConversationFields.decode(j);
    turn.from = sharedRoleName(std::move(turn.from));
    return turn;
}
SharegptConversation SharegptConversation::fromDom(const json::DomValue& v) {
    SharegptConversation turn = kSharegptConversationFields.decodeDom(v);
    turn.from = sharedRoleName(std::move(turn.from));
    return turn;
}
Json SharegptConversation::toJson() const { return kSharegptConversationFields.encode(*this); }

SharegptJson SharegptJson::fromJson(const Json& j) { return kSharegptJsonFields.decode(j); }
SharegptJson SharegptJson::fromDom(const json::DomValue& v) {
    return kSharegptJsonFields.decodeDom(v);
}
Json SharegptJson::toJson() const { return kSharegptJsonFields.encode(*this); }
std::shared_ptr<DatasetMessage> SharegptJson::clone() const { return cloneOf(*this); }
bool SharegptJson::equals(const DatasetMessage& o) const {
    return sameFields(*this, o, kSharegptJsonFields);
}

SharegptRlhfJson SharegptRlhfJson::fromJson(const Json& j) {
    return kSharegptRlhfJsonFields.decode(j);
}
SharegptRlhfJson SharegptRlhfJson::fromDom(const json::DomValue& v) {
    return kSharegptRlhfJsonFields.decodeDom(v);
}
Json SharegptRlhfJson::toJson() const { return kSharegptRlhfJsonFields.encode(*this); }
std::shared_ptr<DatasetMessage> SharegptRlhfJson::clone() const { return cloneOf(*this); }
bool SharegptRlhfJson::equals(const DatasetMessage& o) const {
    return sameFields(*this, o, kSharegptRlhfJsonFields);
}

EmbeddingChunk::EmbeddingChunk() : merchant(framework::Config::defaultMerchant) {}

EmbeddingChunk::EmbeddingChunk(qint64 id, QString input, QString output, QString source,
                               qint64 tableId, qint64 tableType, std::optional<QString> vector,
                               QString prop, qint64 score)
    : EmbeddingChunk() {
    this->id = id;
    this->input = std::move(input);
    this->output = std::move(output);
    this->source = std::move(source);
    this->tableId = tableId;
    this->tableType = tableType;
    this->vector = std::move(vector);
    this->prop = std::move(prop);
    this->score = score;
}

qint64 EmbeddingChunk::vectorLength() const {
    if (!vector) return 0;
    return vector->count(u',') + 1;
}

EmbeddingChunk EmbeddingChunk::fromJson(const Json& j) { return kEmbeddingChunkFields.decode(j); }
EmbeddingChunk EmbeddingChunk::fromDom(const json::DomValue& v) {
    return kEmbeddingChunkFields.decodeDom(v);
}
Json EmbeddingChunk::toJson() const { return kEmbeddingChunkFields.encode(*this); }
std::shared_ptr<DatasetMessage> EmbeddingChunk::clone() const { return cloneOf(*this); }
bool EmbeddingChunk::equals(const DatasetMessage& o) const {
    return sameFields(*this, o, kEmbeddingChunkFields);
}

QString datasetRowText(const DatasetMessage& row) { return json::dump(row.toJson()); }

QByteArray datasetRowsToJsonl(const DatasetRows& rows) {
    QByteArray out;
    for (const auto& row : rows) {
        out += json::dumpUtf8(row->toJson());
        out += '\n';
    }
    return out;
}

QByteArray datasetRowsToJsonArray(const DatasetRows& rows) {
    QByteArray out = "[";
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) out += ",\n";
        out += json::dumpUtf8(rows[i]->toJson());
    }
    out += ']';
    return out;
}

}  // namespace models
