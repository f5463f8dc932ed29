#pragma once

#include <QFrame>
#include <QStringList>
#include <functional>

class QScrollArea;

namespace models {
struct ResearchGroup;
}

namespace client {

// One tappable entry of a page's group list: the name (green while enabled, grey otherwise),
// the description on one line, the given tags and the period; highlighted when selected. It
// takes the keyboard focus, draws it as a ring, and Enter or Space taps it like a click.
class GroupListEntry : public QFrame {
public:
    GroupListEntry(const models::ResearchGroup& group, bool selected, QStringList tags,
                   int nameSize, std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> _onTap;
};

// A frameless scroll area over `content`, resizing it to its width.
QScrollArea* groupListScroll(QWidget* content);

}  // namespace client
