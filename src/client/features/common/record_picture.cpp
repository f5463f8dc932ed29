#include "client/features/common/record_picture.h"

#include <optional>

#include "framework/widgets/common_image_view.h"

namespace client {

QWidget* recordPicture(const QString& img, int size, QWidget* parent) {
    // The asset shows only without an address.
    auto* picture = new framework::CommonImageView(
        img.trimmed().isEmpty() ? QString() : img, framework::CommonImageView::fallbackAsset,
        std::nullopt, size, size, size / 2.0, framework::BoxFit::cover, parent);
    picture->setFixedSize(size, size);
    return picture;
}

}  // namespace client
