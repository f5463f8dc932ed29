#include "client/features/quiz/evaluator_screen.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/features/common/global.h"
#include "client/features/common/resource_catalogue.h"
#include "framework/config/config.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "l10n/app_localizations.h"

namespace client {

EvaluatorScreen::EvaluatorScreen(SubjectPicker picker, ResourceCatalogue::Services catalogue,
                                 QWidget* parent)
    : QWidget(parent),
      _picker(std::move(picker)),
      _catalogue(new ResourceCatalogue(
          {.contentTabs = {QStringLiteral("问卷"), QStringLiteral("工具")},
           .nodeTypes = ResourceCatalogue::kNodeTypes.mid(0, 2),
           .categoryTabs = {QStringLiteral("所有"), QStringLiteral("治疗"), QStringLiteral("咨询"),
                            QStringLiteral("科研")},
           .languageTypes = ResourceCatalogue::kLanguageTypes.mid(0, 4),
           .onStart = [this](const framework::NavContentNodeData& e) { start(e); }},
          std::move(catalogue))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new framework::PageAppBar(QStringLiteral("评估"), {_catalogue->categoryTabs()}));
    layout->addWidget(_catalogue, 1);
    QTimer::singleShot(0, _catalogue, &ResourceCatalogue::load);
}

void EvaluatorScreen::start(const framework::NavContentNodeData& entry) {
    showSelectDialog(entry.tableType.value_or(15), entry.jsonId.value_or(0));
}

void EvaluatorScreen::showSelectDialog(qint64 tableType, qint64 jsonId) {
    if (_dialog) return;
    const QString word = framework::AppLocale::l10n(*this).subject();
    QToolButton* close = nullptr;
    QWidget* title = framework::closableDialogTitle(
        QStringLiteral("<b style=\"color:#438AFF\">选择%1</b>").arg(word), &close);
    auto* content = new QWidget;
    content->setFixedWidth(1000);
    content->setStyleSheet(QStringLiteral("background: white;"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* dialog = new framework::CommonAlertDialog(content, {}, title, this);
    dialog->setObjectName(QStringLiteral("selectSubjectDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(close, &QToolButton::clicked, dialog, [dialog] { dialog->pop(); });
    column->addWidget(
        _picker.create([dialog, tableType, jsonId](const models::UserSubject& subject) {
            dialog->pop();
            if (tableType == 25) return;
            const QString path =
                QStringLiteral("/subject/detail/card/%1/%2").arg(tableType).arg(jsonId);
            const QVariantMap extra{{QStringLiteral("productLine"), framework::Config::productLine},
                                    {QStringLiteral("userId"), subject.userId},
                                    {QStringLiteral("groupId"), subject.groupId},
                                    {QStringLiteral("twinId"), subject.id}};
            framework::fireAndForget(
                [](QString to, QVariantMap data) -> QCoro::Task<> {
                    co_await Global::push(to, data);
                }(path, extra),
                QStringLiteral("Evaluator start"));
        }));
    _dialog = dialog;
    // The box's size: the dialog itself covers the window as a layer.
    dialog->panel()->setFixedSize(1040, 720);
    dialog->open();
}

}  // namespace client
