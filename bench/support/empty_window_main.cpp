// A bare Qt program: shows an empty 1024x768 QMainWindow and ends with
// status 0 when its event loop first waits. The start-up benchmark's peer
// for the shipped launcher; it links Qt's widgets alone, so what the
// benchmark program links (every module object and their libraries) does
// not weigh on the peer.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMainWindow>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 768);
    window.show();
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [] { std::_Exit(0); });
    return app.exec();
}
