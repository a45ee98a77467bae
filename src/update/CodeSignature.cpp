/*
 * Signs an app folder and later checks it against that signature. sign() walks the folder, lists
 * its entries with type, mode and content hash or link target in a JSON manifest, and signs the
 * bytes of that manifest with Ed25519. verify() works backwards: it checks the signature over the
 * stored manifest bytes, then the identifier and team in them, and then walks the folder again and
 * compares. Both use entriesOf(), so changing what it records makes earlier manifests fail.
 * Failures come out as exceptions, so a normal return from verify() means that every check passed.
 */
#include "CodeSignature.h"

#include "JsonReader.h"
#include "PlatformError.h"
#include "RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFormat = 1;
constexpr qint64 kMaxManifestBytes = 64 << 20;
// A signature file as sign() writes it has 88 base64 characters and a line end, 89 bytes, well
// under this limit.
constexpr qint64 kMaxSignatureBytes = 1024;

// One thing in the app folder, recorded so that the default == finds any difference in it. sha256
// is filled for files and target for links; otherwise they are empty, toJson() leaves them out and
// fromJson() restores them as empty, so a directory compares equal after the round trip.
struct Entry
{
    QString path;
    QString type; // "directory", "file" or "symlink"
    QString mode; // permission bits in octal, "0755"
    QString sha256;
    QString target;

    bool operator==(const Entry &) const = default;

    static Entry fromJson(const JsonObject &o)
    {
        return Entry{o.required<QString>(u"path"), o.required<QString>(u"type"), o.required<QString>(u"mode"),
                     o.orDefault<QString>(u"sha256", {}), o.orDefault<QString>(u"target", {})};
    }

    QJsonObject toJson() const
    {
        QJsonObject o{
            {QStringLiteral("path"), path}, {QStringLiteral("type"), type}, {QStringLiteral("mode"), mode}};
        if (!sha256.isEmpty())
            o.insert(QStringLiteral("sha256"), sha256);
        if (!target.isEmpty())
            o.insert(QStringLiteral("target"), target);
        return o;
    }
};

// The signed content. toBytes() runs only when signing; verify() checks the bytes as they were
// read, so it does not depend on the JSON being laid out the same way again.
struct Manifest
{
    int format = kFormat;
    QString identifier;
    QString team;
    QList<Entry> files;

    static Manifest fromJson(const JsonObject &o)
    {
        return Manifest{o.required<int>(u"format"), o.required<QString>(u"identifier"),
                        o.required<QString>(u"team"), o.required<QList<Entry>>(u"files")};
    }

    QByteArray toBytes() const
    {
        QJsonArray list;
        for (const Entry &e : files)
            list.append(e.toJson());
        const QJsonObject o{{QStringLiteral("format"), format},
                            {QStringLiteral("identifier"), identifier},
                            {QStringLiteral("team"), team},
                            {QStringLiteral("files"), list}};
        return QJsonDocument(o).toJson(QJsonDocument::Indented);
    }
};

// OpenSSL's libcrypto, loaded when a signature is first made or checked: a run that never
// installs an update does not map it (over a megabyte once its relocations are applied).
#define VELMORA_CRYPTO_FUNCTIONS(X)                                                                          \
    X(BIO_ctrl)                                                                                              \
    X(BIO_free)                                                                                              \
    X(BIO_new)                                                                                               \
    X(BIO_new_mem_buf)                                                                                       \
    X(BIO_s_mem)                                                                                             \
    X(EVP_DigestSign)                                                                                        \
    X(EVP_DigestSignInit)                                                                                    \
    X(EVP_DigestVerify)                                                                                      \
    X(EVP_DigestVerifyInit)                                                                                  \
    X(EVP_MD_CTX_free)                                                                                       \
    X(EVP_MD_CTX_new)                                                                                        \
    X(EVP_PKEY_Q_keygen)                                                                                     \
    X(EVP_PKEY_free)                                                                                         \
    X(EVP_PKEY_get_id)                                                                                       \
    X(EVP_PKEY_get_raw_public_key)                                                                           \
    X(EVP_PKEY_new_raw_public_key)                                                                           \
    X(PEM_read_bio_PrivateKey)                                                                               \
    X(PEM_write_bio_PrivateKey)

struct LibCrypto
{
// Gives each pointer the exact type of the function in OpenSSL's headers. The :: is needed because
// the member has the same name.
#define VELMORA_CRYPTO_POINTER(name) decltype(&::name) name = nullptr;
    VELMORA_CRYPTO_FUNCTIONS(VELMORA_CRYPTO_POINTER)
#undef VELMORA_CRYPTO_POINTER
};

// Throws when the library or one of its functions is missing.
const LibCrypto &crypto()
{
    // Set up once, at the first call. A failed load is kept too, so every later call throws at
    // once without trying again.
    static const std::optional<LibCrypto> loaded = []() -> std::optional<LibCrypto> {
        // Never unloaded: the library stays for the rest of the run.
        QLibrary library(QStringLiteral("crypto"), 3);
        if (!library.load())
            return std::nullopt;
        LibCrypto c;
        bool complete = true;
// One unresolved name leaves `complete` false for good, so no table with a null pointer in it is
// ever returned.
#define VELMORA_CRYPTO_RESOLVE(name)                                                                         \
    c.name = reinterpret_cast<decltype(c.name)>(library.resolve(#name));                                     \
    complete = complete && c.name;
        VELMORA_CRYPTO_FUNCTIONS(VELMORA_CRYPTO_RESOLVE)
#undef VELMORA_CRYPTO_RESOLVE
        if (!complete)
            return std::nullopt;
        return c;
    }();
    if (!loaded)
        throw PlatformError(QStringLiteral("OpenSSL's libcrypto 3 cannot be loaded to check signatures"));
    return *loaded;
}

// The deleters run only for objects made through crypto(), so the library is already loaded by
// then and crypto() does not throw while an object is destroyed.
struct PKeyFree
{
    void operator()(EVP_PKEY *k) const { crypto().EVP_PKEY_free(k); }
};
struct MdCtxFree
{
    void operator()(EVP_MD_CTX *c) const { crypto().EVP_MD_CTX_free(c); }
};
struct BioFree
{
    void operator()(BIO *b) const { crypto().BIO_free(b); }
};
using PKey = std::unique_ptr<EVP_PKEY, PKeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

QString signatureDir()
{
    return QLatin1String(CodeSignature::kFolderName);
}
QString manifestRelPath()
{
    return signatureDir() + QLatin1Char('/') + QLatin1String(CodeSignature::kManifestName);
}
QString signatureRelPath()
{
    return signatureDir() + QLatin1Char('/') + QLatin1String(CodeSignature::kSignatureName);
}

QString sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        throw PlatformError(QStringLiteral("Cannot read %1").arg(path));
    return QString::fromLatin1(hash.result().toHex());
}

QString readLinkTarget(const QByteArray &path)
{
    QByteArray buffer(4096, '\0');
    const ssize_t n = ::readlink(path.constData(), buffer.data(), size_t(buffer.size()));
    if (n < 0)
        throw PlatformError::fromErrno(QStringLiteral("Cannot read link ") + QFile::decodeName(path), errno);
    // readlink() adds no end mark and returns the length, so the buffer is cut to it: for the
    // target "lib" n is 3, and 3 of the 4096 bytes stay.
    buffer.truncate(n);
    return QFile::decodeName(buffer);
}

QStringList directoryNames(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(encoded.constData()), &::closedir);
    if (!dir)
        throw PlatformError::fromErrno(QStringLiteral("Cannot list ") + path, errno);
    QStringList names;
    // readdir() returns null both at the end and on an error; only errno tells them apart, and it
    // must be cleared first.
    errno = 0;
    while (const dirent *d = ::readdir(dir.get())) {
        const QByteArray name(d->d_name);
        if (name != "." && name != "..")
            names.append(QFile::decodeName(name));
    }
    if (errno != 0)
        throw PlatformError::fromErrno(QStringLiteral("Cannot list ") + path, errno);
    return names;
}

// Every entry below `root` (links not followed), less the manifest and its signature.
void walk(const QString &root, const QString &rel, QList<Entry> &out)
{
    const QString dirPath = rel.isEmpty() ? root : root + QLatin1Char('/') + rel;
    for (const QString &name : directoryNames(dirPath)) {
        // Paths are kept relative to the root, so the signed app can be moved: below "bin" the
        // name "x" becomes "bin/x".
        const QString relPath = rel.isEmpty() ? name : rel + QLatin1Char('/') + name;
        // The manifest cannot hold its own hash, and the signature is made after it. Their folder
        // and anything else in it are still recorded.
        if (relPath == manifestRelPath() || relPath == signatureRelPath())
            continue;
        const QString abs = root + QLatin1Char('/') + relPath;
        const QByteArray encoded = QFile::encodeName(abs);
        struct stat st
        {
        };
        if (::lstat(encoded.constData(), &st) != 0)
            throw PlatformError::fromErrno(QStringLiteral("Cannot read ") + abs, errno);
        // 07777 keeps the permission bits with setuid, setgid and sticky, and drops the file type.
        // The text is octal and padded to four digits: 0755 gives "0755", 04755 gives "4755".
        Entry e{relPath, {}, QStringLiteral("%1").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')), {}, {}};
        if (S_ISDIR(st.st_mode)) {
            // The directory gets an entry of its own before its contents, so empty folders and
            // folder modes are checked as well.
            e.type = QStringLiteral("directory");
            out.append(e);
            walk(root, relPath, out);
            continue;
        }
        if (S_ISREG(st.st_mode)) {
            e.type = QStringLiteral("file");
            e.sha256 = sha256Of(abs);
        } else if (S_ISLNK(st.st_mode)) {
            e.type = QStringLiteral("symlink");
            e.target = readLinkTarget(encoded);
        } else {
            throw PlatformError(QStringLiteral("Not a file, folder or link: ") + relPath);
        }
        out.append(e);
    }
}

QList<Entry> entriesOf(const QString &appPath)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(appPath).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw PlatformError(QStringLiteral("Not an app folder: ") + appPath);
    QList<Entry> entries;
    walk(appPath, {}, entries);
    // readdir() gives names in no set order; the sort makes the manifest repeatable and is what
    // the comparison in verify() relies on.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.path < b.path; });
    return entries;
}

PKey readPrivateKey(const QByteArray &pem)
{
    Bio bio(crypto().BIO_new_mem_buf(pem.constData(), int(pem.size())));
    PKey key(bio ? crypto().PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    // A PEM file may hold another kind of key, such as RSA, which loads well but is refused here.
    if (!key || crypto().EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        throw PlatformError(QStringLiteral("The private key is not an Ed25519 key in PEM form"));
    return key;
}

PKey readPublicKey(const QString &base64)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A raw Ed25519 public key is 32 bytes, 44 characters in base64. Decoding is strict, so stray
    // characters fail instead of being skipped.
    if (!decoded || decoded.decoded.size() != 32)
        throw PlatformError(QStringLiteral("No valid Ed25519 public key is configured"));
    const auto *raw = reinterpret_cast<const unsigned char *>(decoded.decoded.constData());
    PKey key(crypto().EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw, 32));
    if (!key)
        throw PlatformError(QStringLiteral("No valid Ed25519 public key is configured"));
    return key;
}

QString rawPublicKey(EVP_PKEY *key)
{
    QByteArray raw(32, '\0');
    size_t len = size_t(raw.size());
    if (crypto().EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char *>(raw.data()), &len) != 1 ||
        len != 32)
        throw PlatformError(QStringLiteral("Cannot read the public key"));
    return QString::fromLatin1(raw.toBase64());
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PlatformError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

} // namespace

CodeSignature::KeyPair CodeSignature::generateKeyPair()
{
    PKey key(crypto().EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    Bio bio(crypto().BIO_new(crypto().BIO_s_mem()));
    if (!key || !bio ||
        crypto().PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw PlatformError(QStringLiteral("Cannot generate an Ed25519 key"));
    char *data = nullptr;
    // This is the call behind the BIO_get_mem_data macro. It points `data` into the bio's own
    // buffer, so the bytes are copied into the result before the bio is freed.
    const long len = crypto().BIO_ctrl(bio.get(), BIO_CTRL_INFO, 0, &data);
    return KeyPair{QByteArray(data, int(len)), rawPublicKey(key.get())};
}

QString CodeSignature::publicKeyOf(const QByteArray &privateKeyPem)
{
    return rawPublicKey(readPrivateKey(privateKeyPem).get());
}

void CodeSignature::sign(const QString &appPath, const QString &identifier, const QString &team,
                         const QByteArray &privateKeyPem)
{
    // Read first, so that a wrong key fails before the app folder is changed.
    const PKey key = readPrivateKey(privateKeyPem);
    const QString folder = appPath + QLatin1Char('/') + signatureDir();
    // The signature folder must exist before entriesOf() runs: it is an entry itself, and verify()
    // would otherwise report it as not in the manifest.
    if (!QDir().mkpath(folder))
        throw PlatformError(QStringLiteral("Cannot create ") + folder);
    const QByteArray manifest = Manifest{kFormat, identifier, team, entriesOf(appPath)}.toBytes();

    MdCtx ctx(crypto().EVP_MD_CTX_new());
    QByteArray signature(64, '\0');
    size_t len = size_t(signature.size());
    // Ed25519 does its own hashing, so the digest argument is null and the whole manifest goes
    // through in one call. The signature is 64 bytes long.
    if (!ctx || crypto().EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        crypto().EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &len,
                                reinterpret_cast<const unsigned char *>(manifest.constData()),
                                size_t(manifest.size())) != 1)
        throw PlatformError(QStringLiteral("Cannot sign the manifest"));
    signature.truncate(qsizetype(len));
    // The manifest goes first. If the second write fails, a changed manifest stands beside an old
    // signature or none, and verify() refuses the app.
    writeFile(appPath + QLatin1Char('/') + manifestRelPath(), manifest);
    writeFile(appPath + QLatin1Char('/') + signatureRelPath(), signature.toBase64() + '\n');
}

void CodeSignature::verify(const QString &appPath, const QString &identifier, const QString &team,
                           const QString &publicKey)
{
    const PKey key = readPublicKey(publicKey);
    const QByteArray manifestBytes =
        readRegularFile(appPath + QLatin1Char('/') + manifestRelPath(), kMaxManifestBytes);
    // sign() ends the file with a line break, which the strict decoder would refuse, so it is
    // trimmed first.
    const auto signature = QByteArray::fromBase64Encoding(
        readRegularFile(appPath + QLatin1Char('/') + signatureRelPath(), kMaxSignatureBytes).trimmed(),
        QByteArray::AbortOnBase64DecodingErrors);
    if (!signature)
        throw PlatformError(QStringLiteral("The signature is not base64"));

    MdCtx ctx(crypto().EVP_MD_CTX_new());
    // Only 1 means a match; 0 is a mismatch and a negative value an error, so both count as
    // failure.
    if (!ctx || crypto().EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        crypto().EVP_DigestVerify(ctx.get(),
                                  reinterpret_cast<const unsigned char *>(signature.decoded.constData()),
                                  size_t(signature.decoded.size()),
                                  reinterpret_cast<const unsigned char *>(manifestBytes.constData()),
                                  size_t(manifestBytes.size())) != 1)
        throw PlatformError(QStringLiteral("The signature does not match the manifest"));

    Manifest manifest;
    try {
        // The bytes are parsed only after their signature has matched, so nothing in an unsigned
        // manifest is acted on.
        manifest = decodeJson<Manifest>(manifestBytes);
    } catch (const DecodingError &e) {
        throw PlatformError(QStringLiteral("The manifest is not readable: ") + e.description());
    }
    if (manifest.format != kFormat)
        throw PlatformError(QStringLiteral("Unknown manifest format %1").arg(manifest.format));
    if (manifest.identifier != identifier)
        throw PlatformError(QStringLiteral("Signed for another identifier: ") + manifest.identifier);
    if (manifest.team != team)
        throw PlatformError(QStringLiteral("Signed by another team: ") + manifest.team);

    std::sort(manifest.files.begin(), manifest.files.end(),
              [](const Entry &a, const Entry &b) { return a.path < b.path; });
    const QList<Entry> found = entriesOf(appPath);
    // Walks both sorted lists in step, and the first difference names the cause. With a, b, c in
    // the manifest and a, c on disk, index 1 has b before c: b is missing. With a, c in the
    // manifest and a, b, c on disk, b is not in the manifest. When one list ends early, its size
    // test comes first, so the ended list is not read.
    for (qsizetype i = 0; i < std::max(found.size(), manifest.files.size()); ++i) {
        if (i >= found.size() || (i < manifest.files.size() && manifest.files[i].path < found[i].path))
            throw PlatformError(QStringLiteral("Missing: ") + manifest.files[i].path);
        if (i >= manifest.files.size() || found[i].path != manifest.files[i].path)
            throw PlatformError(QStringLiteral("Not in the manifest: ") + found[i].path);
        if (!(found[i] == manifest.files[i]))
            throw PlatformError(QStringLiteral("Changed: ") + found[i].path);
    }
}
