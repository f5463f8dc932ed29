#include "quintarel/widgets/hub/publish_skill_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/core/errors.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/toast_overlay.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/hub_filters.h"

namespace quintarel {

namespace {

constexpr int kPublishNameMax = 64;
constexpr int kPublishDescriptionMax = 300;
const QColor kPublishError = QColor::fromRgba(0xFFE53935);

QLabel* fieldError(QWidget* parent) {
    QLabel* label = hubText(QString(), 12, kPublishError, 400, parent);
    label->hide();
    return label;
}

void showFieldError(QLabel* label, const QString& text) {
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

// The outcome of one publish: the market id (or none), or the error's text.
struct PublishOutcome {
    std::optional<QString> marketSkillId;
    std::optional<QString> error;
};

QCoro::Task<PublishOutcome> publishOutcome(std::shared_ptr<MurnSkillHubStore> store,
                                           SkillEntry skill, QString description, QString name,
                                           QString visibility) {
    PublishOutcome outcome;
    try {
        QCoro::Task<std::optional<QString>> publish = store->publishSkill(
            std::move(skill), std::move(description), std::move(name), std::move(visibility));
        outcome.marketSkillId = co_await std::move(publish);
    } catch (...) {
        outcome.error = framework::errorText(std::current_exception());
    }
    co_return outcome;
}

}  // namespace

PublishSkillDialog::PublishSkillDialog(SkillEntry skill, std::shared_ptr<MurnSkillHubStore> store,
                                       QWidget* parent)
    : ModalLayerDialog(parent), _skill(std::move(skill)), _store(std::move(store)) {
    setWindowTitle(QStringLiteral("发布到专长市场"));
    panel()->setFixedWidth(400);
    auto* column = new QVBoxLayout(panel());
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(6);
    column->addWidget(
        hubText(QStringLiteral("发布到专长市场"), 17, QColor::fromRgba(0xFF1A1A1A), 600, this));
    column->addSpacing(6);

    column->addWidget(
        hubText(QStringLiteral("展示名称"), 13, QColor::fromRgba(0xFF555555), 500, this));
    _name = new QLineEdit(_skill.name, this);
    _name->setObjectName(QStringLiteral("publishName"));
    _name->setMaxLength(kPublishNameMax);
    column->addWidget(_name);
    auto* nameFoot = new QHBoxLayout;
    _nameError = fieldError(this);
    nameFoot->addWidget(_nameError, 1);
    QLabel* nameCount = hubText(QString(), 11, QColor::fromRgba(0xFF9E9E9E), 400, this);
    nameFoot->addWidget(nameCount);
    column->addLayout(nameFoot);
    const auto countName = [this, nameCount] {
        nameCount->setText(QString::number(_name->text().size()) + QLatin1Char('/') +
                           QString::number(kPublishNameMax));
    };
    connect(_name, &QLineEdit::textChanged, this, countName);
    countName();

    column->addWidget(
        hubText(QStringLiteral("技能简介"), 13, QColor::fromRgba(0xFF555555), 500, this));
    _description = new QPlainTextEdit(_skill.description, this);
    _description->setObjectName(QStringLiteral("publishDescription"));
    _description->setTabChangesFocus(true);
    const int line = _description->fontMetrics().lineSpacing();
    _description->setMinimumHeight(2 * line + 14);
    _description->setMaximumHeight(3 * line + 14);
    column->addWidget(_description);
    auto* descriptionFoot = new QHBoxLayout;
    _descriptionError = fieldError(this);
    descriptionFoot->addWidget(_descriptionError, 1);
    QLabel* descriptionCount = hubText(QString(), 11, QColor::fromRgba(0xFF9E9E9E), 400, this);
    descriptionFoot->addWidget(descriptionCount);
    column->addLayout(descriptionFoot);
    const auto countDescription = [this, descriptionCount] {
        QString text = _description->toPlainText();
        if (text.size() > kPublishDescriptionMax) {
            // The field takes at most 300 characters.
            text.truncate(kPublishDescriptionMax);
            _description->setPlainText(text);
            _description->moveCursor(QTextCursor::End);
        }
        descriptionCount->setText(QString::number(text.size()) + QLatin1Char('/') +
                                  QString::number(kPublishDescriptionMax));
    };
    connect(_description, &QPlainTextEdit::textChanged, this, countDescription);
    countDescription();

    column->addWidget(
        hubText(QStringLiteral("可见范围"), 13, QColor::fromRgba(0xFF555555), 500, this));
    _visibilityChips = new HubChoiceChips(
        {{QStringLiteral("private"), QStringLiteral("仅自己")},
         {QStringLiteral("org"), QStringLiteral("机构内")},
         {QStringLiteral("public"), QStringLiteral("公开发布")}},
        [this](QString value) { setVisibility(value); }, this);
    _visibilityChips->chip(QStringLiteral("private"))
        ->setIcon(framework::kitIcon(QStringLiteral("lock"), QColor::fromRgba(0xFF757575), 14));
    _visibilityChips->chip(QStringLiteral("org"))
        ->setIcon(framework::kitIcon(QStringLiteral("hospital"), QColor::fromRgba(0xFF757575), 14));
    _visibilityChips->chip(QStringLiteral("public"))
        ->setIcon(framework::kitIcon(QStringLiteral("language"), QColor::fromRgba(0xFF757575), 14));
    column->addWidget(_visibilityChips);
    _note = new QWidget(this);
    _note->setObjectName(QStringLiteral("publishReviewNote"));
    _note->setAttribute(Qt::WA_StyledBackground);
    _note->setStyleSheet(
        QStringLiteral("#publishReviewNote{background:#EAF2FF;border-radius:6px;}"));
    auto* noteRow = new QHBoxLayout(_note);
    noteRow->setContentsMargins(8, 6, 8, 6);
    noteRow->addWidget(
        hubIcon(QStringLiteral("info_outline"), QColor::fromRgba(0xFF438AFF), 14, _note));
    QLabel* noteText = hubText(QStringLiteral("公开发布的技能将经过平台审核后对所有用户可见"), 12,
                               QColor::fromRgba(0xFF438AFF), 400, _note);
    noteText->setWordWrap(true);
    noteRow->addWidget(noteText, 1);
    column->addWidget(_note);
    _error = hubText(QString(), 13, kPublishError, 400, this);
    _error->setObjectName(QStringLiteral("publishError"));
    _error->setWordWrap(true);
    column->addWidget(_error);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("取消"), this);
    _cancel->setFlat(true);
    _publish = new QPushButton(QStringLiteral("发布"), this);
    _publish->setDefault(true);
    actions->addWidget(_cancel);
    actions->addWidget(_publish);
    column->addLayout(actions);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_publish, &QPushButton::clicked, this, &PublishSkillDialog::submit);
    setVisibility(_visibility);
    _error->hide();
}

PublishSkillDialog* PublishSkillDialog::open(QWidget* context, SkillEntry skill,
                                             std::shared_ptr<MurnSkillHubStore> store) {
    auto* dialog = new PublishSkillDialog(std::move(skill), std::move(store), context->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setLayerIfWindowShown();
    dialog->QDialog::open();
    return dialog;
}

void PublishSkillDialog::setVisibility(const QString& visibility) {
    _visibility = visibility;
    _visibilityChips->setSelected(visibility);
    _note->setVisible(visibility == QLatin1String("public"));
}

void PublishSkillDialog::setSubmitting(bool submitting) {
    _submitting = submitting;
    _cancel->setEnabled(!submitting);
    _publish->setEnabled(!submitting);
    _publish->setText(submitting ? QStringLiteral("…") : QStringLiteral("发布"));
}

void PublishSkillDialog::submit() {
    const QString name = _name->text().trimmed();
    const QString description = _description->toPlainText().trimmed();
    showFieldError(_nameError, name.isEmpty() ? QStringLiteral("请输入展示名称")
                               : name.size() > kPublishNameMax ? QStringLiteral("名称最多 64 字符")
                                                               : QString());
    showFieldError(_descriptionError, description.isEmpty() ? QStringLiteral("请输入技能简介")
                                      : description.size() > kPublishDescriptionMax
                                          ? QStringLiteral("简介最多 300 字符")
                                          : QString());
    if (_nameError->isVisible() || _descriptionError->isVisible()) return;
    setSubmitting(true);
    _error->hide();
    framework::bindTo(
        this, publishOutcome(_store, _skill, description, name, _visibility),
        [this](PublishOutcome outcome) {
            if (outcome.marketSkillId) {
                QWidget* host = parentWidget();
                accept();
                if (host)
                    framework::ToastOverlay::of(host)->showToast(QStringLiteral("发布成功！"));
                return;
            }
            setSubmitting(false);
            _error->setText(outcome.error ? QStringLiteral("发布失败：") + *outcome.error
                                          : QStringLiteral("服务端未返回专长 ID，请稍后重试"));
            _error->show();
        },
        QStringLiteral("PublishSkillDialog: publish"));
}

}  // namespace quintarel
