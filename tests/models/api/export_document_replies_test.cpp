#include <gtest/gtest.h>

#include <functional>

#include "devserver/dev_database.h"
#include "framework/data/network/endpoints.h"
#include "models/api/export_api.h"
#include "models/api/mirror_api.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using testing_support::runTask;

// A list of records as Json, to compare records that have no equality of their own.
template <class T>
Json asJson(const QList<T>& records) {
    Json out = Json::array();
    for (const T& r : records) out.push_back(r.toJson());
    return out;
}

// What a reader gave: the records as Json, or the text of its refusal.
using Outcome = std::pair<Json, std::string>;

template <class Read>
Outcome outcomeOf(Read read) {
    try {
        return {read(), {}};
    } catch (const framework::JsonTypeError& e) {
        return {Json(), std::string("type: ") + e.what()};
    } catch (const framework::JsonFormatError& e) {
        return {Json(), std::string("format: ") + e.what()};
    }
}

class ExportDocumentRepliesTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        exportApi = std::make_shared<models::ExportApi>(dioClient);
        mirrorApi = std::make_shared<models::MirrorApi>(dioClient);
    }

    // The reply's data as the Json reader read it before: the whole text parsed, then decoded.
    Json jsonData(const QString& path, const Json& body) const {
        const QString text = runTask(dioClient->postText(path, body));
        return framework::json::parse(text)["data"];
    }

    std::shared_ptr<models::ExportApi> exportApi;
    std::shared_ptr<models::MirrorApi> mirrorApi;
};

TEST_F(ExportDocumentRepliesTest, WideTablesAndProfilesReadTheSameRecordsAsTheirJsonReaders) {
    const qint64 demo = server->database().demoAccountId();
    const models::DevicesHealthExportRequest devices{
        {demo}, 0, 4'000'000'000'000, {1, 2, 3, 4, 5, 9, 10}};
    models::OraPatientsExportRequest patients;
    patients.pair = {{QString(), QStringLiteral("P001")}, {QStringLiteral("IDX2"), QString()}};
    patients.startTime = 0;
    patients.endTime = 4'000'000'000'000;
    patients.dataTypes = {1, 2, 3, 4};
    const Json profileBody = {{"patIdNo", "C101"}, {"patIndex", "IDX101"}, {"visitNo", ""}};

    const auto deviceTables = [&] {
        return asJson(runTask(exportApi->queryMultiDeviceHealthTableRows(devices)));
    };
    const auto deviceTablesAsJson = [&] {
        return asJson(models::ExportApi::decodeList<models::DevicesHealthExportVO>(
            jsonData(framework::Endpoints::queryMultiDeviceHealthTableRows(), devices.toJson())));
    };
    const auto patientTables = [&] {
        return asJson(runTask(exportApi->queryOraPatientsTableRows(patients)));
    };
    const auto patientTablesAsJson = [&] {
        return asJson(models::ExportApi::decodeList<models::OraPatientsExportVO>(
            jsonData(framework::Endpoints::queryOraPatientsTableRows(), patients.toJson())));
    };
    const auto profile = [&] {
        return runTask(mirrorApi->queryOraPatientProfileSimple("C101", "IDX101")).toJson();
    };
    const auto profileAsJson = [&] {
        return models::OraPatientProfile::fromJson(
                   jsonData(framework::Endpoints::queryOraPatientProfileSimple(), profileBody))
            .toJson();
    };

    const char* const devicePath = "/user/queryMultiDeviceHealthTableRows";
    const char* const patientPath = "/workbench/queryOraPatientsTableRows";
    const char* const profilePath = "/workbench/queryOraPatientProfileSimple";
    const struct {
        const char* what;
        const char* path;  // where `reply` is sent instead of the stand-in's own answer
        std::optional<QByteArray> reply;
        std::function<Json()> read;
        std::function<Json()> readAsJson;
    } cases[] = {
        {"the stand-in's device tables", devicePath, std::nullopt, deviceTables,
         deviceTablesAsJson},
        {"the stand-in's hospital tables", patientPath, std::nullopt, patientTables,
         patientTablesAsJson},
        {"the stand-in's profile", profilePath, std::nullopt, profile, profileAsJson},
        {"cells of every kind, a repeated key and a number past uint64", devicePath,
         QByteArray(
             R"({"code":200,"errorMsg":null,"data":[{"userId":3,"userId":4,"dataRows":)"
             R"([{"type":1,"name":"心率\u0021","rows":[{"grids":[{"prop":"a","value":)"
             R"(18446744073709551616},{"prop":"b","value":null},{"prop":"c","value":)"
             R"({"x":[1,2.50,"t"],"x":true}},{"prop":"d"},{"prop":"e","value":-0.0}]}]}]}]})"),
         deviceTables, deviceTablesAsJson},
        {"patient ids absent and a row id of 2.9", patientPath,
         QByteArray(R"({"code":200,"errorMsg":null,"data":[{"dataRows":[{"type":2,"name":"n",)"
                    R"("rows":[{"id":2.9,"grids":[]}]}]}]})"),
         patientTables, patientTablesAsJson},
        {"a profile whose bmi is a fraction and whose height is null", profilePath,
         QByteArray(R"({"code":200,"errorMsg":null,"data":{"patIdNo":"C1","patientName":"x",)"
                    R"("bmi":21.50,"height":null,"inhospNo":7}})"),
         profile, profileAsJson},
        {"a row without its cells", devicePath,
         QByteArray(R"({"code":200,"errorMsg":null,"data":[{"userId":3,"dataRows":)"
                    R"([{"type":1,"name":"n","rows":[{"id":1}]}]}]})"),
         deviceTables, deviceTablesAsJson},
        {"a cell prop that is a number", patientPath,
         QByteArray(R"({"code":200,"errorMsg":null,"data":[{"dataRows":[{"type":2,"name":"n",)"
                    R"("rows":[{"grids":[{"prop":1}]}]}]}]})"),
         patientTables, patientTablesAsJson},
        {"data that is an object", devicePath,
         QByteArray(R"({"code":200,"errorMsg":null,"data":{"userId":3}})"), deviceTables,
         deviceTablesAsJson},
        {"a bmi that is a text", profilePath,
         QByteArray(R"({"code":200,"errorMsg":null,"data":{"patIdNo":"C1","patientName":"x",)"
                    R"("bmi":"21"}})"),
         profile, profileAsJson},
        {"a user id past int64", devicePath,
         QByteArray(R"({"code":200,"errorMsg":null,"data":[{"userId":9223372036854775808,)"
                    R"("dataRows":[]}]})"),
         deviceTables, deviceTablesAsJson},
    };
    for (const auto& c : cases) {
        if (c.reply) server->injectFault(QLatin1String(c.path), {.body = *c.reply});
        const Outcome read = outcomeOf(c.read);
        if (c.reply) server->injectFault(QLatin1String(c.path), {.body = *c.reply});
        const Outcome readAsJson = outcomeOf(c.readAsJson);
        EXPECT_EQ(read, readAsJson) << c.what;
        if (!c.reply) {
            EXPECT_FALSE(read.first.empty()) << c.what << ": the stand-in answers";
        }
    }
}

}  // namespace
