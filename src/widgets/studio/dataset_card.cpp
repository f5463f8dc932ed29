#include "widgets/studio/dataset_card.h"

namespace widgets {

DatasetCard::DatasetCard(const models::StudioDataset& dataset, std::function<void()> onTap,
                         QString buttonText, QWidget* parent)
    : StudioCardFrame({dataset.name,
                       dataset.code,
                       dataset.typeLabel(),
                       std::move(buttonText),
                       {QColor(0xE3, 0xF2, 0xFD), QColor(255, 255, 255, 200), Qt::white}},
                      std::move(onTap), parent) {}

}  // namespace widgets
