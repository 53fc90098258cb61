#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Glimmora");
    window.resize(862, 438);
    window.show();
    return app.exec();
}
