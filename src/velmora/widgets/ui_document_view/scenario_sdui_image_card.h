#pragma once

#include <QImage>
#include <QWidget>

#include "velmora/core/scenario/models/scenario_ui.h"

namespace velmora {

// One picture of a scenario document, full width at the preview height, scaled to cover and
// clipped to rounded corners. Remote pictures come only through the guarded fetch (the web
// fetch policy, a size cap, no credentials) and decode under a pixel cap; local ones are read
// from a path the caller has checked. While loading it shows a progress box; when the picture
// cannot be shown, the placeholder with the failure's title and message. A tap opens the
// full-window viewer. UI thread.
class ScenarioSduiImageCard : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, ready, failed };

    ScenarioSduiImageCard(QString source, bool remote, ScenarioUiStyleSpec style, QWidget* parent);

    State state() const { return _state; }
    const QString& source() const { return _source; }
    bool isRemote() const { return _remote; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void show(QImage image);

    QString _source;
    bool _remote;
    ScenarioUiStyleSpec _style;
    State _state = State::loading;
    QImage _image;
};

}  // namespace velmora
