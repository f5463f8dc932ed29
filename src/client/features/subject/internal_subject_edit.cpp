// The subject edit popup of the internal subject page.
#include "client/data/stores/research_store.h"
#include "client/features/subject/internal_subject.h"
#include "client/features/subject/subject_edit_popup.h"
#include "framework/config/application.h"

namespace client {

void InternalSubject::showEditPopup() {
    if (!allowQuiz()) {
        framework::Application::toast(QStringLiteral("您没有权限进行测验"));
        return;
    }
    showSubjectEditPopup(this, _services, _services.research->userSubject().value_or(_subject),
                         SubjectEditForm::Variant::internal,
                         [this] { loadTabData(_state.currentTab); });
}

}  // namespace client
