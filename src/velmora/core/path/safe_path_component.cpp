#include "velmora/core/path/safe_path_component.h"

#include <QLoggingCategory>

#include "framework/config/config.h"
#include "velmora/core/path/path_confinement.h"

// Under the registry's category, whose tenant folders these warnings are about.
Q_LOGGING_CATEGORY(lcSafePathComponent, "velmora.registry")

namespace velmora {

bool isSafePathComponent(const QString& text) {
    return !text.isEmpty() && text != QLatin1String(".") && text != QLatin1String("..") &&
           !text.contains(u'/') && !text.contains(u'\\') && !containsControlCharacter(text);
}

namespace {

bool isSafeMerchant(const QString& merchant) {
    return merchant.isEmpty() || (isSafePathComponent(merchant) && !merchant.contains(u':'));
}

}  // namespace

QString safeMerchant(const QString& merchant, const char* caller) {
    if (isSafeMerchant(merchant)) return merchant;
    const QString fallback = isSafeMerchant(framework::Config::defaultMerchant)
                                 ? framework::Config::defaultMerchant
                                 : QString();
    qCWarning(lcSafePathComponent).noquote()
        << QString::fromLatin1(caller) + QStringLiteral(": tenant code \"") + merchant +
               QStringLiteral("\" is no safe folder name; using \"") + fallback +
               QStringLiteral("\"");
    return fallback;
}

}  // namespace velmora
