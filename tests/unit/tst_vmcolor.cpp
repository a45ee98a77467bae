#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QtTest>
#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

namespace {

// Contrast a text or icon needs against what lies behind it.
constexpr double kNormalText = 4.5;

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` drawn over the opaque `under`.
QColor over(const QColor &top, const QColor &under)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + under.redF() * (1 - a),
                            top.greenF() * a + under.greenF() * (1 - a),
                            top.blueF() * a + under.blueF() * (1 - a));
}

} // namespace

// The colour pairs the views draw text and symbols in, read from the design tokens themselves.
class TestVmColor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void textReadsOnItsBackground_data();
    void textReadsOnItsBackground();
    void categoryColoursReadOnTheBackground_data();
    void categoryColoursReadOnTheBackground();
    void inkReadsOnAnyFill_data();
    void inkReadsOnAnyFill();

private:
    QColor token(const QString &name) const { return m_tokens->property(qPrintable(name)).value<QColor>(); }

    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_holder;
    QObject *m_tokens = nullptr;
};

void TestVmColor::initTestCase()
{
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&m_engine);
    component.setData("import QtQml\nimport Velmora\nQtObject { property QtObject tokens: VmColor }", QUrl());
    m_holder.reset(component.create());
    QVERIFY2(m_holder, qPrintable(component.errorString()));
    m_tokens = m_holder->property("tokens").value<QObject *>();
    QVERIFY(m_tokens);
    QCOMPARE(token(QStringLiteral("background")), QColor::fromRgbF(0.067f, 0.067f, 0.067f));
}

void TestVmColor::textReadsOnItsBackground_data()
{
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("under"); // what a translucent background lies on

    const QString window = QStringLiteral("background");
    const auto add = [](const QString &fg, const QString &bg, const QString &under = {}) {
        const QString name = fg + " on " + bg + (under.isEmpty() ? QString() : " over " + under);
        QTest::newRow(qPrintable(name)) << fg << bg << under;
    };
    // Text of every weight on the window, panels and cards, and the sidebar.
    for (const char *fg : {"textPrimary", "textSecondary", "textTertiary", "accent", "danger"})
        for (const char *bg : {"background", "surface", "sidebarBackground"})
            add(fg, bg);
    // Chips, count badges, the selected sidebar row, highlighted menu items and menu-bar titles.
    for (const char *fg : {"textPrimary", "textSecondary", "accent"})
        for (const char *bg : {"border", "hoverHighlight"})
            add(fg, bg);
    // Accent fills: the rank badge, selected chips, the default button, the site's reply badge.
    add(window, "accent");
    add("accent", "accentChipFill", "surface");
    // The mirrored replies' badges and their pending line.
    for (const char *bg : {"youtubeBadgeFill", "facebookBadgeFill"})
        for (const char *under : {"background", "surface"})
            add("textPrimary", bg, under);
    add("systemOrange", window);
    // The sign-in buttons.
    add("textPrimary", "googleFill");
    add("textPrimary", "facebookFill");
    // The honorary cast's symbols on their tint.
    add("honoraryCast", "honoraryCastBackground", window);
}

void TestVmColor::textReadsOnItsBackground()
{
    QFETCH(QString, foreground);
    QFETCH(QString, background);
    QFETCH(QString, under);
    // A fill the views fade by a fixed opacity is checked as they draw it.
    static const QMap<QString, std::pair<QString, double>> faded{
        {QStringLiteral("accentChipFill"), {QStringLiteral("accent"), 0.15}},
        {QStringLiteral("youtubeBadgeFill"), {QStringLiteral("systemRed"), 0.7}},
        {QStringLiteral("facebookBadgeFill"), {QStringLiteral("systemBlue"), 0.7}},
    };
    QColor back;
    if (faded.contains(background)) {
        back = token(faded[background].first);
        back.setAlphaF(float(faded[background].second));
    } else {
        back = token(background);
    }
    QVERIFY2(back.isValid(), qPrintable(background));
    if (back.alphaF() < 1)
        back = over(back, token(under));
    const QColor fore = token(foreground);
    QVERIFY2(fore.isValid() && fore.alphaF() == 1, qPrintable(foreground));
    const double ratio = contrast(fore, back);
    QVERIFY2(ratio >= kNormalText, qPrintable(QStringLiteral("%1:1").arg(ratio, 0, 'f', 2)));
}

void TestVmColor::categoryColoursReadOnTheBackground_data()
{
    QTest::addColumn<QString>("key");
    for (const char *key : {"general", "episodes", "hot_take", "new_music", "gear_talk", "concert_report",
                            "question", "updates", "unknown"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

// Forum categories colour their labels, and the background colours text on their chips.
void TestVmColor::categoryColoursReadOnTheBackground()
{
    QFETCH(QString, key);
    QVariant colour;
    QVERIFY(QMetaObject::invokeMethod(m_tokens, "categoryColor", Q_RETURN_ARG(QVariant, colour),
                                      Q_ARG(QVariant, key)));
    const double ratio = contrast(colour.value<QColor>(), token(QStringLiteral("background")));
    QVERIFY2(ratio >= kNormalText, qPrintable(QStringLiteral("%1:1").arg(ratio, 0, 'f', 2)));
}

void TestVmColor::inkReadsOnAnyFill_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("black") << QColor(Qt::black);
    QTest::newRow("gold") << QColor(0xF5A623);
    QTest::newRow("crimson") << QColor(0xD0021B);
    QTest::newRow("pure blue") << QColor(0x0000FF);
    QTest::newRow("mid grey") << QColor(0x777777);
    // Where white and black read about equally well, at 4.6:1.
    QTest::newRow("grey at the turn") << QColor(0x767676);
    QTest::newRow("border") << QColor::fromRgbF(0.18f, 0.18f, 0.18f);
}

// A member's badge is filled with a colour the site chooses; its letter still reads.
void TestVmColor::inkReadsOnAnyFill()
{
    QFETCH(QColor, fill);
    QVariant ink;
    QVERIFY(QMetaObject::invokeMethod(m_tokens, "inkOn", Q_RETURN_ARG(QVariant, ink), Q_ARG(QVariant, fill)));
    const double ratio = contrast(ink.value<QColor>(), fill);
    QVERIFY2(ratio >= kNormalText, qPrintable(QStringLiteral("%1:1").arg(ratio, 0, 'f', 2)));
}

QTEST_MAIN(TestVmColor)
#include "tst_vmcolor.moc"
