#include "quintarel/widgets/snack_bar/murn_snack_bar.h"

#include <QTimer>
#include <QToolButton>

#include "framework/platform/toast_overlay.h"

namespace quintarel {

framework::ToastCard* showMurnSnackBar(QWidget* context, const QString& text, bool success,
                                       int durationMs) {
    framework::ToastCard* card = framework::ToastOverlay::of(context)->showToast(text);
    card->setProperty("tone", success ? QStringLiteral("success") : QStringLiteral("error"));
    card->setStyleSheet(QStringLiteral("#toastCard{background:%1;border-radius:8px;border:none;}"
                                       "QLabel{color:white;}")
                            .arg(success ? QStringLiteral("#4CAF50") : QStringLiteral("#F44336")));
    if (durationMs < framework::ToastCard::kAutoCloseMs)
        QTimer::singleShot(durationMs, card, [card] { card->closeButton()->click(); });
    return card;
}

}  // namespace quintarel
