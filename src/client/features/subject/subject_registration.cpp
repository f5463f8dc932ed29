#include "client/features/subject/subject_registration.h"

#include <memory>

#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/subject_picker.h"
#include "client/features/subject/select_subject_screen.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/service_locator.h"
#include "framework/platform/vibration.h"
#include "framework/stores/language_store.h"
#include "models/api/subject_api.h"

namespace client {

namespace {

QCoro::Task<> registerSubjectPicker(framework::ServiceLocator& locator) {
    locator.registerSingleton(
        std::make_shared<SubjectPicker>([](SubjectPicker::OnSelected onSelected) -> QWidget* {
            auto& locator = framework::getIt();
            return new SelectSubjectScreen(
                std::move(onSelected), {.subjects = locator.get<models::SubjectApi>(),
                                        .projects = locator.get<ProjectStore>(),
                                        .research = locator.get<ResearchStore>(),
                                        .prefs = locator.get<framework::SharedPreferenceHelper>(),
                                        .languages = locator.get<framework::LanguageStore>(),
                                        .vibration = locator.isRegistered<framework::Vibration>()
                                                         ? locator.get<framework::Vibration>()
                                                         : nullptr});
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
