// Serves the sample site on 127.0.0.1 so the app runs end to end on one machine.
//   velmora-fakesite [--port N] [--data DIR] [--port-file FILE]
#include "FakeSite.h"
#include "SampleSite.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    // With the default of 0 the system picks a free port, which then has to be learned from the
    // port file or the printed address.
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Folder of sample replies."),
                                  QStringLiteral("dir"), QStringLiteral(VELMORA_SAMPLE_DIR));
    QCommandLineOption portFileOption(QStringLiteral("port-file"),
                                      QStringLiteral("Write the chosen port to this file."),
                                      QStringLiteral("file"));
    parser.addOptions({portOption, dataOption, portFileOption});
    // Exits the process on --help or an unknown option, so nothing below runs in those cases.
    parser.process(app);

    FakeSite site;
    // Installed before listening starts, so the first request already finds the replies.
    SampleSite::install(site, parser.value(dataOption));
    if (!site.start(quint16(parser.value(portOption).toUInt()))) {
        std::fprintf(stderr, "velmora-fakesite: cannot listen on 127.0.0.1:%s\n",
                     qPrintable(parser.value(portOption)));
        return 1;
    }
    // Written only after start() has succeeded, because with port 0 the real number is not known
    // earlier.
    if (parser.isSet(portFileOption)) {
        QFile f(parser.value(portFileOption));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QByteArray::number(site.port()));
    }
    std::printf("velmora-fakesite listening on %s\n", qPrintable(site.baseUrl().toString()));
    // Output to a pipe is buffered and exec() keeps running, so without the flush a waiting script
    // might not see the address.
    std::fflush(stdout);
    return app.exec();
}
