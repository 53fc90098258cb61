#include "viewer/InformationOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

namespace glim {

void AnswerInformationOptions(int argc, char **argv, const QString &description)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.parse(arguments); // unknown options are no error here
    if (!parser.isSet(help) && !parser.isSet(version))
        return;
    int count = argc;
    const QCoreApplication core(count, argv); // the help text names the program from it
    if (parser.isSet(help))
        parser.showHelp(0);
    parser.showVersion();
}

} // namespace glim
