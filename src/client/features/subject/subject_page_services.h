#pragma once

#include <memory>

#include "client/features/subject/collection_device_panels.h"
#include "widgets/snapshot/research_snapshot.h"

namespace framework {
class AuthApi;
class AuthStore;
class FilePicker;
class LanguageStore;
}  // namespace framework

namespace models {
class DeviceApi;
class HospitalStore;
class SubjectApi;
class UserApi;
class UserStore;
}  // namespace models

namespace widgets {
class EmaApi;
class HospitalApi;
}  // namespace widgets

namespace client {

class ProfileDetailFactory;
class ProjectApi;
class ProjectStore;
class ResearchApi;
class ResearchStore;

// What the subject detail pages (internal and general) and the parts they build use; the
// subject routes fill it from the service locator. A page reads each member only where it uses
// it, so a set-up without a service leaves that member null. `profileDetail` is optional: none
// shows the subject's own card.
struct SubjectPageServices {
    std::shared_ptr<ResearchStore> research;
    std::shared_ptr<ProjectStore> projects;
    std::shared_ptr<models::UserStore> users;
    std::shared_ptr<framework::AuthStore> auth;
    std::shared_ptr<framework::AuthApi> authApi;
    std::shared_ptr<framework::LanguageStore> languages;
    std::shared_ptr<models::HospitalStore> hospital;
    std::shared_ptr<widgets::HospitalApi> hospitalApi;
    std::shared_ptr<ResearchApi> researchApi;
    std::shared_ptr<ProjectApi> projectApi;
    std::shared_ptr<models::SubjectApi> subjectApi;
    std::shared_ptr<models::UserApi> userApi;
    std::shared_ptr<widgets::EmaApi> emaApi;
    std::shared_ptr<models::DeviceApi> deviceApi;
    std::shared_ptr<framework::FilePicker> files;
    std::shared_ptr<ProfileDetailFactory> profileDetail;
    // The acquisition panel of the general detail page.
    CollectionDevicePanelsServices acquisition;
    // The general detail page's view of the subject's phone.
    widgets::ResearchSnapshot::Services phone;
};

}  // namespace client
