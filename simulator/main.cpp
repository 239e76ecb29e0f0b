#include "sim_version.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << "esir-mw-sim " << mwsim::version << " (not serving yet)\n";
    return 0;
}
