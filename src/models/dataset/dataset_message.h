#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"
#include "models/dataset/dataset_chat_message.h"

namespace models {

// The console's label of a format code: "文本", "预训练", "OpenAI", "Alpaca", "ShareGPT", "KTO",
// "4V", "rlhf-base", "rlhf-ShareGPT", "RAG-Chunk", else "未知".
QString datasetFormatLabel(qint64 dataType);

// One row of a studio dataset in one of the training-data formats. `dataType` is the format
// code, each record's kType (no member: rows come by the million). Decoders throw
// framework::JsonTypeError for a missing required key or a value of another JSON type; numbers are
// truncated to integers. Equality is by record class and fields. Rows are plain mutable records; UI
// thread only unless a worker owns the list. No shared-from-this base: rows come by the million,
// and convertRow is handed the row's owner.
class DatasetMessage {
public:
    virtual ~DatasetMessage() = default;

    virtual qint64 dataType() const = 0;
    // Every field under its key in declaration order, nulls included.
    virtual framework::Json toJson() const = 0;
    virtual std::shared_ptr<DatasetMessage> clone() const = 0;
    bool operator==(const DatasetMessage& other) const;

    // Whether the row matches the keyword text, split at every space into words
    // (case-sensitive substring search; null fields never match).
    virtual bool contains(const QString& keyword) const = 0;
    // Whether the named field's length (UTF-16 units) lies in [min, max]; an unknown field
    // gives false.
    virtual bool filter(const QString& field, qint64 min, qint64 max) const = 0;
    // Removes the keyword's matches from the row's text in place when the row contains it. Each
    // word is a case-sensitive regular expression; a word that is no valid pattern is matched
    // literally, and a match that exceeds the engine's limits counts as none.
    virtual void clean(const QString& keyword, bool cleanRowAll, bool cleanRowWord,
                       bool cleanSentence) {
        Q_UNUSED(keyword);
        Q_UNUSED(cleanRowAll);
        Q_UNUSED(cleanRowWord);
        Q_UNUSED(cleanSentence);
    }
    // True exactly for 0→1, 1→30, 10→11, 10→12, 10→30, 11→10 and 12→10.
    bool convertible(qint64 target) const;
    // A new row in the target format; null when the row is not convertible or the record has no
    // conversion of its own (convertRow keeps the row then).
    virtual std::shared_ptr<DatasetMessage> convertedTo(qint64 target) const;

protected:
    DatasetMessage() = default;
    DatasetMessage(const DatasetMessage&) = default;
    DatasetMessage& operator=(const DatasetMessage&) = default;
    virtual bool equals(const DatasetMessage& other) const = 0;
};

// The whole text of an imported file (0).
class FileText final : public DatasetMessage {
public:
    static constexpr qint64 kType = 0;
    qint64 dataType() const override { return kType; }
    FileText() = default;
    explicit FileText(std::optional<QString> text) : content(std::move(text)) {}

    std::optional<QString> content;

    bool contains(const QString& keyword) const override;
    bool filter(const QString& field, qint64 min, qint64 max) const override;
    void clean(const QString& keyword, bool cleanRowAll, bool cleanRowWord,
               bool cleanSentence) override;
    static FileText fromJson(const framework::Json& j);
    static FileText fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const override;
    std::shared_ptr<DatasetMessage> clone() const override;

private:
    bool equals(const DatasetMessage& other) const override;
};

// A piece of pre-training text (1).
class PreTrainTextJson final : public DatasetMessage {
public:
    static constexpr qint64 kType = 1;
    qint64 dataType() const override { return kType; }
    PreTrainTextJson() = default;

    std::optional<QString> text;

    bool contains(const QString& keyword) const override;
    bool filter(const QString& field, qint64 min, qint64 max) const override;
    void clean(const QString& keyword, bool cleanRowAll, bool cleanRowWord,
               bool cleanSentence) override;
    std::shared_ptr<DatasetMessage> convertedTo(qint64 target) const override;
    static PreTrainTextJson fromJson(const framework::Json& j);
    static PreTrainTextJson fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const override;
    std::shared_ptr<DatasetMessage> clone() const override;

private:
    bool equals(const DatasetMessage& other) const override;
};

// A word-frequency entry of an OpenAI sample's tables.
struct WordFreq {
    QString word;
    qint64 freq = 0;

    static WordFreq fromJson(const framework::Json& j);
    static WordFreq fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    bool operator==(const WordFreq&) const = default;
};

// A chat sample as a list of messages (10).
class OpenAIJson final : public DatasetMessage {
public:
    static constexpr qint64 kType = 10;
    qint64 dataType() const override { return kType; }
    OpenAIJson() = default;

    std::optional<QList<DatasetChatMessage>> messages;
    QMap<QString, QList<WordFreq>> rows;
    QMap<QString, QList<WordFreq>> roles;

    bool contains(const QString& keyword) const override;
    bool filter(const QString& field, qint64 min, qint64 max) const override;
    void clean(const QString& keyword, bool cleanRowAll, bool cleanRowWord,
               bool cleanSentence) override;
    std::shared_ptr<DatasetMessage> convertedTo(qint64 target) const override;
    // The transcript's turns: "system" and other roles skipped, user texts gathered until an
    // assistant reply closes the turn; a last turn without a reply is dropped.
    QList<QList<QString>> toHistories() const;
    static OpenAIJson fromJson(const framework::Json& j);
    static OpenAIJson fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const override;
    std::shared_ptr<DatasetMessage> clone() const override;

private:
    bool equals(const DatasetMessage& other) const override;
};

// An instruction sample (11); each history entry is [earlier instruction, earlier answer].
class AlpacaJson final : public DatasetMessage {
public:
    static constexpr qint64 kType = 11;
    qint64 dataType() const override { return kType; }
    AlpacaJson() = default;

    std::optional<QString> instruction;
    std::optional<QString> input;
    std::optional<QString> output;
    std::optional<QString> system;
    std::optional<QList<QList<QString>>> history;

    bool contains(const QString& keyword) const override;
    bool filter(const QString& field, qint64 min, qint64 max) const override;
    std::shared_ptr<DatasetMessage> convertedTo(qint64 target) const override;
    static AlpacaJson fromJson(const framework::Json& j);
    static AlpacaJson fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const override;
    std::shared_ptr<DatasetMessage> clone() const override;

private:
    bool equals(const DatasetMessage& other) const override;
};

// One turn of a ShareGPT conversation: "human" or "gpt".
struct SharegptConversation {
    QString from;
    QString value;

    static SharegptConversation fromJson(const framework::Json& j);
    static SharegptConversation fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    bool operator==(const SharegptConversation&) const = default;
};

// A conversation (12).
class SharegptJson final : public DatasetMessage {
public:
    static constexpr qint64 kType = 12;
    qint64 dataType() const override { return kType; }
    SharegptJson() = default;

    QList<SharegptConversation> conversations;
    std::optional<QString> system;
    std::optional<QString> tools;

    bool contains(const QString& keyword) const override;
    bool filter(const QString& field, qint64 min, qint64 max) const override;
    std::shared_ptr<DatasetMessage> convertedTo(qint64 target) const override;
    static SharegptJson fromJson(const framework::Json& j);
    static SharegptJson fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const override;
    std::shared_ptr<DatasetMessage> clone() const override;

private:
    bool equals(const DatasetMessage& other) const override;
};

// A conversation with a preferred and a rejected answer (21).
class SharegptRlhfJson final : public DatasetMessage {
public:
    static constexpr qint64 kType = 21;
    qint64 dataType() const override { return kType; }
    SharegptRlhfJson() = default;

    QList<SharegptConversation> conversations;
    std::optional<SharegptConversation> chosen;
    std::optional<SharegptConversation> rejected;

    bool contains(const QString& keyword) const override;
    bool filter(const QString& field, qint64 min, qint64 max) const override;
    static SharegptRlhfJson fromJson(const framework::Json& j);
    static SharegptRlhfJson fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const override;
    std::shared_ptr<DatasetMessage> clone() const override;

private:
    bool equals(const DatasetMessage& other) const override;
};

// A retrieval chunk of a knowledge base (30), also the server's chunk record. A new chunk
// belongs to the configured default tenant (Config::defaultMerchant), status 1 (enabled).
class EmbeddingChunk final : public DatasetMessage {
public:
    static constexpr qint64 kType = 30;
    qint64 dataType() const override { return kType; }
    EmbeddingChunk();
    EmbeddingChunk(qint64 id, QString input, QString output, QString source, qint64 tableId,
                   qint64 tableType, std::optional<QString> vector, QString prop = QString(),
                   qint64 score = 0);

    qint64 id = 0;
    qint64 twinId = 0;
    qint64 product = 0;
    QString merchant;
    QString code;
    QString prop;
    qint64 status = 1;
    qint64 score = 0;
    qint64 tableId = 0;
    qint64 tableType = 0;
    QString source;
    QString input;
    QString output;
    std::optional<QString> vector;  // components joined by ","

    // 0 without a vector, else the number of comma-separated parts (an empty text has one).
    qint64 vectorLength() const;

    bool contains(const QString& keyword) const override;
    bool filter(const QString& field, qint64 min, qint64 max) const override;
    static EmbeddingChunk fromJson(const framework::Json& j);
    static EmbeddingChunk fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const override;
    std::shared_ptr<DatasetMessage> clone() const override;

private:
    bool equals(const DatasetMessage& other) const override;
};

using DatasetRows = QList<std::shared_ptr<DatasetMessage>>;

// A new row in the target format, or `row` itself when it is not convertible or its record has
// no conversion of its own.
std::shared_ptr<DatasetMessage> convertRow(const std::shared_ptr<DatasetMessage>& row,
                                           qint64 target);
// A row's JSON text: compact, keys in the encoder's order, non-ASCII as is.
QString datasetRowText(const DatasetMessage& row);
// The export forms, UTF-8 without a byte-order mark. JSONL: each row's text and "\n"; JSON:
// "[", the texts joined by ",\n", "]".
QByteArray datasetRowsToJsonl(const DatasetRows& rows);
QByteArray datasetRowsToJsonArray(const DatasetRows& rows);

}  // namespace models
