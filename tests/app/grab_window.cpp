// Saves what an X11 window shows on the screen as a PNG file.
//   grab_window WINDOW_ID OUTPUT.png

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: grab_window WINDOW_ID OUTPUT.png\n");
        return 2;
    }
    const WId window = QByteArray(argv[1]).toULongLong(nullptr, 0);
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    const QPixmap pixmap = screen->grabWindow(window);
    if (pixmap.isNull() || !pixmap.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "grab_window: could not grab or save\n");
        return 1;
    }
    return 0;
}
