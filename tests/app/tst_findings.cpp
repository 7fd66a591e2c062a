// What DedeCMS would make of each output, in the window's status bar after every generate and
// every pick, on the real widgets.
#include "app/Findings.h"
#include "core/Html5SlideshowComposer.h"
#include "support/MainWindowFixture.h"

#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QLabel *findingsLine(MainWindowFixture &f)
{
    return f.window().statusBar()->findChild<FindingsLine *>();
}

} // namespace

class FindingsTest : public QObject {
    Q_OBJECT

private slots:
    void aQuoteInTheKeywordIsOneError()
    {
        MainWindowFixture f;
        f.type(u"arclistKeywordEdit", u"it's"_s);
        f.click(u"generateArclistButton");
        const QString output = f.content(u"arclistOutput");
        QVERIFY(output.contains(u"keyword='it's'")); // the check never changes the text
        QLabel *line = findingsLine(f);
        QVERIFY2(line->text().startsWith(u"错误 第1行"), qPrintable(line->text()));
        QVERIFY2(line->text().contains(u"\"it\""), qPrintable(line->text()));
        QVERIFY(!line->text().contains(u"共")); // one error, nothing else
        QVERIFY(line->toolTip().contains(line->text()));
        QVERIFY(f.messages.messages.isEmpty()); // no box

        // A clean text clears the line.
        f.type(u"arclistKeywordEdit", u"新闻"_s);
        f.click(u"generateArclistButton");
        QCOMPARE(line->text(), QString());
    }

    // A finding that quotes a long keyword: the line ends in "…" within the status bar, and the
    // window and its pages keep their sizes (their layout is not redone, so no box is drawn again
    // for it).
    void aLongMessageNeverWidensTheWindow()
    {
        MainWindowFixture f;
        const QSize before = f.window().size();
        const QSize page = f.window().centralWidget()->size();
        f.type(u"arclistKeywordEdit", u"it's"_s + QString(3000, u'新'));
        f.click(u"generateArclistButton");
        QLabel *line = findingsLine(f);
        QVERIFY2(line->text().startsWith(u"错误 第1行"), qPrintable(line->text()));
        QVERIFY2(line->text().endsWith(u'…'), qPrintable(line->text()));
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width());
        QCOMPARE(f.window().size(), before);
        QCOMPARE(f.window().centralWidget()->size(), page);
        QVERIFY(line->toolTip().size() < 2000);
    }

    void afterEveryGenerateAndPick_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown"); // the start of the line; empty for a clean text
        QTest::newRow("arclist as the form opens") << u"generateArclistButton"_s << QString();
        QTest::newRow("channel") << u"generateChannelButton"_s << QString();
        QTest::newRow("header tag pick") << u"siteNamePick"_s << QString();
        QTest::newRow("list block: row is not read") << u"generateListButton"_s << u"警告 第1行第12列"_s;
        QTest::newRow("content pick, summary") << u"descriptionPick"_s << QString();
        QTest::newRow("sql pick, forum attachments") << u"discuzAttachmentsPick"_s << QString();
        QTest::newRow("slideshow, Flash") << u"generateFlashButton"_s << QString();
        QTest::newRow("slideshow, HTML5") << u"generateHtml5Button"_s << QString();
        QTest::newRow("custom fields without channel id") << u"generateAddfieldsButton"_s << u"警告"_s;
    }

    void afterEveryGenerateAndPick()
    {
        QFETCH(QString, control);
        QFETCH(QString, shown);
        MainWindowFixture f;
        findingsLine(f)->setText(u"stale"_s);
        f.click(control);
        const QString text = findingsLine(f)->text();
        if (shown.isEmpty())
            QCOMPARE(text, QString());
        else
            QVERIFY2(text.startsWith(shown), qPrintable(text));
    }

    // The HTML5 button writes into the same box as the Flash button, and the copy button copies
    // either; each click numbers its block anew.
    void html5SlideshowButton()
    {
        MainWindowFixture f;
        f.click(u"generateHtml5Button");
        const QString first = f.content(u"slideshowOutput");
        QVERIFY(first.contains(u"{dede:arclist flag='f' row='5'}"));
        QVERIFY(first.contains(u"width:280px"));
        f.click(u"generateHtml5Button");
        const QString second = f.content(u"slideshowOutput");
        QVERIFY(second != first);
        QCOMPARE(QString(second).remove(QRegularExpression(u"vm280x192n5-\\d+"_s)),
                 QString(first).remove(QRegularExpression(u"vm280x192n5-\\d+"_s)));
        f.click(u"copySlideshowButton");
        QCOMPARE(ClipboardText(), second);
        f.click(u"generateFlashButton");
        QVERIFY(f.content(u"slideshowOutput").startsWith(u"<script language='javascript'>"));
    }
};

QTEST_MAIN(FindingsTest)
#include "tst_findings.moc"
