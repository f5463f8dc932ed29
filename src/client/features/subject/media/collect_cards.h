#pragma once

#include <QFrame>

#include "models/research/subject_collect.h"

namespace client {

// A subject file as a card: a large icon, then the name, the remark in grey and the creation
// time "yyyy-MM-dd HH:mm", each on one line with ellipsis; highlighted while selected. Tapping
// emits tapped. UI thread.
class CollectCard : public QFrame {
    Q_OBJECT
public:
    const models::SubjectCollect& file() const { return _file; }

Q_SIGNALS:
    void tapped(const models::SubjectCollect& file);

protected:
    CollectCard(const models::SubjectCollect& file, bool selected, bool audio, QWidget* parent);
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    models::SubjectCollect _file;
};

// A picture: name at 18, "备注：无" for an absent or empty remark.
class CollectPicCard : public CollectCard {
    Q_OBJECT
public:
    CollectPicCard(const models::SubjectCollect& file, bool selected, QWidget* parent = nullptr);
};

// A recording: name at 16, "备注：无" for an absent remark and an empty line for an empty one.
class CollectAudioCard : public CollectCard {
    Q_OBJECT
public:
    CollectAudioCard(const models::SubjectCollect& file, bool selected, QWidget* parent = nullptr);
};

}  // namespace client
