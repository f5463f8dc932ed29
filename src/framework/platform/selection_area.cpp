#include "framework/platform/selection_area.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QWidget>
#include <algorithm>

namespace framework {

namespace {

const char* const areaProperty = "framework.selectionArea";
const char* const dragTakenProperty = "framework.selectionDragTaken";

// One application event filter for every area: each event is looked at once, whatever the
// number of areas (a chat list keeps one per message it shows or pools), and only a mouse
// press, move or release or a key press goes on, to the areas whose hosts hold its widget,
// innermost first, until one takes it.
class AreaDispatcher final : public QObject {
public:
    // The application's dispatcher, made at the first area.
    static AreaDispatcher& instance() {
        if (!current()) {
            current() = new AreaDispatcher(qApp);
            qApp->installEventFilter(current());
        }
        return *current();
    }
    // Null once the application is gone.
    static QPointer<AreaDispatcher>& current() {
        static QPointer<AreaDispatcher> dispatcher;
        return dispatcher;
    }
    void add(const QWidget* host, SelectionArea* area) { _areas.insert(host, area); }
    void remove(const SelectionArea* area) {
        _areas.removeIf([area](const auto& entry) { return entry.value() == area; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseMove:
            case QEvent::MouseButtonRelease:
            case QEvent::KeyPress:
                break;
            default:
                return false;
        }
        if (_areas.isEmpty() || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        // Up to the window, as an area's host holds only what lies in its own window.
        for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            const auto found = _areas.constFind(w);
            if (found != _areas.constEnd() && (*found)->handle(widget, event)) return true;
        }
        return false;
    }

private:
    using QObject::QObject;
    QHash<const QWidget*, SelectionArea*> _areas;
};

}  // namespace

QPointF adjustDragOffset(const QRectF& box, QPointF point) {
    if (box.contains(point)) return point;
    if (point.y() <= box.top() || (point.y() <= box.bottom() && point.x() <= box.left()))
        return box.topLeft();
    return box.bottomRight();
}

SelectionResult resultForRect(const QRectF& box, QPointF point) {
    if (box.contains(point)) return SelectionResult::End;
    if (point.y() < box.top()) return SelectionResult::Previous;
    if (point.y() > box.bottom()) return SelectionResult::Next;
    return point.x() >= box.right() ? SelectionResult::Next : SelectionResult::Previous;
}

SelectionArea::SelectionArea(QWidget* host) : QObject(host), _host(host) {
    host->setProperty(areaProperty, QVariant::fromValue<QObject*>(this));
    host->setFocusPolicy(Qt::ClickFocus);
    AreaDispatcher::instance().add(host, this);
}

SelectionArea::~SelectionArea() {
    if (AreaDispatcher* dispatcher = AreaDispatcher::current()) dispatcher->remove(this);
    if (_host) _host->setProperty(areaProperty, QVariant());
}

SelectionArea* SelectionArea::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant area = w->property(areaProperty);
        if (area.isValid()) return qobject_cast<SelectionArea*>(area.value<QObject*>());
    }
    return nullptr;
}

void SelectionArea::takeDrag(QWidget* widget) { widget->setProperty(dragTakenProperty, true); }

void SelectionArea::add(SelectionParticipant* participant) {
    if (!_participants.contains(participant)) _participants.append(participant);
    _extending = -1;
}

void SelectionArea::remove(SelectionParticipant* participant) {
    _participants.removeAll(participant);
    _extending = -1;
}

// A streamed answer swaps its last pieces on every frame: `old` standing together in order (or
// empty, with `after` found) is swapped in place, in time linear in the pieces from there to the
// end; anything else takes one pass over all participants.
void SelectionArea::replace(const QList<SelectionParticipant*>& old,
                            const QList<SelectionParticipant*>& now, SelectionParticipant* after) {
    _extending = -1;
    const auto lastIndexOf = [this](SelectionParticipant* p) {
        for (qsizetype i = _participants.size() - 1; i >= 0; --i)
            if (_participants[i] == p) return i;
        return qsizetype(-1);
    };
    qsizetype at = -1;
    if (old.isEmpty()) {
        const qsizetype found = after ? lastIndexOf(after) : -1;
        at = found >= 0 ? found + 1 : _participants.size();
    } else if (const qsizetype first = lastIndexOf(old.first());
               first >= 0 && first + old.size() <= _participants.size() &&
               std::equal(old.cbegin(), old.cend(), _participants.cbegin() + first)) {
        at = first;
    }
    if (at >= 0) {
        const qsizetype common = std::min(old.size(), now.size());
        std::copy(now.cbegin(), now.cbegin() + common, _participants.begin() + at);
        if (old.size() > common)
            _participants.remove(at + common, old.size() - common);
        else if (now.size() > common)
            _participants.insert(at + common, now.size() - common, nullptr);
        std::copy(now.cbegin() + common, now.cend(), _participants.begin() + at + common);
        return;
    }
    const QSet<SelectionParticipant*> leaving(old.cbegin(), old.cend());
    QList<SelectionParticipant*> next;
    next.reserve(_participants.size() + now.size());
    qsizetype placed = -1;
    qsizetype afterAt = -1;
    for (SelectionParticipant* p : std::as_const(_participants)) {
        if (!leaving.contains(p)) {
            next.append(p);
            if (p == after) afterAt = next.size();
        } else if (placed < 0) {
            placed = next.size();
        }
    }
    if (placed < 0) placed = afterAt >= 0 ? afterAt : next.size();
    next.insert(placed, now.size(), nullptr);
    std::copy(now.cbegin(), now.cend(), next.begin() + placed);
    _participants = std::move(next);
}

void SelectionArea::send(const SelectionEvent& event) {
    for (SelectionParticipant* p : _participants) p->dispatchSelectionEvent(event);
    Q_EMIT selectionChanged();
}

void SelectionArea::clear() {
    _extending = -1;
    send({.type = SelectionEvent::Type::Clear});
}

void SelectionArea::selectAll() {
    _extending = int(_participants.size()) - 1;
    send({.type = SelectionEvent::Type::SelectAll});
}

void SelectionArea::dragTo(QPointF from, QPointF to) {
    for (SelectionParticipant* p : _participants)
        p->dispatchSelectionEvent({.type = SelectionEvent::Type::Clear});
    for (SelectionParticipant* p : _participants)
        p->dispatchSelectionEvent(
            {.type = SelectionEvent::Type::StartEdgeUpdate, .globalPosition = from});
    // The end edge stays with the last participant the pointer has reached.
    _extending = -1;
    for (int i = 0; i < _participants.size(); ++i) {
        const SelectionResult r = _participants[i]->dispatchSelectionEvent(
            {.type = SelectionEvent::Type::EndEdgeUpdate, .globalPosition = to});
        if (r != SelectionResult::Previous) _extending = i;
    }
    Q_EMIT selectionChanged();
}

SelectionResult SelectionArea::extend(bool forward) {
    if (_participants.isEmpty()) return SelectionResult::None;
    if (_extending < 0) {
        _extending = forward ? 0 : int(_participants.size()) - 1;
    }
    SelectionResult result = SelectionResult::None;
    while (_extending >= 0 && _extending < _participants.size()) {
        result = _participants[_extending]->dispatchSelectionEvent(
            {.type = SelectionEvent::Type::GranularlyExtend, .forward = forward, .isEnd = true});
        if (result == SelectionResult::Next && _extending + 1 < _participants.size())
            ++_extending;
        else if (result == SelectionResult::Previous && _extending > 0)
            --_extending;
        else
            break;
    }
    Q_EMIT selectionChanged();
    return result;
}

QString SelectionArea::selectedText() const {
    QString text;
    bool first = true;
    for (const SelectionParticipant* p : _participants) {
        const std::optional<QString> content = p->selectedContent();
        if (!content) continue;
        if (!first && !p->continuesLine()) text += u'\n';
        text += *content;
        first = false;
    }
    return text;
}

void SelectionArea::copy() const {
    const QString text = selectedText();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

bool SelectionArea::handle(QWidget* widget, QEvent* event) {
    if (!_host) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            _pressAt = widget->mapTo(_host, mouse->position());
            _host->setFocus(Qt::MouseFocusReason);
            clear();
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!_pressAt || !(mouse->buttons() & Qt::LeftButton)) break;
            if (widget->property(dragTakenProperty).toBool()) break;
            const QPointF at = widget->mapTo(_host, mouse->position());
            if ((at - *_pressAt).manhattanLength() < QApplication::startDragDistance()) break;
            dragTo(*_pressAt, at);
            return true;
        }
        case QEvent::MouseButtonRelease:
            _pressAt.reset();
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::SelectAll)) {
                selectAll();
                return true;
            }
            if (key->matches(QKeySequence::Copy)) {
                copy();
                return true;
            }
            if (key->matches(QKeySequence::SelectNextChar) ||
                key->matches(QKeySequence::SelectPreviousChar)) {
                extend(key->matches(QKeySequence::SelectNextChar));
                return true;
            }
            break;
        }
        default:
            break;
    }
    return false;
}

}  // namespace framework
