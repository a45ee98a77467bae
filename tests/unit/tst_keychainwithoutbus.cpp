#include "KeychainSecretStore.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <qcorotask.h>

namespace {

// Whether a library whose file name starts with `name` is mapped into this process.
bool isMapped(const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("/" + name);
}

} // namespace

// The keychain store where no session bus runs, as in a bare X session or a service account.
class TestKeychainWithoutBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A bus address that leads nowhere, and none to start.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-test-bus");
        qunsetenv("DISPLAY");
    }

    // Every operation falls back to memory for the run, without starting the keychain library's
    // secret service client.
    void fallsBackWithoutLoadingTheClient()
    {
        QTemporaryDir dir;
        KeychainSecretStore store(QStringLiteral("VelmoraTest"),
                                  dir.filePath(QStringLiteral("keychain-removals.json")), nullptr,
                                  dir.filePath(QStringLiteral("keychain-absent.json")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Keychain unavailable")));
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("session"))), std::nullopt);
        QVERIFY(store.usesMemory());
        // Nothing learned about the keychain itself.
        QVERIFY(!store.isKnownAbsent(QStringLiteral("session")));

        QCoro::waitFor(store.write(QStringLiteral("session"), "value"));
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("session"))), std::optional<QByteArray>("value"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be removed")));
        QCoro::waitFor(store.remove(QStringLiteral("session")));
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("session"))), std::nullopt);

        QVERIFY(!isMapped("libsecret-1.so"));
        QVERIFY(!isMapped("libgio-2.0.so"));
    }
};

QTEST_GUILESS_MAIN(TestKeychainWithoutBus)
#include "tst_keychainwithoutbus.moc"
