// The application's default logging rules over a subject page: nothing of the subject, its
// patient or its records reaches the output.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QScopeGuard>

#include "client/data/stores/research_store.h"
#include "client/features/subject/internal_subject.h"
#include "client/features/subject/internal_subject_fixture.h"
#include "framework/core/logging.h"
#include "models/stores/hospital_store.h"
#include "support/log_capture.h"
#include "support/print_to.h"

namespace {

using testing_support::waitUntil;

class DefaultLoggingRulesTest : public testing_support::InternalSubjectTest {};

TEST_F(DefaultLoggingRulesTest, ASubjectPageLogsNoNamePhoneOrClinicalText) {
    framework::applyDefaultLoggingRules();
    const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    testing_support::LogCapture log;
    const models::UserSubject shown = subject(5);
    research->setUserSubject(shown);
    router->go(QStringLiteral("/subject/detail/3"));
    ASSERT_NE(page<client::InternalSubject>(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return hospital->oraPatientProfile().has_value(); }));
    waitUntil([] { return false; }, std::chrono::milliseconds(500));

    QStringList secrets = {shown.name};
    if (shown.phoneNumber) secrets << *shown.phoneNumber;
    // Every text of the patient's profile longer than two CJK characters.
    const framework::Json json = hospital->oraPatientProfile()->toJson();
    for (const auto& [key, value] : json.items()) {
        if (value.is_string() && value.get<std::string>().size() > 6)
            secrets << QString::fromStdString(value.get<std::string>());
    }
    for (const QString& line : log.lines()) {
        for (const QString& secret : secrets) {
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
        }
    }
    EXPECT_FALSE(secrets.first().isEmpty());
}

}  // namespace
