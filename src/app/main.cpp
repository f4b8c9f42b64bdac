// Stand-in window until the shell lands: a new animation's white frame at zoom 2 on grey.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Untitled - Kalvetto 1.9.8 EN");
    auto* canvas = new QLabel;
    QPixmap frame(320, 240);
    frame.fill(Qt::white);
    canvas->setPixmap(frame);
    canvas->setAlignment(Qt::AlignCenter);
    canvas->setAutoFillBackground(true);
    QPalette pal = canvas->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    canvas->setPalette(pal);
    window.setCentralWidget(canvas);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
