#include "client/features/resource/knowledge_base_creation_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/common/dialog_answer.h"

namespace client {

KnowledgeBaseCreationDialog::KnowledgeBaseCreationDialog(QWidget* parent)
    : ModalLayerDialog(parent),
      _name(new QLineEdit(this)),
      _description(new QPlainTextEdit(this)),
      _create(new QPushButton(QStringLiteral("创建并打开"), this)),
      _cancel(new QPushButton(QStringLiteral("取消"), this)) {
    setWindowTitle(QStringLiteral("新建知识库"));
    setModal(true);
    panel()->setFixedWidth(520);
    auto* column = new QVBoxLayout(panel());
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("新建知识库"), this);
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    column->addWidget(title);

    auto* nameLabel = new QLabel(QStringLiteral("知识库名称"), this);
    nameLabel->setTextFormat(Qt::PlainText);
    column->addWidget(nameLabel);
    column->addWidget(_name);

    auto* descriptionLabel = new QLabel(QStringLiteral("描述（可选）"), this);
    descriptionLabel->setTextFormat(Qt::PlainText);
    column->addWidget(descriptionLabel);
    _description->setTabChangesFocus(true);
    const QString fieldStyle = QStringLiteral(
        "border: 1px solid #DADCE0; border-radius: 6px; "
        "background: white; padding: 4px;");
    // The field's own rule outranks the theme's, so it names its focus outline too.
    const QString focused =
        QStringLiteral("border-color: %1;").arg(framework::AppTheme::tokens().focusRing.name());
    _name->setStyleSheet(
        QStringLiteral("QLineEdit { %1 } QLineEdit:focus { %2 }").arg(fieldStyle, focused));
    _description->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 } QPlainTextEdit:focus { %2 }")
                                    .arg(fieldStyle, focused));
    const int line = _description->fontMetrics().lineSpacing();
    _description->setMinimumHeight(line * 2 + 12);
    _description->setMaximumHeight(line * 4 + 12);
    column->addWidget(_description);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(_cancel);
    _create->setDefault(true);
    _create->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: "
                                          "none; border-radius: 6px; padding: 6px 16px; }")
                               .arg(framework::AppColors::mainColor().name()));
    buttons->addWidget(_create);
    column->addLayout(buttons);
    // Tab follows the reading order: the buttons left to right, "取消" before "创建并打开".
    QWidget::setTabOrder(_description, _cancel);
    QWidget::setTabOrder(_cancel, _create);

    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_create, &QPushButton::clicked, this, [this] {
        if (request()) accept();
    });
    _name->setFocus();
    adjustSize();  // as a window, the box's width from the start
}

std::optional<agent_benches::ZareveBenchLibraryCreationRequest>
KnowledgeBaseCreationDialog::request() const {
    const QString name = _name->text().trimmed();
    if (name.isEmpty()) return std::nullopt;
    return agent_benches::ZareveBenchLibraryCreationRequest{
        name, _description->toPlainText().trimmed(), kSpecialtyId};
}

QCoro::Task<std::optional<agent_benches::ZareveBenchLibraryCreationRequest>>
KnowledgeBaseCreationDialog::ask(QWidget* parent) {
    auto* dialog = new KnowledgeBaseCreationDialog(parent);
    dialog->setLayerIfWindowShown();
    // A layer belongs to the window: it closes with the widget that asked.
    framework::endWith(parent, dialog, [dialog] { dialog->reject(); });
    std::optional<agent_benches::ZareveBenchLibraryCreationRequest> answer;
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [dialog, &answer] { answer = dialog->request(); });
    const bool accepted = co_await velmora::openAndAwait(dialog);
    if (!accepted) co_return std::nullopt;
    co_return answer;
}

}  // namespace client
