#include "framework/screen/auth/app_selection_screen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/picker_keys.h"
#include "framework/screen/screen_app_bar.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/theme/app_theme.h"

namespace framework {

namespace {

// A card that reports a click, or Enter or Space while it has the focus; the arrows move to the
// card beside it. The focused card wears the focus ring.
class EditionCard : public QWidget {
public:
    EditionCard(const Language& edition, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), _onTap(std::move(onTap)) {
        const ThemeTokens& t = AppTheme::tokens();
        setObjectName(QStringLiteral("editionCard"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#editionCard { background: white; border-radius: 12px; "
                                     "border: 1px solid %1; } "
                                     "#editionCard:focus { border: 3px solid %2; }")
                          .arg(t.kit.grey300.name(), t.focusRing.name()));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(300);
        auto* column = new QVBoxLayout(this);
        // The border stays clear of the picture, so the focus ring shows all round.
        column->setContentsMargins(3, 3, 3, 12);
        auto* icon = new QLabel(this);
        icon->setFixedHeight(200);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(kitIconPixmap(edition.icon.value_or(QString()), t.primaryColor, 80,
                                      devicePixelRatioF()));
        icon->setStyleSheet(
            QStringLiteral("background: #EAF2FF; border-top-left-radius: 12px; "
                           "border-top-right-radius: 12px;"));
        column->addWidget(icon);
        auto* name = new QLabel(edition.name, this);
        name->setAlignment(Qt::AlignCenter);
        name->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700; border: none;"));
        column->addWidget(name);
        auto* description = new QLabel(edition.description.value_or(QString()), this);
        description->setAlignment(Qt::AlignCenter);
        description->setWordWrap(true);
        description->setStyleSheet(
            QStringLiteral("color: %1; font-size: 13px; border: none;").arg(t.kit.grey600.name()));
        column->addWidget(description);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!handlePickerRowKey(*this, *event, _onTap)) QWidget::keyPressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            _onTap();
        }
    }

private:
    std::function<void()> _onTap;
};

}  // namespace

AppSelectionScreen::AppSelectionScreen(Services services, QWidget* parent)
    : QWidget(parent), _languages(std::move(services.languages)), _auth(std::move(services.auth)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        new ScreenAppBar(QStringLiteral("切换应用版本"), {.boldBlueTitle = true}, this));
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 24, 0, 24);
    row->addStretch(1);
    for (int i = 0; i < _languages->languages.size(); ++i) {
        auto* card = new EditionCard(
            _languages->languages[i], [this, i] { choose(i); }, this);
        _cards << card;
        row->addWidget(card, 0, Qt::AlignTop);
        row->addStretch(1);
    }
    column->addLayout(row);
    column->addStretch(1);
}

void AppSelectionScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A keyboard user starts on the first edition.
    if (!_cards.isEmpty() && !isAncestorOf(QApplication::focusWidget())) {
        _cards.first()->setFocus(Qt::OtherFocusReason);
    }
}

void AppSelectionScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* card : _cards) card->setFixedWidth(width() / 4);
}

void AppSelectionScreen::choose(int index) {
    const Language edition = _languages->languages.value(index);
    auto languages = _languages;
    fireAndForget(languages->changeLanguage(edition.locale, edition.code),
                  QStringLiteral("edition change"));
    languages->initSelectedLanguage = true;
    fireAndForget(
        [](std::shared_ptr<LanguageStore> store) -> QCoro::Task<> {
            co_await store->setInitSelectedLanguage();
        }(languages),
        QStringLiteral("store the edition choice"));
    AppColors::setMainColor(edition.color.value_or(QColor::fromRgba(AppColors::kBrandColor)));
    Application::emit(EventType::routerGo, _auth->homePage());
}

}  // namespace framework
