#pragma once

#include "AppSettings.h"
#include "Clock.h"
#include "FakeDocumentDatabase.h"
#include "FakeSite.h"
#include "ScriptedHostedAuth.h"
#include "VelmoraApp.h"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <memory>

class QQuickItem;
class QQuickWindow;

// The real main window, built as main() builds it, on the sample site with a scripted session
// store and a manual clock. The test sets XDG_CONFIG_HOME first.
struct MainWindowFixture
{
    QTemporaryDir dir;
    FakeSite site;
    ManualClock clock;
    ScriptedHostedAuth auth;
    FakeDocumentDatabase documents;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<VelmoraApp> app;
    QQmlEngine engine;
    std::unique_ptr<QObject> root;

    // `sampleDir`: the sample site's data folder, the app's own unless another is given.
    explicit MainWindowFixture(const QString &sampleDir = QStringLiteral(VELMORA_SAMPLE_DIR));
    ~MainWindowFixture();

    // Builds the window and shows it, active, at its default size; false (with the QML errors
    // printed) when it cannot be made.
    [[nodiscard]] bool open();
    QQuickWindow *window() const;
    // Waits for the window to draw a frame, which lays out what was just shown or moved, however
    // long a busy machine takes; false when none comes.
    [[nodiscard]] bool frame();
    // Whether all the window asked for has come: no request of the app's still unanswered, no
    // picture still loading.
    bool loaded() const;
    // The first visible item of that name in the window, its popups included.
    QQuickItem *find(const QString &objectName) const;
};
