#pragma once
// The program's start: single instance, splash, main window, data module, event loop.
int RunProgram(int argc, char** argv);

class QCoreApplication;
// Qt's own texts in Chinese (file choosers, context menus, standard buttons):
// loads qtbase_zh_CN.qm from Qt's translations folder into the application.
// False when the translation is not installed; the program then runs with
// Qt's English texts.
bool LoadQtTranslation(QCoreApplication& app);

// The font the program's windows are set in: the first Chinese family the
// system has of "Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei" and
// "Droid Sans Fallback", at 10 points; the platform's font when none is there.
void ChooseProgramFont();
