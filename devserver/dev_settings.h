#pragma once

#include <QString>

#include "framework/data/network/refresh_signature.h"

namespace devserver {

// The stand-in's own settings. Values come from environment variables DEVSERVER_<KEY> so a run
// by hand or a test can change them; the defaults are development values, never real ones.
struct DevSettings {
    QString demoTenantCode = QStringLiteral("demo");
    QString demoTenantName = QStringLiteral("演示机构");
    QString demoPhone = QStringLiteral("13800000000");
    QString demoPassword = QStringLiteral("demo123456");
    // An account held for review (status 0) and an administrator (type 0).
    QString reviewPhone = QStringLiteral("13800000001");
    QString reviewPassword = QStringLiteral("review123456");
    QString adminPhone = QStringLiteral("13800000002");
    QString adminPassword = QStringLiteral("admin123456");
    // The super administrator (type 1000), the one account whose dashboard menu leads to the
    // harness administration console.
    QString superPhone = QStringLiteral("13800000005");
    QString superPassword = QStringLiteral("super123456");
    // A researcher whose permitted pages begin with the agent studio, so its login lands there.
    QString studioPhone = QStringLiteral("13800000008");
    QString studioPassword = QStringLiteral("studio123456");
    // An advanced account (type 100) of the demo tenant with every key and the nearby-devices
    // page, so the wearable controls that need an advanced account can be tried.
    QString advancedPhone = QStringLiteral("13800000012");
    QString advancedPassword = QStringLiteral("demo123456");
    // An expert (type 100) without the research page keys.
    QString expertPhone = QStringLiteral("13800000010");
    QString expertPassword = QStringLiteral("expert123456");
    // A clinic researcher without the export right, whose pages (comma-separated keys, the first
    // one its landing page) start with the record browser.
    QString clinicPhone = QStringLiteral("13800000011");
    QString clinicPassword = QStringLiteral("clinic123456");
    QString clinicPages = QStringLiteral("records,patients,subject,data");
    // The SMS code every verification accepts; the code is also written to the console.
    QString smsCode = QStringLiteral("246810");
    // The API key the stand-in's LLM endpoints accept (bearer or "x-api-key").
    QString llmApiKey = QStringLiteral("dev-llm-key-of-the-stand-in-0001");
    // The API key the stand-in's web search endpoint accepts (bearer).
    QString webSearchApiKey = QStringLiteral("dev-web-search-key-of-the-stand-in-0001");
    // The text token refresh requests are signed with; the client reads the same setting.
    QString refreshSignature = framework::refreshSignatureText();
    // The folder of demo media made outside the stand-in ("relax.webm", the video scripts/run.sh
    // makes with GStreamer); empty: none.
    QString demoMediaDir;
    // The tools-JSON drafts answer their integers as numeric texts ("42"), as some backends
    // do; DEVSERVER_TOOLS_JSON_INTEGERS_AS_TEXT=1.
    bool toolsJsonIntegersAsText = false;
    // The exercise questionnaire never answers an uploaded form with its recognition, so the
    // client's recognition time-out can be tried; DEVSERVER_OCR_SILENT=1.
    bool ocrSilent = false;
    // Not a setting: the server's own web site address, filled in when it starts listening, so
    // the records it hands out can point at pictures it serves.
    QString siteUrl;

    static DevSettings fromEnvironment();
};

}  // namespace devserver
