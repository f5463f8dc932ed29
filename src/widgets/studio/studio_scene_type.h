#pragma once

#include <QColor>
#include <QString>

namespace widgets {

// The colour of a studio scene type (a template's type): 1 amber, 2 green, 3 orange, 4 purple,
// 5 teal, 6 red, 7 blue, 8 brown, 9 cyan, 10 indigo, 11 purple accent, any other grey; the
// band's right colour carries alpha 150, its left colour alpha 100.
struct StudioSceneType {
    static QColor color(qint64 sceneType);
    static QColor leftColor(qint64 sceneType);
    static QColor rightColor(qint64 sceneType);
};

// The display name of a template's document-kind key ("tmp-expert" → "数字专家"); "无" for a key
// the table lacks. Keys are compared exactly.
QString jsonKeyName(const QString& key);

}  // namespace widgets
