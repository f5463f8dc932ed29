#include "client/features/subject/subject_registration.h"

#include <memory>

#include "client/features/common/subject_picker.h"
#include "client/features/subject/select_subject_screen.h"
#include "framework/platform/service_locator.h"

namespace client {

namespace {

QCoro::Task<> registerSubjectPicker(framework::ServiceLocator& locator) {
    locator.registerSingleton(
        std::make_shared<SubjectPicker>([](SubjectPicker::OnSelected onSelected) -> QWidget* {
            return new SelectSubjectScreen(std::move(onSelected));
        }));
    co_return;
}

}  // namespace

RegistrationModule subjectRegistration() {
    return {
        .subsystem = QStringLiteral("the subject workspace"),
        .startup = {{StartupPhase::appStores, registerSubjectPicker,
                     QStringLiteral("SubjectPicker")}},
    };
}

}  // namespace client
