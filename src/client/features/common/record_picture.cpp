#include "client/features/common/record_picture.h"

#include <optional>

#include "framework/widgets/common_image_view.h"

namespace client {

QWidget* recordPicture(const QString& img, int size, QWidget* parent) {
    const bool none = img.trimmed().isEmpty();
    auto* picture = new framework::CommonImageView(
        none ? std::nullopt : std::optional(img),
        none ? std::optional(framework::CommonImageView::fallbackAsset) : std::nullopt,
        std::nullopt, size, size, size / 2.0, framework::BoxFit::cover, parent);
    picture->setFixedSize(size, size);
    return picture;
}

}  // namespace client
