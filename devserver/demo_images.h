#pragma once

#include <QHash>
#include <QString>

#include "devserver/web_stand_in.h"

namespace devserver {

// The pictures the stand-in serves below "/img/", drawn in code once per process, at the first
// call:
// "/img/demo.png", "/img/demo.jpg" and "/img/demo.webp" (the same 480 x 300 picture),
// "/img/demo.heic" (a HEIF container of brand "heic" that holds no decodable picture),
// and for tests of picture loading: "/img/slow.png" (the demo PNG after a pause of
// `slowImageDelayMs`), "/img/html.png" (an HTML page sent as "image/png"), "/img/bomb.png" (a
// PNG of a few hundred bytes that declares 30,000 x 30,000 pixels) and "/img/redirect.png" (a
// redirect to another host, the link-local metadata address). Any other path answers 404.
inline constexpr int slowImageDelayMs = 2'000;
inline constexpr int bombImageSide = 30'000;
inline const QString kOffsiteImageUrl =
    QStringLiteral("http://169.254.169.254/latest/meta-data/demo.png");

const QHash<QString, WebPage>& demoImagePages();

}  // namespace devserver
