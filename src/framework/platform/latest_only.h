#pragma once

#include <QtGlobal>

namespace framework {

// Keeps a late answer from overwriting a newer one: each request takes a ticket, and only the
// answer of the newest ticket is applied. invalidate() drops every answer under way. UI thread.
class LatestOnly {
public:
    using Ticket = quint64;

    // A new ticket; every earlier one stops being current.
    Ticket ticket() { return ++_current; }
    bool isCurrent(Ticket ticket) const { return ticket == _current; }
    void invalidate() { ++_current; }

private:
    Ticket _current = 0;
};

}  // namespace framework
