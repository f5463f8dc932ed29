#pragma once

#include <QFrame>
#include <QList>
#include <QVariantAnimation>

#include "client/data/stores/export_data_types.h"

class QLabel;

namespace client {

class ClinicalChipWrap;
class IconSelectableChip;

// "已选临床数据类型 (n)": the selected clinical types on an orange panel. setOptions() keeps the
// chips that stay; the panel's height moves to what its contents need and its colours to the
// orange look (or, with no option, to the host's grey before it hides) over 300 ms, from
// wherever they stand. A chip's tap emits tapped() with its code, only while enabled. UI thread.
class SelectedTypesSection : public QFrame {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 300;

    explicit SelectedTypesSection(QWidget* parent = nullptr);

    void setOptions(const QList<PatientDataTypeOption>& options, bool enabled);
    QList<IconSelectableChip*> chips() const;
    QLabel* title() const { return _title; }
    bool isAnimating() const;
    // Where the colours stand, 0 (the host's grey) … 1 (orange).
    double colourPoint() const { return _colourPoint; }
    // The height the contents need at the host's width.
    int targetHeight() const;

Q_SIGNALS:
    void tapped(qint64 code);

private:
    void applyColours(double t);
    void animateTo(bool shown);
    void settle();

    QLabel* _title;
    ClinicalChipWrap* _wrap;
    QVariantAnimation _size;
    QVariantAnimation _colour;
    double _colourPoint = 0;
    bool _shown = false;
};

}  // namespace client
