#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "framework/core/json/json.h"
#include "framework/core/json/json_fields.h"
#include "models/nodes/mark_item_node_data.h"

namespace models {

// The base of every flow node record: `text`, `nodeId` and `nodeType` are required (numbers
// truncated); `marks` is read only by the records that say so and is empty otherwise. A record
// class derives through NodeDataOf, overrides toJson with its own key list and is decoded by its
// own static fromJson; decoders throw framework::JsonTypeError naming the key.
class BaseNodeData {
public:
    BaseNodeData() = default;
    BaseNodeData(const BaseNodeData&) = default;
    BaseNodeData& operator=(const BaseNodeData&) = default;
    virtual ~BaseNodeData() = default;

    QString text;
    qint64 nodeId = 0;
    qint64 nodeType = 0;
    QList<MarkItemNodeData> marks;

    bool hasMark(qint64 type) const;
    // The first mark of that type; else a detached mark of that type with an empty text,
    // timestamp 0 and nodeType 0 (not added to `marks`).
    MarkItemNodeData getMark(qint64 type) const;

    // `text`, `nodeId`, `nodeType`, `marks` for the base record; a record class writes its own.
    virtual framework::Json toJson() const;
    virtual std::unique_ptr<BaseNodeData> clone() const;

    // The base record alone: the three required keys, no marks.
    static BaseNodeData baseFromJson(const framework::Json& j);
    // The generic decoder: the agent, generation, media or journey record that `nodeType`
    // names, else the base record. Throws framework::JsonTypeError naming the key.
    static std::unique_ptr<BaseNodeData> fromJson(const framework::Json& j);
};

// The base class of a concrete record: copying through clone().
template <class Derived, class Base = BaseNodeData>
class NodeDataOf : public Base {
public:
    std::unique_ptr<BaseNodeData> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// A node record held by value: copies clone the record, so records that hold other records stay
// value types. Never empty once made from a record.
class NodeRecord {
public:
    // An empty base record.
    NodeRecord() : _record(std::make_unique<BaseNodeData>()) {}
    explicit NodeRecord(std::unique_ptr<BaseNodeData> record) : _record(std::move(record)) {}
    NodeRecord(const NodeRecord& other) : _record(cloneOf(other)) {}
    NodeRecord& operator=(const NodeRecord& other) {
        if (this != &other) _record = cloneOf(other);
        return *this;
    }
    NodeRecord(NodeRecord&&) noexcept = default;
    NodeRecord& operator=(NodeRecord&&) noexcept = default;

    BaseNodeData& operator*() const { return *_record; }
    BaseNodeData* operator->() const { return _record.get(); }
    BaseNodeData* get() const { return _record.get(); }
    framework::Json toJson() const { return _record->toJson(); }
    // The record of the node's type, as BaseNodeData::fromJson reads it.
    static NodeRecord fromJson(const framework::Json& j) {
        return NodeRecord(BaseNodeData::fromJson(j));
    }

private:
    // A moved-from record copies as an empty base record.
    static std::unique_ptr<BaseNodeData> cloneOf(const NodeRecord& other) {
        return other._record ? other._record->clone() : std::make_unique<BaseNodeData>();
    }

    std::unique_ptr<BaseNodeData> _record;
};

// The base keys as field-table entries.
namespace node_keys {
namespace json = framework::json;
inline constexpr auto text = json::required("text", &BaseNodeData::text);
inline constexpr auto nodeId = json::required("nodeId", &BaseNodeData::nodeId);
inline constexpr auto nodeType = json::required("nodeType", &BaseNodeData::nodeType);
inline constexpr auto marks = json::field("marks", &BaseNodeData::marks);
}  // namespace node_keys

}  // namespace models
