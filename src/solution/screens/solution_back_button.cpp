#include "solution/screens/solution_back_button.h"

#include <QEvent>
#include <QToolButton>
#include <QVariant>

#include "framework/platform/kit_icon.h"
#include "framework/platform/navigator.h"
#include "framework/platform/push_widget_page.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/page_app_bar.h"
#include "solution/host/solution_host.h"

namespace solution {

namespace {

void leave(QWidget* page, SolutionNavigation& navigation) {
    framework::Navigator* navigator = framework::enclosingNavigator(page);
    if (navigator && navigator->depth() > 1)
        navigator->popPage(QVariant());
    else
        navigation.closeFeature();
}

// Whether the navigator page that holds `page` has another page below it.
bool standsAbove(QWidget* page) {
    framework::Navigator* navigator = framework::enclosingNavigator(page);
    if (!navigator) return false;
    const auto& pages = navigator->pages();
    for (std::size_t i = 1; i < pages.size(); ++i) {
        QWidget* held = pages[i].widget;
        if (held && (held == page || held->isAncestorOf(page))) return true;
    }
    return false;
}

// Shows the arrow each time the bar is shown, by where the page stands then.
class BackWhenAbove : public QObject {
public:
    BackWhenAbove(QToolButton* back, QWidget* page) : QObject(back), _back(back), _page(page) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) _back->setVisible(standsAbove(_page));
        return QObject::eventFilter(watched, event);
    }

private:
    QToolButton* _back;
    QWidget* _page;
};

}  // namespace

QToolButton* solutionBackButton(QWidget* page, std::shared_ptr<SolutionNavigation> navigation,
                                const QString& objectName) {
    auto* back = new QToolButton(page);
    back->setObjectName(objectName);
    back->setIcon(framework::kitIcon(QStringLiteral("arrow_back"),
                                     framework::AppTheme::tokens().scheme.onSurface, 22));
    back->setToolTip(QStringLiteral("返回"));
    back->setAccessibleName(QStringLiteral("返回"));
    back->setAutoRaise(true);
    QObject::connect(back, &QToolButton::clicked, page,
                     [page, navigation = std::move(navigation)] { leave(page, *navigation); });
    return back;
}

void showSolutionBackWhenAbove(framework::PageAppBar* bar, QWidget* page,
                               std::shared_ptr<SolutionNavigation> navigation,
                               const QString& objectName) {
    bar->showBackAction([page, navigation = std::move(navigation)] { leave(page, *navigation); });
    QToolButton* back = bar->backButton();
    back->setObjectName(objectName);
    back->hide();
    bar->installEventFilter(new BackWhenAbove(back, page));
}

}  // namespace solution
