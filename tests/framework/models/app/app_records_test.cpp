#include <gtest/gtest.h>

#include "framework/models/app/check_update.h"
#include "framework/models/app/id_content_request.h"
#include "framework/models/app/toast_action.h"
#include "framework/models/record/record_prop_info.h"
#include "framework/models/record_decoding.h"
#include "framework/models/upload/aliyun_oss_credentials.h"
#include "framework/models/upload/file_upload_resp.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models_testing::DecodeCase;
using models_testing::decoderOf;
using models_testing::RecordDecoding;
namespace json = framework::json;

constexpr const char* kCheckUpdate =
    R"({"code":0,"msg":"ok","updateStatus":1,"versionCode":52,"versionName":"5.2",)"
    R"("modifyContent":"修复","uploadTime":"2024-05-01","size":1024,"md5":"abc",)"
    R"("downloadUrl":"https://dl/app.exe"})";

constexpr const char* kUpload =
    R"({"url":"u","text":"t","jobId":"j","recordId":1,"resId":2,"resName":"n","status":0})";

const DecodeCase kAppCases[] = {
    {"updateComplete", decoderOf<framework::CheckUpdate>(), kCheckUpdate, ""},
    {"updateWithoutMd5", decoderOf<framework::CheckUpdate>(),
     R"({"code":0,"msg":"","updateStatus":0,"versionCode":51,"versionName":"","modifyContent":"",)"
     R"("uploadTime":"","size":0,"downloadUrl":""})",
     "md5"},
    {"updateNullUrl", decoderOf<framework::CheckUpdate>(),
     R"({"code":0,"msg":"","updateStatus":0,"versionCode":51,"versionName":"","modifyContent":"",)"
     R"("uploadTime":"","size":0,"md5":"","downloadUrl":null})",
     "downloadUrl"},
    {"updateVersionAsText", decoderOf<framework::CheckUpdate>(),
     R"({"code":0,"msg":"","updateStatus":0,"versionCode":"51"})", "versionCode"},
    {"ossWithoutExpiration", decoderOf<framework::AliyunOssCredentials>(),
     R"({"securityToken":"s","accessKeySecret":"k","accessKeyId":"i"})", "expiration"},
    {"uploadComplete", decoderOf<framework::FileUploadResp>(), kUpload, ""},
    {"uploadRecordIdAsText", decoderOf<framework::FileUploadResp>(),
     R"({"url":"u","text":"t","jobId":"j","recordId":"1","resId":2,"resName":"n","status":0})",
     "recordId"},
    {"toastWithoutIcon", decoderOf<framework::ToastAction>(), R"({"title":"已保存"})", "icon"},
    {"toastNotObject", decoderOf<framework::ToastAction>(), R"("已保存")", "ToastAction"},
};

INSTANTIATE_TEST_SUITE_P(App, RecordDecoding, ::testing::ValuesIn(kAppCases),
                         models_testing::caseName);

TEST(AppRecords, DecodedRepliesEncodeBackInTheirKeyOrder) {
    const Json update = Json::parse(kCheckUpdate);
    EXPECT_EQ(json::dump(framework::CheckUpdate::fromJson(update).toJson()), json::dump(update));
    const Json upload = Json::parse(kUpload);
    EXPECT_EQ(json::dump(framework::FileUploadResp::fromJson(upload).toJson()), json::dump(upload));
    const Json oss = Json::parse(
        R"({"securityToken":"s","accessKeySecret":"k","accessKeyId":"i","expiration":"e"})");
    EXPECT_EQ(json::dump(framework::AliyunOssCredentials::fromJson(oss).toJson()), json::dump(oss));
    EXPECT_EQ(
        framework::CheckUpdate::fromJson(
            Json::parse(
                R"({"code":0,"msg":"","updateStatus":0,"versionCode":51.9,"versionName":"",)"
                R"("modifyContent":"","uploadTime":"","size":3.5,"md5":"","downloadUrl":""})"))
            .versionCode,
        51);
}

TEST(AppRecords, RequestBodiesKeepTheirKeyOrder) {
    EXPECT_EQ(json::dump(framework::IdContentRequest{5, QStringLiteral("备注")}.toJson()),
              QStringLiteral(R"({"id":5,"content":"备注"})"));
    EXPECT_EQ(json::dump(framework::RecordPropInfo{"chiefComplaint", "头痛"}.toJson()),
              QStringLiteral(R"({"prop":"chiefComplaint","content":"头痛"})"));
    EXPECT_EQ(json::dump(framework::ToastAction{"已保存", ""}.toJson()),
              QStringLiteral(R"({"title":"已保存","icon":""})"));
}

}  // namespace
