// What DedeCMS would make of each output, in the window's status bar after every generate and
// every pick, on the real widgets.
#include "app/Findings.h"
#include "app/FormWidgets.h"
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
        f.type(u"arclistKeywordEdit", u"its"_s); // the box's own message gone, the output's finding shows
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

    // A value that would cut its builder's tag is said in the status line as it is typed, with the
    // box's caption, before any finding of the output and until the value is gone.
    void aValueThatCutsTheTagIsSaidWithTheBoxsCaption_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("generate");
        QTest::addColumn<QString>("shown");
        const QString quote = u"会截断标签：DedeCMS 在这个引号处结束值，其后的文字成了多余的属性"_s;
        const QString brace = u"会截断标签：DedeCMS 在这里结束标签头，其后的文字成了标签的内容"_s;
        QTest::newRow("quote in the keyword") << u"arclistKeywordEdit"_s << u"it's"_s << u"generateArclistButton"_s
                                              << u"错误：「关键词」里的 ' "_s + quote;
        QTest::newRow("brace in the channel count") << u"channelCountEdit"_s << u"5}"_s << u"generateChannelButton"_s
                                                    << u"错误：「栏目数」里的 } "_s + brace;
        QTest::newRow("brace before a quote") << u"listPageSizeEdit"_s << u"a}b'"_s << u"generateListButton"_s
                                              << u"错误：「分页大小」里的 } "_s + brace;
        QTest::newRow("quote in a field name") << u"fieldName2Edit"_s << u"o'k"_s << u"generateAddfieldsButton"_s
                                               << u"错误：「字段名2」里的 ' "_s + quote;
        QTest::newRow("double quote in the current column's style")
            << u"channelCurrentStyleEdit"_s << u"<a class=\"x\">~typename~</a>"_s << u"generateChannelButton"_s
            << u"错误：「当前栏目样式」里的 \" "_s + quote;
        QTest::newRow("quote in the slideshow count") << u"slideshowCountEdit"_s << u"5'"_s
                                                      << u"generateFlashButton"_s << u"错误：「数目」里的 ' "_s + quote;
    }

    void aValueThatCutsTheTagIsSaidWithTheBoxsCaption()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, generate);
        QFETCH(QString, shown);
        MainWindowFixture f;
        f.window().resize(2000, f.window().height()); // the whole message fits
        QLabel *line = findingsLine(f);
        f.type(box, value);
        QCOMPARE(line->text(), shown);
        QCOMPARE(line->toolTip(), shown);
        f.click(generate);
        QCOMPARE(line->text(), shown);
        f.type(box, u"5"_s);
        QVERIFY2(!line->text().startsWith(u"错误："), qPrintable(line->text()));
        QCOMPARE(line->palette().color(QPalette::WindowText), f.window().statusBar()->palette().color(QPalette::WindowText));
    }

    // The current column's style is written in double quotes: its single quotes cut nothing.
    void singleQuotesInTheCurrentStyleAreNoProblem()
    {
        MainWindowFixture f;
        QLabel *line = findingsLine(f);
        f.type(u"channelCurrentStyleEdit", u"<li class='thisclass'><a href='~typelink~'>~typename~</a></li>"_s);
        f.click(u"generateChannelButton");
        QVERIFY2(!line->text().startsWith(u"错误："), qPrintable(line->text()));
    }

    // The message's red reads on the status bar, light theme or dark, and follows a change of theme.
    void theMessageIsRedAndReadable_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(240, 240, 240) << QColor(Qt::black);
        QTest::newRow("dark") << QColor(40, 40, 40) << QColor(Qt::white);
    }

    void theMessageIsRedAndReadable()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        MainWindowFixture f;
        f.type(u"arclistKeywordEdit", u"it's"_s);
        QPalette theme = f.window().palette();
        theme.setColor(QPalette::Window, background);
        theme.setColor(QPalette::WindowText, text);
        f.window().setPalette(theme);
        QLabel *line = findingsLine(f);
        const QColor shown = line->palette().color(QPalette::WindowText);
        QCOMPARE(line->palette().color(QPalette::Window), background);
        QVERIFY2(ContrastRatio(shown, background) >= 4.5, qPrintable(shown.name()));
        QVERIFY2(shown.red() > 2 * std::max(shown.green(), shown.blue()), qPrintable(shown.name()));
    }

    // A finding that quotes a long value: the line ends in "…" within the status bar, and the
    // window and its pages keep their sizes (their layout is not redone, so no box is drawn again
    // for it).
    void aLongMessageNeverWidensTheWindow()
    {
        MainWindowFixture f;
        const QSize before = f.window().size();
        const QSize page = f.window().centralWidget()->size();
        f.type(u"arclistColumnsEdit", u"5 "_s + QString(3000, u'新'));
        f.click(u"generateArclistButton");
        QLabel *line = findingsLine(f);
        QVERIFY2(line->text().startsWith(u"错误 第1行"), qPrintable(line->text()));
        QVERIFY2(line->text().endsWith(u'…'), qPrintable(line->text()));
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width());
        QCOMPARE(f.window().size(), before);
        QCOMPARE(f.window().centralWidget()->size(), page);
        QVERIFY(line->toolTip().size() < 2000);
    }

    // The line keeps one height whatever it says, and takes a new one with a new font: a line
    // measured for the old font would clip the larger text.
    void theLineFollowsTheFont()
    {
        MainWindowFixture f;
        QLabel *line = findingsLine(f);
        const int empty = line->sizeHint().height();
        f.type(u"arclistColumnsEdit", u"5 x"_s);
        f.click(u"generateArclistButton");
        QVERIFY(!line->text().isEmpty());
        QCOMPARE(line->sizeHint().height(), empty);
        QFont larger = line->font();
        larger.setPointSizeF(larger.pointSizeF() * 2);
        line->setFont(larger);
        QVERIFY2(line->sizeHint().height() >= QFontMetrics(larger).height(),
                 qPrintable(u"%1 < %2"_s.arg(line->sizeHint().height()).arg(QFontMetrics(larger).height())));
    }

    void afterEveryGenerateAndPick_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown"); // the start of the line; empty for a clean text
        QTest::newRow("arclist as the form opens") << u"generateArclistButton"_s << QString();
        QTest::newRow("channel") << u"generateChannelButton"_s << QString();
        QTest::newRow("header tag pick") << u"siteNamePick"_s << QString();
        // Its row beside pagesize is only a note, and notes are not shown on the line.
        QTest::newRow("list block") << u"generateListButton"_s << QString();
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
