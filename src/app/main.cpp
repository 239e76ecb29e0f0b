#include "utils/main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("esir"));
    QApplication::setOrganizationName(QStringLiteral("Malvo"));
    MainWindow window;
    window.show();
    return QApplication::exec();
}
