#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace agent_benches {

// The mechanical plain text of a Europe PMC full-text XML, read in one pass over its bytes:
// every "<" with at least one character before the next ">" starts a tag that becomes a space
// up to that ">"; the five entities &amp; &lt; &gt; &quot; &apos; are decoded once (what they
// give is text, never a tag or an entity again); runs of ASCII white space become one space; and
// white space, Unicode's too, is trimmed from both ends. One leading byte-order mark is dropped.
// The text is UTF-8, never longer than the XML; none when the bytes are not strict UTF-8 (an
// overlong form, a surrogate, a code point past U+10FFFF or a cut sequence anywhere, tags
// included). Any thread.
std::optional<QByteArray> europePmcExtractText(QByteArrayView xml);

}  // namespace agent_benches
