#include "app/Startup.h"

#include "app/AppInfo.h"
#include "app/ShutdownSignals.h"
#include "window/DesignFonts.h"
#include "window/ExceptionBox.h"
#include "window/GuardedApplication.h"
#include "window/Unit1.h"

#include <QIcon>
#include <QSessionManager>

namespace app {
namespace {

// Menus and message boxes use the program's typeface at the usual 12 pixels.
constexpr int kMenuFontPixels = 12;

void CloseMainWindow() {
    if (Form1 != nullptr) {
        Form1->close();
    }
    // Before the event loop runs (the start-up's file error box) nothing else would end the box.
    if (QWidget* box = QApplication::activeModalWidget()) {
        box->close();
    }
}

void RunMainWindow(QApplication& application) {
    // Every way of ending asks the window to close, so the close query writes the settings once.
    ShutdownSignals shutdownSignals(&CloseMainWindow);
    QObject::connect(&application, &QGuiApplication::commitDataRequest,
                     [](QSessionManager&) { CloseMainWindow(); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &CloseMainWindow);

    TForm1 form;
    // The application ends with its main window, also while a message box is still open.
    QObject::connect(&form, &TForm1::Closed, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    // A signal during the start-up's file error box closed the window before it was ever shown.
    if (!form.HasClosed()) {
        form.show();
        QApplication::exec();
    }
}

} // namespace

void DescribeApplication(QApplication& application) {
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    application.setProperty("description", QString::fromUtf8(kDescriptionUtf8));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(window::DesignFont(kMenuFontPixels));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvantel.svg")));
}

void UseDevicePixels() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

int RunOrvantel(char* programName) {
    UseDevicePixels();
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    window::GuardedApplication application(qtArgc, qtArgv);
    window::ShowingExceptions([&] {
        DescribeApplication(application);
        RunMainWindow(application);
    });
    return 0;
}

} // namespace app
