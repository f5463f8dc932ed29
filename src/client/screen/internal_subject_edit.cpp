// The subject edit popup of the internal subject page.
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include "client/screen/internal_subject.h"
#include "client/screen/subject/server_answer.h"
#include "client/screen/subject_edit_form.h"
#include "client/stores/project_store.h"
#include "client/stores/research_store.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/constants/app_colors.h"
#include "framework/core/event/event_type.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/service_locator.h"
#include "framework/widgets/dialogs.h"
#include "l10n/app_localizations.h"
#include "models/api/subject_api.h"

Q_DECLARE_LOGGING_CATEGORY(lcInternalSubject)

namespace client {

void InternalSubject::showEditPopup() {
    if (!allowQuiz()) {
        framework::Application::toast(QStringLiteral("您没有权限进行测验"));
        return;
    }
    const models::UserSubject current = _research->userSubject().value_or(_subject);
    qint64 lastTime = 0;
    auto projects = framework::getIt().get<ProjectStore>();
    std::optional<research::ResearchGroup> group;
    try {
        group = projects->queryGroup(current.groupId);
    } catch (const std::exception&) {
        group = std::nullopt;  // a group the store does not hold: the project's end applies
    }
    if (group && group->endTime && *group->endTime > 0) {
        lastTime = *group->endTime;
    } else if (projects->selectedProject() && projects->selectedProject()->endTime > 0) {
        lastTime = projects->selectedProject()->endTime;
    }
    auto* form = new SubjectEditForm(current, lastTime);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(form);
    scroll->setMinimumSize(form->width() + 24, 500);
    auto* submit = new QPushButton(QStringLiteral("提交"));
    submit->setObjectName(QStringLiteral("submit"));
    QToolButton* close = nullptr;
    QWidget* title = framework::closableDialogTitle(
        QStringLiteral("<b style=\"font-size:20pt; color:%1\">编辑%2者信息</b>")
            .arg(framework::AppColors::mainColor().name(),
                 framework::AppLocale::l10n(*this).subject()),
        &close);
    auto* dialog = new framework::CommonAlertDialog(scroll, {submit}, title, this);
    dialog->setObjectName(QStringLiteral("editDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDismissible(false);
    connect(close, &QToolButton::clicked, dialog, [dialog] { dialog->pop(); });
    connect(submit, &QPushButton::clicked, dialog, [this, form, dialog] {
        const std::optional<framework::Json> body =
            form->requestBody(!framework::Config::isInternal);
        if (!body) return;
        const QString text = QString::fromStdString(body->dump());
        qCDebug(lcInternalSubject) << "Subject edit of" << (*body)["id"].get<qint64>();
        _research->setCreateRequestBody(*body);
        framework::bindTo(
            dialog,
            serverAnswer(framework::getIt().get<models::SubjectApi>()->updateUserSubject(text)),
            [this, dialog](const ServerAnswer<models::UserSubject>& reply) {
                if (!reply.value) {
                    qCDebug(lcInternalSubject) << "Subject edit failed";
                    framework::Application::toast(reply.refusal);
                    return;
                }
                const models::UserSubject& updated = *reply.value;
                _research->setUserSubject(updated);
                framework::Application::toast(QStringLiteral("修改成功"));
                framework::Application::emit(framework::EventType::needUpdateSubjectPage,
                                             QVariant::fromValue(updated));
                loadTabData(_state.currentTab);
                dialog->pop(true);
            },
            QStringLiteral("Subject edit"));
    });
    dialog->open();
}

}  // namespace client
