#include "framework/screen/auth/agreement_consent.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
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
    page->setLayerIfWindowShownKeepingSize();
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
    : QWidget(parent), _store(store) {
    const ThemeTokens& t = AppTheme::tokens();
    setObjectName(QStringLiteral("agreementNotice"));
    setWindowTitle(QStringLiteral("服务协议"));
    // The scrim takes the clicks meant for the window below it.
    setAttribute(Qt::WA_NoMousePropagation);
    _card = new QFrame(this);
    _card->setObjectName(QStringLiteral("agreementDialog"));
    _card->setStyleSheet(QStringLiteral("#agreementDialog { background: %1; border-radius: 20px; }")
                             .arg(t.scheme.surface.name()));

    auto* column = new QVBoxLayout(_card);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);

    auto* header = new QHBoxLayout();
    auto* shield = new QLabel(_card);
    shield->setPixmap(
        kitIconPixmap(QStringLiteral("task_alt"), t.primaryColor, 22, devicePixelRatioF()));
    shield->setAlignment(Qt::AlignCenter);
    shield->setFixedSize(40, 40);
    shield->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px; color: %2; "
                                         "font-size: 20px;")
                              .arg(t.scheme.primaryContainer.name(), t.primaryColor.name()));
    auto* title = new QLabel(QStringLiteral("服务协议"), _card);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 700;"));
    _close = new QPushButton(QStringLiteral("×"), _card);
    _close->setObjectName(QStringLiteral("agreementClose"));
    _close->setToolTip(QStringLiteral("暂不同意"));
    _close->setFixedSize(32, 32);
    _close->setCursor(Qt::PointingHandCursor);
    _close->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 16px; font-size: 20px; "
                       "color: %1; background: transparent; } "
                       "QPushButton:hover { background: %2; } "
                       "QPushButton:focus { border: 2px solid %3; }")
            .arg(t.kit.grey600.name(), t.kit.fieldBackground.name(), t.focusRing.name()));
    header->addWidget(shield);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(_close, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* lead = new QLabel(QStringLiteral("请先阅读服务协议和隐私政策，确认后继续使用。"), _card);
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
        _card);
    _paragraph->setTextFormat(Qt::RichText);
    _paragraph->setWordWrap(true);
    // Tab walks the two links, Enter opens the focused one.
    _paragraph->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    _paragraph->setFocusPolicy(Qt::StrongFocus);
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
    _decline = new QPushButton(QStringLiteral("暂不同意"), _card);
    _decline->setProperty("kitButton", "outlined");
    _decline->setStyleSheet(
        QStringLiteral("QPushButton { color: #A0522D; border: 1px solid #A0522D; "
                       "border-radius: 8px; min-height: 40px; } "
                       "QPushButton:focus { border: 2px solid %1; }")
            .arg(t.focusRing.name()));
    _accept = new QPushButton(QStringLiteral("同意并接受"), _card);
    _accept->setProperty("kitButton", "elevated");
    _accept->setMinimumHeight(42);
    buttons->addWidget(_decline, 1);
    buttons->addWidget(_accept, 1);
    column->addLayout(buttons);

    // Enter presses the focused button, as in a dialog.
    for (QPushButton* button : {_close, _decline, _accept}) button->setAutoDefault(true);
    connect(_decline, &QPushButton::clicked, this, [this] { decline(); });
    connect(_close, &QPushButton::clicked, this, [this] { decline(); });
    // Accepting the notice records the consent, so the form's box shows it ticked.
    connect(_accept, &QPushButton::clicked, this, [this] {
        _store->setChecked(true);
        _closing = true;
        close();
        Q_EMIT accepted();
    });

    // One size, whatever the window does around it.
    _card->setFixedWidth(440);
    _card->setFixedHeight(column->totalHeightForWidth(440));
    if (parent) {
        parent->installEventFilter(this);
    } else {
        setFixedSize(_card->size());
    }
    place();
    hide();
}

void AgreementDialog::open() {
    place();
    show();
    raise();
    _accept->setFocus(Qt::OtherFocusReason);
}

void AgreementDialog::decline() {
    _store->setChecked(false);
    ProcessExit::exit(0);
}

void AgreementDialog::place() {
    if (QWidget* window = parentWidget()) {
        setGeometry(window->rect());
        _card->move((width() - _card->width()) / 2, (height() - _card->height()) / 2);
    } else {
        _card->move(0, 0);
    }
}

bool AgreementDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

bool AgreementDialog::focusNextPrevChild(bool next) {
    // The links inside the paragraph come first; past them, the next control of the card.
    const QList<QWidget*> ring{_close, _paragraph, _decline, _accept};
    const qsizetype at = ring.indexOf(focusWidget());
    const qsizetype count = ring.size();
    const qsizetype target = at < 0 ? 0 : ((at + (next ? 1 : -1)) % count + count) % count;
    ring[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (ring[target] == _paragraph) {
        // Arriving at the paragraph lands on one of its links, the first one going forward.
        if (next) _paragraph->setSelection(0, 0);
        QKeyEvent step(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab,
                       next ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(_paragraph, &step);
    }
    return true;
}

void AgreementDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        decline();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AgreementDialog::closeEvent(QCloseEvent* event) {
    if (!_closing) {
        // A window's own × (without a parent) means "not now" as well.
        event->ignore();
        decline();
        return;
    }
    QWidget::closeEvent(event);
}

void AgreementDialog::mousePressEvent(QMouseEvent* event) { event->accept(); }

void AgreementDialog::paintEvent(QPaintEvent*) {
    if (parentWidget()) QPainter(this).fillRect(rect(), AppTheme::tokens().kit.overlay);
}

}  // namespace framework
