#include "WebEngineBridge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

namespace {

QString &libraryPathOverride()
{
    static QString path;
    return path;
}

const WebEngineBridge *loadBridge()
{
    QStringList candidates;
    if (!libraryPathOverride().isEmpty())
        candidates << libraryPathOverride();
    const QDir programDir(QCoreApplication::applicationDirPath());
    candidates << programDir.filePath(QStringLiteral("libvelmora-webengine.so"))
               << programDir.filePath(QStringLiteral(VELMORA_PLUGIN_RELDIR "/libvelmora-webengine.so"));
    for (const QString &path : std::as_const(candidates)) {
        if (!QFile::exists(path))
            continue;
        QLibrary library(path);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        using Entry = const WebEngineBridge *(*)();
        if (auto entry = reinterpret_cast<Entry>(library.resolve(VELMORA_WEBENGINE_BRIDGE_SYMBOL)))
            return entry();
        qWarning("Web views: %s", qPrintable(library.errorString()));
    }
    qWarning("Web views: the web engine library was not found");
    return nullptr;
}

} // namespace

const WebEngineBridge *WebEngineBridge::load()
{
    static const WebEngineBridge *const bridge = loadBridge();
    return bridge;
}

void WebEngineBridge::setLibraryPath(const QString &path)
{
    libraryPathOverride() = path;
}
