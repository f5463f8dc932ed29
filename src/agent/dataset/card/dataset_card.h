#pragma once

#include <QWidget>
#include <functional>

#include "models/dataset/studio_dataset.h"

namespace agent {

// One dataset in the research platform's list: a text avatar of its name, the name in bold and
// the code in grey (each one line, elided), and a band with the kind label and "详情", which
// calls `onTap`. Keeps no other state. UI thread.
class DatasetCard : public QWidget {
    Q_OBJECT

public:
    DatasetCard(models::StudioDataset dataset, std::function<void()> onTap,
                QWidget* parent = nullptr);
};

}  // namespace agent
