#pragma once

#include <functional>

#include "client/features/subject/subject_edit_form.h"
#include "client/features/subject/subject_page_services.h"

class QWidget;

namespace models {
struct UserSubject;
}

namespace client {

// Opens the subject edit popup over `owner` for `subject` ("编辑" + subject word + "者信息", a
// close cross, the form of `variant`, "提交"; a click outside does not close it). The enrolment
// date is limited by the end of the subject's group, else of the selected project of
// `services.projects`. A valid submit keeps the values as the research store's create-request
// body and sends them through `services.subjectApi`; on the answer the returned subject becomes the
// current one, "修改成功" shows, "needUpdateSubjectPage" carries the subject, `onUpdated` runs and
// the popup closes. A refusal toasts the server's message and keeps the popup open. Logs ids only.
// UI thread.
void showSubjectEditPopup(QWidget* owner, const SubjectPageServices& services,
                          const models::UserSubject& subject, SubjectEditForm::Variant variant,
                          std::function<void()> onUpdated);

}  // namespace client
