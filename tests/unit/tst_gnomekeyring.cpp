#include "KeychainSecretStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <dlfcn.h>
#include <qcorotask.h>

namespace {

// What a new run starts with: the keychain library's connection to the service is dropped, as
// it holds a session with the daemon just replaced.
void forgetTheServiceConnection()
{
    if (void *library = ::dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_NOLOAD)) {
        if (auto disconnect = reinterpret_cast<void (*)()>(::dlsym(library, "secret_service_disconnect")))
            disconnect();
        ::dlclose(library);
    }
}

} // namespace

// The keychain store against a real Secret Service: gnome-keyring on a private session bus, with
// its keyring in a folder of the test's own. Skipped where gnome-keyring is not installed.
class TestGnomeKeyring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void signOutInALockedKeyringHoldsAfterItIsUnlocked();

private:
    // Starts (or replaces) the keyring daemon with its login keyring unlocked.
    bool startKeyring();
    bool lockKeyring();

    QTemporaryDir m_home;
    QProcess m_bus;
    QList<QProcess *> m_keyrings;
    QString m_keyringProgram;
};

void TestGnomeKeyring::initTestCase()
{
    m_keyringProgram = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    const QString busProgram = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (m_keyringProgram.isEmpty() || busProgram.isEmpty())
        QSKIP("gnome-keyring-daemon and dbus-daemon are not both installed");
    QVERIFY(m_home.isValid());
    const QString runtime = m_home.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());

    // A bus of our own that starts no services: only the daemons this test runs answer on it.
    const QString busConfig = m_home.filePath(QStringLiteral("bus.conf"));
    QFile config(busConfig);
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                 "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                 "<busconfig><type>session</type><listen>unix:tmpdir=" +
                 QFile::encodeName(runtime) +
                 "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                 "<allow own=\"*\"/></policy></busconfig>\n");
    config.close();
    m_bus.start(busProgram, {QStringLiteral("--config-file=") + busConfig, QStringLiteral("--nofork"),
                             QStringLiteral("--nosyslog"), QStringLiteral("--print-address")});
    if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(10000))
        QSKIP("No session bus could be started");
    const QByteArray address = m_bus.readLine().trimmed();
    if (address.isEmpty())
        QSKIP("The session bus gave no address");
    // Before anything in this process connects to a session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    if (!startKeyring())
        QSKIP("gnome-keyring did not come up on the private bus");
}

void TestGnomeKeyring::cleanupTestCase()
{
    for (QProcess *keyring : std::as_const(m_keyrings)) {
        keyring->kill();
        keyring->waitForFinished();
        delete keyring;
    }
    m_bus.kill();
    m_bus.waitForFinished();
}

bool TestGnomeKeyring::startKeyring()
{
    auto *keyring = new QProcess;
    m_keyrings.append(keyring);
    keyring->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    keyring->start(m_keyringProgram, {QStringLiteral("--replace"), QStringLiteral("--foreground"),
                                      QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!keyring->waitForStarted())
        return false;
    keyring->write("keyring password");
    keyring->closeWriteChannel();
    // Up once it owns the service name and answers as unlocked.
    return QTest::qWaitFor(
        [] {
            QDBusMessage ask = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.secrets"),
                QStringLiteral("/org/freedesktop/secrets/collection/login"),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            ask << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
            const QDBusMessage reply = QDBusConnection::sessionBus().call(ask, QDBus::Block, 1000);
            return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                   !qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
        },
        20000);
}

bool TestGnomeKeyring::lockKeyring()
{
    QDBusMessage lock = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
    lock << QVariant::fromValue(
        QList<QDBusObjectPath>{QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login"))});
    return QDBusConnection::sessionBus().call(lock).type() == QDBusMessage::ReplyMessage;
}

void TestGnomeKeyring::signOutInALockedKeyringHoldsAfterItIsUnlocked()
{
    const QString service = QStringLiteral("VelmoraKeyringTest");
    const QString key = QStringLiteral("session");
    const QString removals = m_home.filePath(QStringLiteral("keychain-removals.json"));
    {
        KeychainSecretStore secrets(service, removals);
        QCoro::waitFor(secrets.write(key, "stored session"));
        QVERIFY(!secrets.usesMemory());
        QCOMPARE(QCoro::waitFor(secrets.read(key)), std::optional<QByteArray>("stored session"));

        // "Sign Out" with the keyring locked: the keyring reports the removal as done.
        QVERIFY(lockKeyring());
        QCoro::waitFor(secrets.remove(key));
        QVERIFY(secrets.isRemovalPending(key));
    }

    // The next start, the keyring unlocked again: the member stays signed out, and the entry
    // goes for good.
    QVERIFY(startKeyring());
    forgetTheServiceConnection();
    {
        KeychainSecretStore secrets(service, removals);
        QCOMPARE(QCoro::waitFor(secrets.read(key)), std::optional<QByteArray>());
        QVERIFY(!secrets.usesMemory());
        QVERIFY(!secrets.isRemovalPending(key));
    }
    KeychainSecretStore unrecorded(service);
    QCOMPARE(QCoro::waitFor(unrecorded.read(key)), std::optional<QByteArray>());
}

QTEST_GUILESS_MAIN(TestGnomeKeyring)
#include "tst_gnomekeyring.moc"
