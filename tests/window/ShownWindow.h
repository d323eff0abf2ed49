#pragma once
// What the window test programs share: the settings file beside the test program, and a real window
// shown and active.

#include "window/Unit1.h"

#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QTest>

// The window writes its settings beside the running program, here the test program.
inline QString SettingsPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Tesravini.ini");
}

// A new window, shown and active; null when the platform never made it active.
inline std::unique_ptr<TForm1> ShownWindow() {
    auto form = std::make_unique<TForm1>();
    form->show();
    QApplication::setActiveWindow(form.get());
    if (!QTest::qWaitForWindowActive(form.get())) {
        return nullptr;
    }
    return form;
}
