#pragma once

class QObject;

namespace framework {

// Hands the heap's freed memory back to the system on the event-loop turn after `object` is
// destroyed, when its children and the deferred deletes of that turn are gone too: the allocator
// otherwise keeps the pages of a large view (an editor's document and layouts) for the rest of
// the session. Several objects destroyed in one turn give one return. Does nothing where the C
// library offers no such call. UI thread.
void returnFreedMemoryAfter(QObject* object);

}  // namespace framework
