#include "client/screen/agent/studio_create_popups.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/widgets/dialogs.h"

namespace client {

namespace {

struct StudioForm {
    framework::CommonAlertDialog* dialog;
    QFormLayout* fields;
    QPushButton* confirm;
};

QLineEdit* addLine(StudioForm& form, const QString& objectName, const QString& label) {
    auto* line = new QLineEdit;
    line->setObjectName(objectName);
    line->setMinimumWidth(320);
    form.fields->addRow(label, line);
    return line;
}

StudioForm openStudioForm(QWidget* context, const QString& title) {
    auto* content = new QWidget;
    auto* fields = new QFormLayout(content);
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("createCancel"));
    auto* confirm = new QPushButton(QStringLiteral("确定"));
    confirm->setObjectName(QStringLiteral("createConfirm"));
    auto* titleLabel = new QLabel(title);
    titleLabel->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    auto* dialog = new framework::CommonAlertDialog(content, {cancel, confirm}, titleLabel,
                                                    context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("studioCreateDialog"));
    dialog->setDismissible(false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    return {dialog, fields, confirm};
}

// The name, or nothing after telling the user it is missing.
std::optional<QString> requiredName(const QLineEdit* name) {
    const QString text = name->text().trimmed();
    if (text.isEmpty()) {
        framework::Application::toast(QStringLiteral("请输入名称"));
        return std::nullopt;
    }
    return text;
}

void finish(framework::CommonAlertDialog* dialog, const StudioCreateCallback& onCreate,
            framework::Json values) {
    if (onCreate) onCreate(framework::json::dump(values));
    dialog->pop();
}

}  // namespace

framework::CommonAlertDialog* showAgentCreatePopup(QWidget* context, StudioCreateCallback onCreate,
                                                   qint64 projectId,
                                                   const QList<models::StudioTemplate>& templates) {
    StudioForm form = openStudioForm(context, QStringLiteral("新增智能体"));
    QLineEdit* name = addLine(form, QStringLiteral("name"), QStringLiteral("名称"));
    QLineEdit* description = addLine(form, QStringLiteral("description"), QStringLiteral("描述"));
    auto* templateBox = new QComboBox;
    templateBox->setObjectName(QStringLiteral("template"));
    templateBox->addItem(QStringLiteral("请选择模板"));
    for (const models::StudioTemplate& t : templates) templateBox->addItem(t.name, t.id);
    form.fields->addRow(QStringLiteral("模板"), templateBox);
    QObject::connect(
        form.confirm, &QPushButton::clicked, form.dialog,
        [dialog = form.dialog, name, description, templateBox, templates, onCreate, projectId] {
            const std::optional<QString> text = requiredName(name);
            if (!text) return;
            const int index = templateBox->currentIndex() - 1;
            if (index < 0 || index >= templates.size()) {
                framework::Application::toast(QStringLiteral("请选择模板"));
                return;
            }
            finish(dialog, onCreate,
                   {{"name", *text},
                    {"description", description->text().trimmed()},
                    {"templateId", templates[index].id},
                    {"type", templates[index].sceneType},
                    {"official", false},
                    {"projectId", projectId},
                    {"productLine", framework::Config::productLine}});
        });
    form.dialog->open();
    return form.dialog;
}

framework::CommonAlertDialog* showTemplateCreatePopup(QWidget* context,
                                                      StudioCreateCallback onCreate,
                                                      qint64 projectId) {
    StudioForm form = openStudioForm(context, QStringLiteral("新增模板"));
    QLineEdit* name = addLine(form, QStringLiteral("name"), QStringLiteral("名称"));
    QLineEdit* description = addLine(form, QStringLiteral("description"), QStringLiteral("描述"));
    QObject::connect(form.confirm, &QPushButton::clicked, form.dialog,
                     [dialog = form.dialog, name, description, onCreate, projectId] {
                         const std::optional<QString> text = requiredName(name);
                         if (!text) return;
                         finish(dialog, onCreate,
                                {{"name", *text},
                                 {"description", description->text().trimmed()},
                                 {"projectId", projectId},
                                 {"productLine", framework::Config::productLine}});
                     });
    form.dialog->open();
    return form.dialog;
}

framework::CommonAlertDialog* showDatasetCreatePopup(QWidget* context,
                                                     StudioCreateCallback onCreate,
                                                     qint64 projectId,
                                                     const QList<models::StudioDataset>& existing) {
    StudioForm form = openStudioForm(context, QStringLiteral("新增知识库"));
    QLineEdit* name = addLine(form, QStringLiteral("name"), QStringLiteral("名称"));
    QLineEdit* code = addLine(form, QStringLiteral("code"), QStringLiteral("编码"));
    QObject::connect(form.confirm, &QPushButton::clicked, form.dialog,
                     [dialog = form.dialog, name, code, existing, onCreate, projectId] {
                         const std::optional<QString> text = requiredName(name);
                         if (!text) return;
                         const QString codeText = code->text().trimmed();
                         if (codeText.isEmpty()) {
                             framework::Application::toast(QStringLiteral("请输入编码"));
                             return;
                         }
                         for (const models::StudioDataset& dataset : existing) {
                             if (dataset.code == codeText) {
                                 framework::Application::toast(QStringLiteral("编码已被使用"));
                                 return;
                             }
                         }
                         finish(dialog, onCreate,
                                {{"name", *text},
                                 {"code", codeText},
                                 {"projectId", projectId},
                                 {"productLine", framework::Config::productLine}});
                     });
    form.dialog->open();
    return form.dialog;
}

}  // namespace client
