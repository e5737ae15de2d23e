#pragma once
// Qt's own Japanese translations, so the standard dialogs (file choosers, message boxes) and
// the context menus of text fields speak the app's language.

class QCoreApplication;

namespace quillory::ui {

// Loads Qt's Japanese translations from Qt's translations folder into `app` and makes
// Japanese the default locale of the standard dialogs. False when the translations are not
// installed: the toolkit's labels then stay in English.
bool installQtTranslations(QCoreApplication& app);

}  // namespace quillory::ui
