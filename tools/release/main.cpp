// Signs a "Velmora.app" folder so that the updater accepts it.
//   velmora-release genkey PRIVATE_KEY_FILE      makes a key pair, prints the public key
//   velmora-release sign --key FILE --team TEAM APP_DIR
//   velmora-release verify --public-key KEY --team TEAM APP_DIR
// The identifier comes from APP_DIR/Info.json. Then: cd DIR && zip -qry update.zip Velmora.app
#include "AppBundle.h"
#include "AppError.h"
#include "CodeSignature.h"
#include "PlatformError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

QByteArray readKeyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

// Refuses an existing path, so a repeated genkey cannot destroy an earlier private key.
void writeKeyFile(const QString &path, const QByteArray &pem)
{
    QFile file(path);
    if (file.exists())
        throw PlatformError(QStringLiteral("Will not overwrite ") + path);
    // The order matters: permissions are narrowed to the owner while the file is still empty, and
    // only then is the key written. A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        file.write(pem) != pem.size())
        throw PlatformError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

// Both sign and verify take the identifier from the folder itself. A missing one and an empty one
// are refused alike.
QString identifierOf(const QString &appPath)
{
    const auto identifier = AppBundle(appPath).identifier();
    if (!identifier || identifier->isEmpty())
        throw PlatformError(QStringLiteral("%1/Info.json names no identifier").arg(appPath));
    return *identifier;
}

} // namespace

// Exit codes: 0 when the command succeeded, 1 when it threw an AppError, 2 for wrong usage.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Signs Velmora.app folders for the updater."));
    parser.addHelpOption();
    const QCommandLineOption keyOption(QStringLiteral("key"), QStringLiteral("Private key (PEM)."),
                                       QStringLiteral("file"));
    // Takes the key text itself, in the form genkey prints, whereas --key names a file.
    const QCommandLineOption publicKeyOption(QStringLiteral("public-key"),
                                             QStringLiteral("Public key (base64)."), QStringLiteral("key"));
    const QCommandLineOption teamOption(QStringLiteral("team"), QStringLiteral("Signing team."),
                                        QStringLiteral("team"));
    parser.addOptions({keyOption, publicKeyOption, teamOption});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("genkey, sign or verify"));
    parser.addPositionalArgument(QStringLiteral("path"), QStringLiteral("Key file (genkey) or app folder."));
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    // showHelp() ends the process, so the two arguments below are sure to exist.
    if (args.size() != 2)
        parser.showHelp(2);
    const QString command = args[0];
    const QString path = args[1];
    try {
        if (command == u"genkey") {
            const CodeSignature::KeyPair pair = CodeSignature::generateKeyPair();
            // Saved before the public key is printed, so a failed write never leaves a printed key
            // without its private half.
            writeKeyFile(path, pair.privateKeyPem);
            std::printf("%s\n", qPrintable(pair.publicKey));
        } else if (command == u"sign" && parser.isSet(keyOption) && parser.isSet(teamOption)) {
            // The updater replaces only such a folder, and starts the new app from bin/.
            if (!AppBundle(path).hasInstalledLayout())
                throw PlatformError(
                    QStringLiteral("%1 is not an installed app folder (Info.json and bin/velmora)")
                        .arg(path));
            // Reached only after the layout check, so a folder of another shape is left unsigned.
            CodeSignature::sign(path, identifierOf(path), parser.value(teamOption),
                                readKeyFile(parser.value(keyOption)));
        } else if (command == u"verify" && parser.isSet(publicKeyOption) && parser.isSet(teamOption)) {
            CodeSignature::verify(path, identifierOf(path), parser.value(teamOption),
                                  parser.value(publicKeyOption));
            // Printed only if verify() returned without throwing; an AppError skips it and leads
            // to exit code 1.
            std::printf("%s: good signature\n", qPrintable(path));
        } else {
            // Catches unknown commands and known ones lacking an option, such as sign without
            // --team.
            parser.showHelp(2);
        }
    } catch (const AppError &e) {
        std::fprintf(stderr, "velmora-release: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
