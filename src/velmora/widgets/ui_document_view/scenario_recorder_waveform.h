#pragma once

#include <QList>
#include <QWidget>

class QVariantAnimation;

namespace velmora {

// The recorder's fourteen bars, full width and 76 high, standing on the bottom edge; each new
// set of heights is reached over 180 ms with an ease-out curve. UI thread.
class ScenarioRecorderWaveform : public QWidget {
    Q_OBJECT
public:
    explicit ScenarioRecorderWaveform(QWidget* parent = nullptr);

    void setTarget(const QList<qreal>& heights, const QColor& color);
    const QList<qreal>& heights() const { return _shown; }
    QSize sizeHint() const override { return {280, 76}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<qreal> _from;
    QList<qreal> _target;
    QList<qreal> _shown;
    QColor _color;
    QVariantAnimation* _ease;
};

}  // namespace velmora
