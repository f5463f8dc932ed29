#include "framework/data/network/endpoints.h"

#include <gtest/gtest.h>

#include "framework/config/config.h"
#include "support/print_to.h"

namespace {

using framework::Config;
using framework::Endpoints;

class EndpointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _savedBase = Config::baseUrl;
        _savedUpload = Config::uploadUrl;
        Config::baseUrl = QStringLiteral("http://api.one/api/v1");
        Config::uploadUrl = QStringLiteral("http://upload.one/api/v1");
    }
    void TearDown() override {
        Config::baseUrl = _savedBase;
        Config::uploadUrl = _savedUpload;
    }

private:
    QString _savedBase;
    QString _savedUpload;
};

TEST_F(EndpointsTest, EntriesWhosePathIsNotPrefixPlusName) {
    const std::pair<QString, const char*> cases[] = {
        {Endpoints::appInit(), "/index/init"},
        {Endpoints::checkAuth(), "/auth/checkH5Auth"},
        {Endpoints::loginByAccount(), "/workbench/hospital/loginByAccount"},
        {Endpoints::getOssToken(), "/item/oss/getOssToken"},
        {Endpoints::zareveSyncResourceDraft(), "/workbench/syncZareveResourceDraft"},
        {Endpoints::queryUserListByStatus(), "/user/queryUserList"},
        {Endpoints::queryUserReportDetail(), "/user/report_detail"},
        {Endpoints::reportSpo2Record(), "/user/reportDeviceBloodOxygen"},
        {Endpoints::reportTemperatureRecord(), "/user/reportDeviceTemperature"},
        {framework::HospitalEndpoints::switchCreateUserProfile(),
         "/workbench/switchCreateUserClinical"},
        // and a few regular ones from each family
        {Endpoints::refreshToken(), "/auth/refreshToken"},
        {Endpoints::queryAllMerchantConfig(), "/item/queryAllMerchantConfig"},
        {Endpoints::updateNickName(), "/user/updateNickName"},
        {framework::AdminEndpoints::updateUserInfo(), "/workbench/updateUserInfo"},
        {framework::ResearchEndpoints::querySubjectPage(), "/workbench/querySubjectPage"},
        {framework::AIStudioEndpoints::uploadChunkJsonl(), "/workbench/uploadChunkJsonl"},
        {framework::ClinicalEndpoints::queryMyPatient(), "/workbench/queryMyPatient"},
    };
    for (const auto& [url, path] : cases) {
        EXPECT_EQ(url, QStringLiteral("http://api.one/api/v1") + QLatin1String(path));
    }
}

TEST_F(EndpointsTest, PathParameterMethods) {
    EXPECT_EQ(Endpoints::libraryQueryResources(3, 7),
              QStringLiteral("http://api.one/api/v1/item/queryResources/3/7"));
    EXPECT_EQ(Endpoints::libraryQueryQuizConfigResource(42),
              QStringLiteral("http://api.one/api/v1/item/queryQuizConfigResource/42"));
    EXPECT_EQ(Endpoints::libraryQueryToolsResource(5),
              QStringLiteral("http://api.one/api/v1/item/queryToolsResource/5"));
}

TEST_F(EndpointsTest, ResearchUploadsUseTheUploadHost) {
    using framework::ResearchEndpoints;
    for (const QString& url :
         {ResearchEndpoints::createSubjectCollect(), ResearchEndpoints::transferSubjectAudio(),
          ResearchEndpoints::uploadSubjectAudio(), ResearchEndpoints::uploadSubjectPicture()}) {
        EXPECT_TRUE(url.startsWith(QStringLiteral("http://upload.one/api/v1/workbench/")))
            << qPrintable(url);
    }
    EXPECT_TRUE(
        ResearchEndpoints::addResearchMember().startsWith(QStringLiteral("http://api.one")));
}

// Every entry follows an environment change, including those used before it, so no call goes
// to the previous host with the new environment's token.
TEST_F(EndpointsTest, AnEnvironmentChangeReachesEveryEntry) {
    EXPECT_EQ(Endpoints::checkUpgrade(), QStringLiteral("http://api.one/api/v1/item/checkUpgrade"));
    Config::baseUrl = QStringLiteral("http://api.two/api/v1");
    EXPECT_EQ(Endpoints::refreshToken(), QStringLiteral("http://api.two/api/v1/auth/refreshToken"));
    EXPECT_EQ(Endpoints::checkUpgrade(), QStringLiteral("http://api.two/api/v1/item/checkUpgrade"));
}

TEST(EndpointTimeoutsTest, ConnectAndReceive) {
    EXPECT_EQ(Endpoints::connectionTimeout, std::chrono::seconds(10));
    EXPECT_EQ(Endpoints::receiveTimeout, std::chrono::seconds(30));
}

}  // namespace
