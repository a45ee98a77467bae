/*
 * Each test builds a MarkupTextView from a string, without showing a window, and inspects the
 * resulting item tree: the number of text items, their fonts and the plain text they hold. Every
 * test goes through load(), which needs the engine that init() creates. The views are locals of
 * the tests, so they are destroyed before the next init() replaces that engine.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextDocument>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

class TestMarkupTextView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void noBlocksDrawNothing();
    void headingsTakeTheirFonts();
    void memberMarkupIsShownAsText();
    void placeholdersNeverShow();

private:
    // The caller owns the item; null means creation failed or the root was not a QQuickItem.
    std::unique_ptr<QQuickItem> load(const QString &text);
    QList<QQuickItem *> textEdits(QQuickItem *root) const;

    std::unique_ptr<QQmlEngine> m_engine;
};

void TestMarkupTextView::init()
{
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

std::unique_ptr<QQuickItem> TestMarkupTextView::load(const QString &text)
{
    QQmlComponent component(m_engine.get());
    component.setData("import QtQuick\nimport Velmora\nMarkupTextView { width: 400 }", QUrl());
    std::unique_ptr<QQuickItem> view(
        qobject_cast<QQuickItem *>(component.createWithInitialProperties({{QStringLiteral("text"), text}})));
    if (!view)
        qWarning() << component.errorString();
    return view;
}

// Walks depth first, adding a parent before its descendants, so the result follows childItems()
// order and tests can index it by block. The class is matched by name, which also accepts types
// derived from it.
QList<QQuickItem *> TestMarkupTextView::textEdits(QQuickItem *root) const
{
    QList<QQuickItem *> out;
    for (QQuickItem *item : root->childItems()) {
        if (item->inherits("QQuickTextEdit"))
            out.append(item);
        out.append(textEdits(item));
    }
    return out;
}

void TestMarkupTextView::noBlocksDrawNothing()
{
    // Blank lines and a lone pipe must yield no block at all, not an empty paragraph or table.
    const auto view = load(QStringLiteral("  \n\n| \n"));
    QVERIFY(view);
    QCOMPARE(view->implicitHeight(), 0);
    QVERIFY(textEdits(view.get()).isEmpty());
}

void TestMarkupTextView::headingsTakeTheirFonts()
{
    const auto view = load(QStringLiteral("### Three\n#### Four"));
    QVERIFY(view);
    const auto edits = textEdits(view.get());
    // QCOMPARE returns from the test on a mismatch, so the indexing below cannot run past the
    // list.
    QCOMPARE(edits.size(), 2);
    const QFont three = edits[0]->property("font").value<QFont>();
    const QFont four = edits[1]->property("font").value<QFont>();
    QCOMPARE(three.pixelSize(), 16);
    QCOMPARE(three.weight(), QFont::DemiBold);
    QCOMPARE(four.pixelSize(), 14);
    QCOMPARE(four.weight(), QFont::Medium);
}

void TestMarkupTextView::memberMarkupIsShownAsText()
{
    const auto view =
        load(QStringLiteral("<img src=\"x.png\"> <a href=\"javascript:alert(1)\">go</a> **bold**"));
    QVERIFY(view);
    const auto edits = textEdits(view.get());
    QCOMPARE(edits.size(), 1);
    QTextDocument *doc = edits[0]->property("textDocument").value<QQuickTextDocument *>()->textDocument();
    QCOMPARE(doc->toPlainText(),
             QStringLiteral("<img src=\"x.png\"> <a href=\"javascript:alert(1)\">go</a> bold"));
    // toHtml() escapes literal angle brackets as &lt;, so a raw tag here would mean the input had
    // become a real image or link.
    QVERIFY(!doc->toHtml().contains(QStringLiteral("<img")));
    QVERIFY(!doc->toHtml().contains(QStringLiteral("<a ")));
}

void TestMarkupTextView::placeholdersNeverShow()
{
    // Single backticks delimit this span, so the inner triple backticks are content and must
    // survive.
    const QString span = QStringLiteral("`a ```b``` c`");
    const QString text = QStringList{span,
                                     QStringLiteral("### ") + span,
                                     QStringLiteral("> ") + span,
                                     QStringLiteral("- ") + span,
                                     QStringLiteral("| ") + span + QStringLiteral(" |"),
                                     QStringLiteral("{red}x ```{/red}``` y")}
                             .join(u'\n') +
                         u'\n' + QChar(0) + QStringLiteral("INLINECODE_0") + QChar(0);
    const auto view = load(text);
    QVERIFY(view);
    QStringList shown;
    QList<QQuickItem *> items{view.get()};
    // Visits plain Text items as well, which textEdits() would skip.
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeFirst();
        items.append(item->childItems());
        if (item->inherits("QQuickTextEdit"))
            shown << item->property("textDocument")
                         .value<QQuickTextDocument *>()
                         ->textDocument()
                         ->toPlainText();
        else if (item->inherits("QQuickText"))
            shown << item->property("text").toString();
    }
    // One match each for the paragraph, heading, quote, list item and table cell.
    QCOMPARE(shown.filter(QStringLiteral("a ```b``` c")).size(), 5);
    QVERIFY(shown.contains(QStringLiteral("{red}x ```{/red}``` y")));
    // Typed text that imitates a placeholder stays visible, with its NULs shown as U+FFFD. That is
    // why the loop below does not reject INLINECODE_.
    QVERIFY(shown.contains(QStringLiteral("\uFFFDINLINECODE_0\uFFFD")));
    for (const QString &s : shown) {
        QVERIFY2(!s.contains(QChar(0)) && !s.contains(QStringLiteral("CODEBLOCK_")), qPrintable(s));
    }
}

QTEST_MAIN(TestMarkupTextView)
#include "tst_markuptextview.moc"
