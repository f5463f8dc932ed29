#pragma once

#include <QList>
#include <QString>

#include "widgets/markdown/inline_span.h"

// A span list as one line, for comparing generations with the tables of the grammar tests:
//   "text"           a run; prefixed with its emphasis: b bold, i italic, s struck, u underlined,
//                    k on the inline-code background
//   {…}              a run's children ("text"{…} when it has both)
//   @8 …             a block inset by 8 pixels
//   link<url>{…} img<url WxH> [1] tex"…" itex"…" code<lang,closed>"…" quote{…} callout<TIP>{…}
//   table<LRC>[a,b|…] h1{…} ul{…} ol<10.>{…} radio<x>{…} check< >{…} hr indent{…}
QString dumpSpans(const QList<widgets::InlineSpan>& spans);
