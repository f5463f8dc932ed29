#include "client/features/subject/subject_edit_popup.h"

#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/subject/enrolment_date.h"
#include "client/features/subject/server_answer.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/constants/app_colors.h"
#include "framework/core/event/event_type.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"
#include "l10n/app_localizations.h"
#include "models/api/subject_api.h"

Q_LOGGING_CATEGORY(lcSubjectEdit, "client.subjectedit")

namespace client {

namespace {

qint64 editLastTime(ProjectStore& projects, const models::UserSubject& subject) {
    std::optional<models::ResearchGroup> group;
    try {
        group = projects.queryGroup(subject.groupId);
    } catch (const std::exception&) {
        group = std::nullopt;  // a group the store does not hold: the project's end applies
    }
    return enrolmentLastTime(group, projects.selectedProject());
}

}  // namespace

void showSubjectEditPopup(QWidget* owner, const SubjectPageServices& services,
                          const models::UserSubject& subject, SubjectEditForm::Variant variant,
                          std::function<void()> onUpdated) {
    auto* form = new SubjectEditForm(subject, editLastTime(*services.projects, subject), variant);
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
                 framework::AppLocale::l10n(*owner).subject()),
        &close);
    auto* dialog = new framework::CommonAlertDialog(scroll, {submit}, title, owner);
    dialog->setObjectName(QStringLiteral("editDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDismissible(false);
    QObject::connect(close, &QToolButton::clicked, dialog, [dialog] { dialog->pop(); });
    QObject::connect(
        submit, &QPushButton::clicked, dialog,
        [form, dialog, onUpdated, research = services.research, api = services.subjectApi] {
            const std::optional<framework::Json> body =
                form->requestBody(!framework::Config::isInternal);
            if (!body) return;
            const QString text = QString::fromStdString(body->dump());
            qCDebug(lcSubjectEdit) << "Subject edit of" << (*body)["id"].get<qint64>();
            research->setCreateRequestBody(*body);
            framework::bindTo(
                dialog, serverAnswer(api->updateUserSubject(text)),
                [dialog, onUpdated, research](const ServerAnswer<models::UserSubject>& reply) {
                    if (!reply.value) {
                        qCDebug(lcSubjectEdit) << "Subject edit failed";
                        framework::Application::toast(reply.refusal);
                        return;
                    }
                    const models::UserSubject& updated = *reply.value;
                    research->setUserSubject(updated);
                    framework::Application::toast(QStringLiteral("修改成功"));
                    framework::Application::emit(framework::EventType::needUpdateSubjectPage,
                                                 QVariant::fromValue(updated));
                    if (onUpdated) onUpdated();
                    dialog->pop(true);
                },
                QStringLiteral("Subject edit"));
        });
    dialog->open();
}

}  // namespace client
