/*
 * Exercises the signing and verification of an app folder. The tests build a fresh app in a
 * temporary folder, sign it, and then verify it untouched, after one entry of the tampers list has
 * been applied, or with an unusable public key. initTestCase has to come first: it checks that
 * OpenSSL is not loaded yet and then makes the key pairs that the other tests use. A refusal is
 * expected as a PlatformError.
 */
#include "CodeSignature.h"
#include "PlatformError.h"
#include "UpdateFixtures.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <sys/stat.h>

using namespace UpdateFixtures;

namespace {

// Whether a library whose file name starts with `name` is mapped into this process.
bool isMapped(const QByteArray &name)
{
    // Linux lists the files mapped into the process here, with their full paths. If it cannot be
    // read the answer is false, which the second check in initTestCase would expose.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    // The slash ties the match to the start of a name in the path, so "libcrypto.so" also finds a
    // file with a version after it, but not one that merely ends that way.
    return maps.readAll().contains("/" + name);
}

// One way in which verification must fail. change edits the app after signing, while the other
// fields alter what verify is asked for. Their defaults equal the values used for signing, so a
// row states just what differs.
struct Tamper
{
    const char *name;
    std::function<void(const QString &app)> change;
    QString team = QString::fromLatin1(kTeam);
    QString identifier = QString::fromLatin1(kIdentifier);
    // Verify with a valid key that did not make the signature.
    bool otherKey = false;
};

void append(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::Append);
    f.write(bytes);
}

void relink(const QString &path, const QString &target)
{
    // QFile::link does not replace an existing file, so the old one has to go first.
    QFile::remove(path);
    QFile::link(target, path);
}

const QList<Tamper> &tampers()
{
    static const QList<Tamper> list = {
        {"changed file", [](const QString &app) { append(app + "/qml/Main.qml", "x"); }},
        {"changed mode",
         [](const QString &app) {
             // The contents stay the same, so this row passes only if the signature covers file
             // modes too.
             QFile::setPermissions(app + "/qml/Main.qml",
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         }},
        {"added file", [](const QString &app) { append(app + "/lib/libevil.so", "x"); }},
        {"added hidden file", [](const QString &app) { append(app + "/.hidden", "x"); }},
        {"added file beside the signature",
         [](const QString &app) { append(app + "/CodeSignature/extra", "x"); }},
        {"added folder", [](const QString &app) { QDir().mkpath(app + "/plugins"); }},
        {"removed file", [](const QString &app) { QFile::remove(app + "/qml/Main.qml"); }},
        {"link retargeted",
         [](const QString &app) {
             // The name stays and just the target changes, so the target has to be part of what is
             // signed.
             QFile::remove(app + "/lib/libvm.so");
             QFile::link("/etc/passwd", app + "/lib/libvm.so");
         }},
        {"file replaced by a link",
         [](const QString &app) {
             // The new target lies inside the app, so the refusal does not depend on a link that
             // leaves the folder.
             QFile::remove(app + "/qml/Main.qml");
             QFile::link("../lib/libvm.so.1", app + "/qml/Main.qml");
         }},
        {"manifest edited", [](const QString &app) { append(app + "/CodeSignature/Manifest.json", " "); }},
        {"signature missing", [](const QString &app) { QFile::remove(app + "/CodeSignature/Manifest.sig"); }},
        {"signature not base64",
         [](const QString &app) {
             // Truncating drops the real signature; what remains has a character outside the
             // base64 alphabet.
             QFile f(app + "/CodeSignature/Manifest.sig");
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write("not*base64");
         }},
        {"manifest missing", [](const QString &app) { QFile::remove(app + "/CodeSignature/Manifest.json"); }},
        // Neither may be read without end, nor waited on.
        {"manifest is a link to /dev/zero",
         [](const QString &app) { relink(app + "/CodeSignature/Manifest.json", "/dev/zero"); }},
        {"signature is a link to /dev/zero",
         [](const QString &app) { relink(app + "/CodeSignature/Manifest.sig", "/dev/zero"); }},
        {"manifest is a link to the real one outside the app",
         [](const QString &app) {
             // The bytes behind the link are the very ones that were signed. Only the manifest
             // being a link can cause the refusal.
             QFile::rename(app + "/CodeSignature/Manifest.json", app + "/../manifest");
             QFile::link(app + "/../manifest", app + "/CodeSignature/Manifest.json");
         }},
        {"manifest is a pipe",
         [](const QString &app) {
             // A plain open for reading would block on a pipe until a writer came, and none does,
             // so a verifier that did so would hang here.
             QFile::remove(app + "/CodeSignature/Manifest.json");
             ::mkfifo(QFile::encodeName(app + "/CodeSignature/Manifest.json").constData(), 0644);
         }},
        {"another team", [](const QString &) {}, QStringLiteral("OTHERTEAM")},
        {"another identifier", [](const QString &) {}, QString::fromLatin1(kTeam),
         QStringLiteral("org.other.app")},
        {"another key", [](const QString &) {}, QString::fromLatin1(kTeam), QString::fromLatin1(kIdentifier),
         true},
    };
    return list;
}

} // namespace

class TestCodeSignature : public QObject
{
    Q_OBJECT
    CodeSignature::KeyPair m_key;
    CodeSignature::KeyPair m_otherKey;

private Q_SLOTS:
    // Qt Test runs this before the other tests, the one moment when the process can still be seen
    // without OpenSSL. Anything that used it earlier would break the first check.
    void initTestCase()
    {
        // OpenSSL is loaded when first used, not with the program.
        QVERIFY(!isMapped("libcrypto.so"));
        m_key = CodeSignature::generateKeyPair();
        QVERIFY(isMapped("libcrypto.so"));
        m_otherKey = CodeSignature::generateKeyPair();
        // The public key can be derived again from the private key, in the same form as in the
        // pair.
        QCOMPARE(CodeSignature::publicKeyOf(m_key.privateKeyPem), m_key.publicKey);
    }

    void signedAppVerifies()
    {
        QTemporaryDir dir;
        const QString app = makeApp(dir.path(), QStringLiteral("new"), dir.path() + QStringLiteral("/m"));
        CodeSignature::sign(app, QString::fromLatin1(kIdentifier), QString::fromLatin1(kTeam),
                            m_key.privateKeyPem);
        // verify reports a problem by throwing, so returning normally is the pass.
        CodeSignature::verify(app, QString::fromLatin1(kIdentifier), QString::fromLatin1(kTeam),
                              m_key.publicKey);
        // Signing again replaces the old signature rather than listing it.
        CodeSignature::sign(app, QString::fromLatin1(kIdentifier), QString::fromLatin1(kTeam),
                            m_key.privateKeyPem);
        CodeSignature::verify(app, QString::fromLatin1(kIdentifier), QString::fromLatin1(kTeam),
                              m_key.publicKey);
    }

    void anyChangeFailsVerification_data()
    {
        QTest::addColumn<int>("index");
        // A row carries the entry's index, and the test looks the entry up again in the same
        // static list.
        for (int i = 0; i < tampers().size(); ++i)
            QTest::newRow(tampers()[i].name) << i;
    }

    void anyChangeFailsVerification()
    {
        QFETCH(int, index);
        const Tamper &t = tampers()[index];
        QTemporaryDir dir;
        const QString app = makeApp(dir.path(), QStringLiteral("new"), dir.path() + QStringLiteral("/m"));
        CodeSignature::sign(app, QString::fromLatin1(kIdentifier), QString::fromLatin1(kTeam),
                            m_key.privateKeyPem);
        // This must follow the signing; a change made before it would simply be signed along.
        t.change(app);
        QVERIFY_THROWS_EXCEPTION(PlatformError,
                                 CodeSignature::verify(app, t.identifier, t.team,
                                                       t.otherKey ? m_otherKey.publicKey : m_key.publicKey));
    }

    void unusableKeysAreRefused_data()
    {
        QTest::addColumn<QString>("publicKey");
        QTest::newRow("none configured") << QString();
        QTest::newRow("not base64") << QStringLiteral("%%%");
        // Valid base64, but its four characters hold just 3 bytes.
        QTest::newRow("too short") << QStringLiteral("AAAA");
    }

    void unusableKeysAreRefused()
    {
        QFETCH(QString, publicKey);
        QTemporaryDir dir;
        const QString app = makeApp(dir.path(), QStringLiteral("new"), dir.path() + QStringLiteral("/m"));
        // The app is signed properly, so the public key is the one thing wrong.
        CodeSignature::sign(app, QString::fromLatin1(kIdentifier), QString::fromLatin1(kTeam),
                            m_key.privateKeyPem);
        QVERIFY_THROWS_EXCEPTION(PlatformError, CodeSignature::verify(app, QString::fromLatin1(kIdentifier),
                                                                      QString::fromLatin1(kTeam), publicKey));
        // Text that is no private key is refused with the same exception type.
        QVERIFY_THROWS_EXCEPTION(PlatformError, CodeSignature::publicKeyOf("not a key"));
    }
};

QTEST_GUILESS_MAIN(TestCodeSignature)
#include "tst_codesignature.moc"
