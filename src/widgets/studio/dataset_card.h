#pragma once

#include <functional>

#include "models/dataset/studio_dataset.h"
#include "widgets/studio/studio_card_frame.h"

namespace widgets {

// A studio dataset in the dataset picker: its name and code over a pale-blue-to-white band
// labelled with its kind, and a button with the given text.
class DatasetCard : public StudioCardFrame {
    Q_OBJECT

public:
    DatasetCard(const models::StudioDataset& dataset, std::function<void()> onTap,
                QString buttonText, QWidget* parent = nullptr);
};

}  // namespace widgets
