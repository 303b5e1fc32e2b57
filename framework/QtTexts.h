#pragma once
// Indonesian for the texts Qt's own widgets show (standard buttons, message-box details, the file
// dialog, the context menus of edit fields and spin boxes). Qt ships no Indonesian translation, so
// the program answers these few source texts itself, whatever context asks for them.

class QCoreApplication;

// Installs the translation and makes file dialogs Qt's own (translatable) ones.
void InstallQtTexts(QCoreApplication *app);
