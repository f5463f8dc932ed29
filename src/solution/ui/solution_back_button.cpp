#include "solution/ui/solution_back_button.h"

#include <QToolButton>
#include <QVariant>

#include "framework/platform/kit_icon.h"
#include "framework/platform/navigator.h"
#include "framework/platform/push_widget_page.h"
#include "framework/theme/app_theme.h"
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

}  // namespace solution
