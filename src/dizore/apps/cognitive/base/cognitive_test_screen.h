#pragma once

#include <QWidget>

#include "dizore/apps/cognitive/base/cognitive_game_registry.h"

namespace dizore {

// The screen a cognitive test's builder gives: the test's icon, name and instruction. Nothing
// in the application starts a test yet, so the tests themselves are not built.
class CognitiveTestScreen : public QWidget {
    Q_OBJECT
public:
    CognitiveTestScreen(const CognitiveGameEntry& entry, QWidget* parent = nullptr);
};

}  // namespace dizore
