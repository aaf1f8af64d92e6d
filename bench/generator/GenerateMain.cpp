#include "GenerateCommand.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

// vd-generate: writes a synthetic address-book tree for trying the program
// on many contacts. Photos are painted, so no display is needed.
int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString error;
    const auto options = GenerateCommand::parse(QCoreApplication::arguments(), &error);
    if (!options) {
        err << error << Qt::endl;
        return 2;
    }
    return GenerateCommand::run(*options, out, err);
}
