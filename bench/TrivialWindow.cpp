// The yardstick of the window's start-up: a Qt Widgets window with nothing in
// it, shown as soon as the application exists. It runs until it is ended.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Trivial Qt window"));
    window.resize(320, 200);
    window.show();
    return QApplication::exec();
}
