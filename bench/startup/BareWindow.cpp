// The floor of the start-up benchmark: a bare Qt main window of the program's client size, and
// nothing else.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(730, 527);
    window.show();
    return QApplication::exec();
}
