#include "velmora/widgets/harness/harness_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/text_colour.h"

namespace velmora {

HarnessDialog::HarnessDialog(QWidget* opener, const QString& title, int contentWidth,
                             const QString& applyText)
    : framework::CommonAlertDialog(new QWidget(), {}, nullptr,
                                   opener ? opener->window() : nullptr) {
    setWindowTitle(title);
    setBarrierDismissible(true);
    auto* layout = new QVBoxLayout(CommonAlertDialog::content());
    // With the kit dialog's own 8 px round the content.
    layout->setContentsMargins(12, 8, 12, 4);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("harnessDialogTitle"));
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    layout->addWidget(heading);
    auto* body = new QWidget(this);
    body->setFixedWidth(contentWidth);
    _content = new QVBoxLayout(body);
    _content->setContentsMargins(0, 8, 0, 8);
    _content->setSpacing(12);
    layout->addWidget(body);
    auto* buttons = _buttons = new QHBoxLayout();
    buttons->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("取消"), this);
    _cancel->setAutoDefault(false);
    _apply = new QPushButton(applyText, this);
    _apply->setDefault(true);
    buttons->addWidget(_cancel);
    buttons->addWidget(_apply);
    layout->addLayout(buttons);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_apply, &QPushButton::clicked, this, &QDialog::accept);
}

void HarnessDialog::mousePressEvent(QMouseEvent* event) {
    // The kit's barrier closes as accepted on a press beside the box: here that would apply.
    if (!isBarrierDismissible()) {
        CommonAlertDialog::mousePressEvent(event);
        return;
    }
    event->accept();
}

void HarnessDialog::insertButton(QWidget* control) {
    _buttons->insertWidget(_buttons->indexOf(_apply), control);
}

QCoro::Task<bool> HarnessDialog::run(QWidget* opener, HarnessDialog* dialog) {
    auto accepted = std::make_shared<bool>(false);
    connect(dialog, &QDialog::finished, dialog,
            [accepted](int code) { *accepted = code == QDialog::Accepted; });
    framework::endWith(opener, dialog, [dialog] { dialog->reject(); });
    dialog->open();
    // A dialog destroyed meanwhile is mid-destruction here: nothing is read from it.
    const bool closed = co_await framework::signalOrGone(dialog, &QDialog::finished);
    if (closed) dialog->deleteLater();
    co_return closed&&* accepted;
}

QLabel* harnessLabel(const QString& text, QWidget* parent, const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    framework::setTextColour(label, colour);
    return label;
}

framework::ElidedLabel* harnessElidedLabel(const QString& text, int maxLines, QWidget* parent,
                                           const QColor& colour) {
    auto* label = new framework::ElidedLabel(text, maxLines, parent);
    framework::setTextColour(label, colour);
    return label;
}

framework::ElidedLabel* harnessElidedLine(const QString& text, QWidget* parent,
                                          const QColor& colour) {
    framework::ElidedLabel* label = harnessElidedLabel(text, 1, parent, colour);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return label;
}

QLabel* harnessLabel(const QString& text, QWidget* parent) {
    return harnessLabel(text, parent, QColor());
}

QLabel* harnessWrappedLabel(const QString& text, QWidget* parent, const QColor& colour) {
    QLabel* label = harnessLabel(text, parent, colour);
    label->setWordWrap(true);
    return label;
}

QLabel* harnessWrappedLabel(const QString& text, QWidget* parent) {
    return harnessWrappedLabel(text, parent, QColor());
}

void harnessFieldBox(QWidget* field) {
    const auto& theme = framework::AppTheme::tokens();
    field->setStyleSheet(
        QStringLiteral("QLineEdit, QPlainTextEdit { border: 1px solid %1; border-radius: 4px; "
                       "padding: 2px 4px; } "
                       "QLineEdit:focus, QPlainTextEdit:focus { border-color: %2; }")
            .arg(theme.scheme.outline.name(QColor::HexArgb),
                 theme.focusRing.name(QColor::HexArgb)));
}

QString harnessFieldText(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

QColor harnessReleaseStatusColour(std::optional<qint64> status) {
    const auto& kit = framework::AppTheme::tokens().kit;
    if (status == 1) return kit.blue;
    if (status == 2) return kit.green;
    if (status == 4) return kit.purple;
    return kit.grey;
}

QString harnessFailureText(const std::exception& error) { return QString::fromUtf8(error.what()); }

}  // namespace velmora
