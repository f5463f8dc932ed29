#include "models/nodes/comment_item_data.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kCommentDetailItemFields = json::fields<CommentDetailItem>(
    "CommentDetailItem", json::required("id", &CommentDetailItem::id),
    json::required("userId", &CommentDetailItem::userId),
    json::required("content", &CommentDetailItem::content),
    json::required("createTime", &CommentDetailItem::createTime),
    json::field("userInfo", &CommentDetailItem::userInfo));
constexpr auto kCommentItemDataFields =
    json::fields<CommentItemData>("CommentItemData", json::required("good", &CommentItemData::good),
                                  json::required("bad", &CommentItemData::bad),
                                  json::required("comment", &CommentItemData::comment),
                                  json::required("comments", &CommentItemData::comments));

}  // namespace

CommentDetailItem CommentDetailItem::fromJson(const framework::Json& j) {
    CommentDetailItem item = kCommentDetailItemFields.decode(j);
    if (item.userInfo) item.userInfo = item.userInfo->publicProfile();
    return item;
}
framework::Json CommentDetailItem::toJson() const {
    framework::Json out = kCommentDetailItemFields.encode(*this);
    if (userInfo) out["userInfo"] = userInfo->publicProfileJson();
    return out;
}

CommentItemData CommentItemData::fromJson(const framework::Json& j) {
    return kCommentItemDataFields.decode(j);
}
framework::Json CommentItemData::toJson() const { return kCommentItemDataFields.encode(*this); }

}  // namespace models
