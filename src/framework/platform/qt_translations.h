#pragma once

class QLocale;

namespace framework {

// Makes Qt's own texts (file dialogs, standard buttons, context menus) speak `locale`: loads
// Qt's translations for it from the Qt installation, replacing those of an earlier call. A
// language Qt has no translations for leaves Qt's English texts. UI thread.
void installQtTranslations(const QLocale& locale);

}  // namespace framework
