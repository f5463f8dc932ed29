#include "agent/studio/studio_create_popups.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "agent/agent_logging.h"
#include "agent/studio/icon_types.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"
#include "models/api/dataset_api.h"

namespace agent {

namespace {

// A text field with its length limits and the message under it.
struct CheckedField {
    QString key;
    QString label;
    int min;
    int max;
    std::function<QString()> text;
    QLabel* error;

    bool validate() const {
        const qsizetype n = text().size();
        const bool ok = n >= min && n <= max;
        error->setVisible(!ok);
        return ok;
    }
};

struct Form {
    framework::CommonAlertDialog* dialog;
    QVBoxLayout* fields;
    QPushButton* submit;
    QPushButton* close;
    QList<CheckedField> checked;
    QWidget* lastField = nullptr;

    void addField(const QString& key, const QString& label, int min, int max, bool multiLine) {
        fields->addWidget(new QLabel(label));
        std::function<QString()> read;
        if (multiLine) {
            auto* edit = new QPlainTextEdit;
            edit->setObjectName(key);
            edit->setPlaceholderText(QStringLiteral("请输入"));
            edit->setTabChangesFocus(true);
            edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 5 + 12);
            fields->addWidget(edit);
            lastField = edit;
            read = [edit] { return edit->toPlainText(); };
        } else {
            auto* line = new QLineEdit;
            line->setObjectName(key);
            line->setPlaceholderText(QStringLiteral("请输入"));
            fields->addWidget(line);
            lastField = line;
            read = [line] { return line->text(); };
        }
        auto* error = new QLabel(QStringLiteral("请输入正确的") + label);
        error->setObjectName(key + QStringLiteral("Error"));
        error->setStyleSheet(QStringLiteral("color:#F44336;font-size:12px;"));
        error->hide();
        fields->addWidget(error);
        checked.append({key, label, min, max, std::move(read), error});
    }
    QComboBox* addChoice(const QString& key, const QString& caption) {
        fields->addWidget(new QLabel(QStringLiteral("  ") + caption));
        auto* box = new QComboBox;
        box->setObjectName(key);
        fields->addWidget(box);
        lastField = box;
        return box;
    }
    // Tab runs down the fields to "提交" and then to the close button, as the form reads: both
    // buttons are made before the fields, which would put the close button after the last one.
    void open() const {
        if (lastField) QWidget::setTabOrder(lastField, submit);
        QWidget::setTabOrder(submit, close);
        dialog->open();
    }
    // Validates every field (all messages shown at once); the values in field order.
    std::optional<framework::Json> values() const {
        bool ok = true;
        for (const CheckedField& f : checked) ok = f.validate() && ok;
        if (!ok) return std::nullopt;
        framework::Json out = framework::Json::object();
        for (const CheckedField& f : checked) out[f.key.toStdString()] = f.text().toStdString();
        return out;
    }
};

Form openForm(QWidget* context, const QString& title) {
    auto* content = new QWidget;
    content->setFixedWidth(400);
    auto* fields = new QVBoxLayout(content);
    auto* titleRow = new QWidget;
    auto* row = new QHBoxLayout(titleRow);
    auto* titleLabel = new QLabel(title, titleRow);
    titleLabel->setStyleSheet(QStringLiteral("font-size:18px;font-weight:bold;color:#438AFF;"));
    row->addWidget(titleLabel, 1);
    auto* close = new QPushButton(QStringLiteral("✕"), titleRow);
    close->setObjectName(QStringLiteral("createClose"));
    close->setFlat(true);
    close->setStyleSheet(QStringLiteral("color:#9E9E9E;"));
    row->addWidget(close);
    auto* submit = new QPushButton(QStringLiteral("提交"));
    submit->setObjectName(QStringLiteral("createConfirm"));
    auto* dialog = new framework::CommonAlertDialog(content, {submit}, titleRow,
                                                    context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("studioCreateDialog"));
    dialog->setDismissible(false);
    dialog->setLayerIfWindowShown();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    return {dialog, fields, submit, close, {}};
}

void finish(framework::CommonAlertDialog* dialog, const StudioCreateCallback& onCreate,
            const framework::Json& values) {
    const QString text = framework::json::dump(values);
    qCDebug(lcAgent).noquote() << "studio creation form:" << text;
    if (onCreate) onCreate(text);
    dialog->pop();
}

qint64 chosen(const QComboBox* box) {
    return box->currentIndex() < 0 ? -1 : box->currentData().toLongLong();
}

}  // namespace

framework::CommonAlertDialog* showTemplateCreatePopup(
    QWidget* context, StudioCreateCallback onCreate, qint64 projectId,
    const QList<framework::FlowIndexNodeData>& index) {
    auto form = std::make_shared<Form>(openForm(context, QStringLiteral("创建模板")));
    form->addField(QStringLiteral("name"), QStringLiteral("模板名称"), 2, 30, false);
    form->addField(QStringLiteral("description"), QStringLiteral("模板描述"), 2, 1000, true);
    QComboBox* kind = form->addChoice(QStringLiteral("jsonId"), QStringLiteral("模板类型"));
    for (const framework::FlowIndexNodeData& entry : index) {
        kind->addItem(entry.text + QStringLiteral("（") + QString::number(entry.jsonId) +
                          QStringLiteral("）"),
                      entry.jsonId);
    }
    kind->setCurrentIndex(-1);
    QObject::connect(form->submit, &QPushButton::clicked, form->dialog,
                     [form, kind, index, onCreate, projectId] {
                         std::optional<framework::Json> values = form->values();
                         if (!values) return;
                         const qint64 jsonId = chosen(kind);
                         if (jsonId <= 0) {
                             framework::Application::toast(QStringLiteral("请选择模板类型"));
                             return;
                         }
                         (*values)["jsonId"] = jsonId;
                         for (const framework::FlowIndexNodeData& entry : index) {
                             if (entry.jsonId != jsonId) continue;
                             (*values)["flowType"] = entry.flowType.value_or(-1);
                             (*values)["type"] = entry.recordType;
                             (*values)["key"] = entry.key.toStdString();
                             break;
                         }
                         (*values)["projectId"] = projectId;
                         (*values)["productLine"] = framework::Config::productLine;
                         finish(form->dialog, onCreate, *values);
                     });
    form->open();
    return form->dialog;
}

framework::CommonAlertDialog* showAgentCreatePopup(QWidget* context, StudioCreateCallback onCreate,
                                                   qint64 projectId,
                                                   const QList<models::StudioTemplate>& templates) {
    auto form = std::make_shared<Form>(openForm(context, QStringLiteral("创建工作台")));
    form->addField(QStringLiteral("name"), QStringLiteral("工作台名称"), 2, 30, false);
    form->addField(QStringLiteral("description"), QStringLiteral("工作台描述"), 2, 1000, true);
    QComboBox* icons = form->addChoice(QStringLiteral("iconData"), QStringLiteral("选择图标"));
    icons->setIconSize(QSize(30, 30));
    for (const IconType& t : iconTypes()) {
        icons->addItem(framework::kitIcon(t.icon, QColor(0x43, 0x8A, 0xFF), 30), QString(), t.key);
    }
    icons->setCurrentIndex(icons->findData(qint64(1)));
    QComboBox* chooser = form->addChoice(QStringLiteral("template"), QStringLiteral("选择模板"));
    for (const models::StudioTemplate& t : templates) chooser->addItem(t.name, t.id);
    chooser->setCurrentIndex(-1);
    QObject::connect(form->submit, &QPushButton::clicked, form->dialog,
                     [form, icons, chooser, templates, onCreate, projectId] {
                         std::optional<framework::Json> values = form->values();
                         if (!values) return;
                         (*values)["iconData"] = chosen(icons);
                         const qint64 templateId = chosen(chooser);
                         if (templateId <= 0) {
                             framework::Application::toast(QStringLiteral("请选择模板"));
                             return;
                         }
                         (*values)["templateId"] = templateId;
                         for (const models::StudioTemplate& t : templates) {
                             if (t.id != templateId) continue;
                             (*values)["type"] = t.type;
                             break;
                         }
                         (*values)["official"] = false;
                         (*values)["projectId"] = projectId;
                         (*values)["productLine"] = framework::Config::productLine;
                         finish(form->dialog, onCreate, *values);
                     });
    form->open();
    return form->dialog;
}

framework::CommonAlertDialog* showDatasetCreatePopup(QWidget* context,
                                                     StudioCreateCallback onCreate,
                                                     qint64 projectId,
                                                     std::shared_ptr<models::DatasetApi> api) {
    auto form = std::make_shared<Form>(openForm(context, QStringLiteral("创建知识库")));
    form->addField(QStringLiteral("name"), QStringLiteral("知识库名称"), 2, 30, false);
    form->addField(QStringLiteral("description"), QStringLiteral("知识库描述"), 2, 1000, true);
    form->addField(QStringLiteral("code"), QStringLiteral("知识库编码"), 2, 30, false);
    QComboBox* kind = form->addChoice(QStringLiteral("type"), QStringLiteral("知识库类型"));
    for (const auto& [value, text] : {std::pair{30, "知识库"}, std::pair{1, "预训练"},
                                      std::pair{20, "模型微调"}, std::pair{21, "强化学习"}}) {
        kind->addItem(QString::fromUtf8(text), qint64(value));
    }
    kind->setCurrentIndex(kind->findData(qint64(1)));
    QObject::connect(
        form->submit, &QPushButton::clicked, form->dialog, [form, kind, api, onCreate, projectId] {
            std::optional<framework::Json> values = form->values();
            if (!values || !api) return;
            (*values)["type"] = chosen(kind);
            const QString code = framework::json::utf8Text((*values)["code"].get<std::string>());
            framework::bindTo(
                form->dialog, api->globalCodeExist(code),
                [form, values = *values, onCreate, projectId](bool taken) mutable {
                    if (taken) {
                        framework::Application::toast(QStringLiteral("编码已被使用"));
                        return;
                    }
                    values["projectId"] = projectId;
                    values["productLine"] = framework::Config::productLine;
                    finish(form->dialog, onCreate, values);
                },
                QStringLiteral("knowledge base code check"));
        });
    form->open();
    return form->dialog;
}

}  // namespace agent
