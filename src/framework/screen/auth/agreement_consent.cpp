#include "framework/screen/auth/agreement_consent.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/process_exit.h"
#include "framework/platform/url_launcher.h"
#include "framework/screen/auth/agreement_page_dialog.h"
#include "framework/stores/auth_store.h"
#include "framework/theme/app_theme.h"

namespace framework {

namespace {

const QString kAgreementLink = QStringLiteral("agreement");
const QString kPrivacyLink = QStringLiteral("privacy");
const QString kAgreementTitle = QStringLiteral("用户协议");
const QString kPrivacyTitle = QStringLiteral("隐私政策");

// `url` is read when the link is used, so a later change of environment applies.
QPushButton* documentLink(const QString& title, const QString& url, QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("《%1》").arg(title), parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0; "
                                         "font-size: 12px; background: transparent; }")
                              .arg(AppTheme::tokens().primaryColor.name()));
    QObject::connect(button, &QPushButton::clicked, button,
                     [title, &url, button] { openAgreementPage(title, url, button); });
    return button;
}

}  // namespace

void openAgreementPage(const QString& title, const QString& url, QWidget* from) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!UrlLauncher::canLaunch(parsed)) {
        Application::emit(EventType::toast, QStringLiteral("打开网页失败"));
        return;
    }
    if (UrlLauncher::launch(parsed)) return;
    // No browser on this desktop: the page opens inside the application, over the window that
    // asked for it.
    auto* page = new AgreementPageDialog(title, parsed, from ? from->window() : nullptr);
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->open();
}

AgreementRow::AgreementRow(AuthStore* store, QWidget* parent) : QWidget(parent), _store(store) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    _checkBox = new QCheckBox(this);
    _checkBox->setChecked(store->checked());
    _text = new QLabel(QStringLiteral("已阅读并同意"), this);
    _text->setStyleSheet(QStringLiteral("font-size: 12px;"));
    _text->setCursor(Qt::PointingHandCursor);
    _text->installEventFilter(this);
    _agreement = documentLink(kAgreementTitle, Config::agreementUrl, this);
    _privacy = documentLink(kPrivacyTitle, Config::privacyUrl, this);
    row->addWidget(_checkBox);
    row->addWidget(_text);
    row->addWidget(_agreement);
    row->addWidget(_privacy);
    row->addStretch(1);

    connect(_checkBox, &QCheckBox::toggled, this, [this](bool on) { _store->setChecked(on); });
    connect(store, &AuthStore::checkedChanged, this, [this] {
        if (_checkBox->isChecked() != _store->checked()) _checkBox->setChecked(_store->checked());
    });
}

bool AgreementRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _text && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        _store->setChecked(!_store->checked());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

AgreementDialog::AgreementDialog(AuthStore* store, QWidget* parent)
    : QDialog(parent), _store(store) {
    const ThemeTokens& t = AppTheme::tokens();
    setModal(true);
    setWindowTitle(QStringLiteral("服务协议"));
    setObjectName(QStringLiteral("agreementDialog"));
    setFixedWidth(440);
    setStyleSheet(QStringLiteral("#agreementDialog { background: %1; border-radius: 20px; }")
                      .arg(t.scheme.surface.name()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);

    auto* header = new QHBoxLayout();
    auto* shield = new QLabel(this);
    shield->setPixmap(
        kitIconPixmap(QStringLiteral("task_alt"), t.primaryColor, 22, devicePixelRatioF()));
    shield->setAlignment(Qt::AlignCenter);
    shield->setFixedSize(40, 40);
    shield->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px; color: %2; "
                                         "font-size: 20px;")
                              .arg(t.scheme.primaryContainer.name(), t.primaryColor.name()));
    auto* title = new QLabel(QStringLiteral("服务协议"), this);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 700;"));
    header->addWidget(shield);
    header->addWidget(title);
    header->addStretch(1);
    column->addLayout(header);

    auto* lead = new QLabel(QStringLiteral("请先阅读服务协议和隐私政策，确认后继续使用。"), this);
    lead->setWordWrap(true);
    lead->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(t.kit.grey600.name()));
    column->addWidget(lead);

    const QString link = QStringLiteral(
        "<a href=\"%1\" style=\"color:%2; font-weight:700; "
        "text-decoration:none;\">%3</a>");
    _paragraph = new QLabel(
        QStringLiteral("请你务必认真阅读、充分理解“服务协议”和“隐私政策”各条款，包括为了向你提供"
                       "数据、分享等服务所要获取的权限信息。你可以阅读") +
            link.arg(kAgreementLink, t.primaryColor.name(), QStringLiteral("《用户协议》")) +
            QStringLiteral(" 和 ") +
            link.arg(kPrivacyLink, t.primaryColor.name(), QStringLiteral("《隐私政策》")) +
            QStringLiteral(" 了解详细信息。"),
        this);
    _paragraph->setTextFormat(Qt::RichText);
    _paragraph->setWordWrap(true);
    _paragraph->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    _paragraph->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 12px; padding: 12px; font-size: 14px;")
            .arg(t.kit.fieldBackground.name()));
    connect(_paragraph, &QLabel::linkActivated, this, [this](const QString& which) {
        if (which == kAgreementLink) {
            openAgreementPage(kAgreementTitle, Config::agreementUrl, this);
        } else {
            openAgreementPage(kPrivacyTitle, Config::privacyUrl, this);
        }
    });
    column->addWidget(_paragraph);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    _decline = new QPushButton(QStringLiteral("暂不同意"), this);
    _decline->setProperty("kitButton", "outlined");
    _decline->setStyleSheet(
        QStringLiteral("QPushButton { color: #A0522D; border: 1px solid #A0522D; "
                       "border-radius: 8px; min-height: 40px; }"));
    _accept = new QPushButton(QStringLiteral("同意并接受"), this);
    _accept->setProperty("kitButton", "elevated");
    _accept->setMinimumHeight(42);
    buttons->addWidget(_decline, 1);
    buttons->addWidget(_accept, 1);
    column->addLayout(buttons);

    connect(_decline, &QPushButton::clicked, this, [this] {
        _store->setChecked(false);
        ProcessExit::exit(0);
    });
    // Accepting the notice records the consent, so the form's box shows it ticked.
    connect(_accept, &QPushButton::clicked, this, [this] {
        _store->setChecked(true);
        _closing = true;
        accept();
    });
}

void AgreementDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AgreementDialog::closeEvent(QCloseEvent* event) {
    if (!_closing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace framework
