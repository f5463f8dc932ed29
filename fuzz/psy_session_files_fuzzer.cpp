// A session folder's files as the physiological report reads them (first byte picks the reader):
// "session.json", "marks.json", "breath_stage.json", a result file of each device model, the
// analysis plug-in's reply and a stored report's contents. Nothing throws past a reader but
// the contents' decoding error; every kept session entry names files inside its folder.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "client/data/bluetooth/safe_path_component.h"
#include "client/features/subject/psy_report/psy_report_results.h"
#include "client/features/subject/psy_report/psy_session_files.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/report/user_report.h"

namespace {

namespace psy = client::psy_report;

void sessionList(const QByteArray& bytes) {
    for (const auto& entry : psy::decodeSessionList(bytes).entries) {
        // The device name is a safe component of at most 80 characters; the stamp and the
        // extension after it may take the whole name past that cap, never out of its folder.
        const QString name = entry.rawFileName();
        fuzzing::check(client::safePathComponent(entry.deviceName) == entry.deviceName &&
                           !name.contains(u'/') && !name.contains(u'\\') &&
                           !name.contains(QChar(0)),
                       "a raw file name is one path component");
        fuzzing::check(entry.startAcquisitionTime.size() == 14, "the start has 14 digits");
    }
}

void resultFile(const QString& device, const QByteArray& bytes) {
    const auto json = framework::json::tryParse(bytes);
    if (!json) return;
    const auto decoded = psy::decodeResultFile(device, *json);
    psy::PsyReportResults results;
    results.merge(device, decoded, QString());
    fuzzing::check(results.figurePaths().isEmpty(), "no figure outside an empty folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 7) {
        case 0:
            sessionList(bytes);
            break;
        case 1:
            (void)psy::decodeMarks(bytes);
            break;
        case 2:
            (void)psy::decodeBreathStages(bytes);
            break;
        case 3:
            resultFile(QStringLiteral("RespiBAN"), bytes);
            resultFile(QStringLiteral("CardioBAN"), bytes);
            break;
        case 4:
            resultFile(QStringLiteral("biosignalsplux"), bytes);
            break;
        case 5: {
            const auto check = psy::checkPluginReply(QString::fromUtf8(bytes));
            fuzzing::check(check.succeeded == check.problem.isEmpty(), "a failure says why");
            break;
        }
        default:
            try {
                const auto json = framework::json::parse(bytes);
                framework::json::expectObject(json, "PsyReportData");
                (void)models::PsyReportData::fromJson(json);
            } catch (const framework::JsonDecodeError&) {
            }
            break;
    }
    return 0;
}
