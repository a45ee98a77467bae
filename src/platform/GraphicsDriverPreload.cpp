#include "GraphicsDriverPreload.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QImageReader>
#include <QOpenGLContext>
#include <QQuickWindow>

void GraphicsDriverPreload::start()
{
    if (m_thread.joinable())
        return;
    // On X11 only: that is where making a context off the main thread before any window
    // has been tried; elsewhere the driver loads with the first window as usual.
    if (QGuiApplication::platformName() != u"xcb")
        return;
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return;
    // Loading a library and starting a thread both wait while another thread loads a library,
    // and the driver takes long. So what the interface would otherwise do first during that
    // time happens here: the image format plugins load (the first image loads them), and the
    // accessibility bridge starts its bus connection thread (the first control asks whether
    // accessibility is active).
    QImageReader::supportedImageFormats();
    QAccessible::isActive();
    m_thread = std::thread([] {
        // Making a context loads the driver; the context itself is not needed.
        QOpenGLContext context;
        context.create();
    });
}

void GraphicsDriverPreload::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
