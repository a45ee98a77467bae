#pragma once

#include <QByteArray>
#include <QString>

// Our code signature of an app folder. CodeSignature/Manifest.json inside the folder lists every
// other entry (relative path, type, mode, SHA-256 of a file, target of a link) together with the
// app's identifier and the signing team; CodeSignature/Manifest.sig holds an Ed25519 signature
// of the manifest's exact bytes, in base64. Public keys travel as base64 of their 32 raw bytes,
// private keys as PKCS#8 PEM. Every failure throws PlatformError with the reason.
class CodeSignature
{
public:
    static constexpr auto kFolderName = "CodeSignature";
    static constexpr auto kManifestName = "Manifest.json";
    static constexpr auto kSignatureName = "Manifest.sig";

    struct KeyPair
    {
        QByteArray privateKeyPem;
        QString publicKey;
    };

    static KeyPair generateKeyPair();
    static QString publicKeyOf(const QByteArray &privateKeyPem);

    // Writes the manifest of `appPath` and its signature (replacing earlier ones).
    static void sign(const QString &appPath, const QString &identifier, const QString &team,
                     const QByteArray &privateKeyPem);

    // Accepts `appPath` only when the signature is good for `publicKey`, the manifest names the
    // identifier and team given, every listed entry is there as listed and nothing else is.
    static void verify(const QString &appPath, const QString &identifier, const QString &team,
                       const QString &publicKey);
};
