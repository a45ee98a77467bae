#include "WebEngineBridge.h"

#include "PlatformLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QOpenGLContext>

// Qt's own hook for the context every later graphics context shares with; the web engine
// expects it to be set before its library loads.
void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

QString &libraryPathOverride()
{
    static QString path;
    return path;
}

// The web engine draws through a graphics context shared with the windows that show it. It
// is made here, when the first web view is about to open, rather than at every start-up: the
// app's main window never shows one, and windows made from now on share with it.
void prepareSharedGraphics()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(qApp);
    if (!context->create())
        qCWarning(lcPlatform, "Web views: no shared graphics context");
    qt_gl_set_global_share_context(context);
}

const WebEngineBridge *loadBridge()
{
    prepareSharedGraphics();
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
        qCWarning(lcPlatform, "Web views: %s", qPrintable(library.errorString()));
    }
    qCWarning(lcPlatform, "Web views: the web engine library was not found");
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
