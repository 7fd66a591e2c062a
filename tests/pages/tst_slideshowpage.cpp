// Page " 幻灯片" on the real widgets: the three boxes reach the slideshow script, the script is
// written into slideshowOutput, and its copy button works. The composer's own table and the
// script's figures are in tests/core.
#include "core/SlideshowComposer.h"
#include "support/MainWindowFixture.h"

#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Object name of the script box, which every test here reads with f.content and types into to
// stand for a hand edit.
const QString kOutput = u"slideshowOutput"_s;
// GBK byte size of the script made from the three boxes' initial values. A regenerated or copied
// script that measures 1731 again is the unchanged initial script.
const qsizetype kInitialScriptBytes = 1731;

// Splits on CRLF only, so an index such as 4 or 10 names a script line only while the script
// breaks its lines with CRLF. A bare LF would leave two lines joined into one element.
QStringList Lines(const QString &text)
{
    return text.split(u"\r\n"_s);
}

// Checks the one message a successful copy shows: the success text, an information icon and a null
// title. A title that is only empty would fail. The size check also rules out a second message.
void CompareCopyMessage(const MainWindowFixture::Recorder &recorder)
{
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages[0].text, u"复制成功！"_s);
    QCOMPARE(recorder.messages[0].icon, MessageIcon::Information);
    QVERIFY(recorder.messages[0].title.isNull());
}

} // namespace

class SlideshowPageTest : public QObject {
    Q_OBJECT

private slots:
    void outputBoxScrolls()
    {
        MainWindowFixture f;
        // The box shows its vertical scroll bar even when empty, and nothing is written into it
        // before a generate click.
        QCOMPARE(f.widget<QPlainTextEdit>(kOutput)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(f.content(kOutput), QString());
    }

    void initialValuesGiveTheWholeScript()
    {
        MainWindowFixture f;
        f.click(u"generateFlashButton");
        const QString script = f.content(kOutput);
        QCOMPARE(script, ComposeSlideshow(SlideshowRequest()));
        QCOMPARE(GbkSize(script), kInitialScriptBytes);
        QCOMPARE(Lines(script)[4], u"var swf_width=280;"_s);
        QCOMPARE(Lines(script)[5], u"var swf_height=192;"_s);
        QCOMPARE(Lines(script)[10], u"{dede:arclist flag='f' row='5'}"_s);
        // Generating from the initial values asks for no message.
        QVERIFY(f.messages.messages.isEmpty());
    }

    // Every box away from its initial value: each value arrives as typed on its own line.
    void everyInputReachesTheScript_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("pictureCount");
        QTest::addColumn<QString>("widthLine");
        QTest::addColumn<QString>("heightLine");
        QTest::addColumn<QString>("countLine");
        // Plain numbers land unchanged, each on its own line.
        QTest::newRow("numbers") << u"300"_s << u"200"_s << u"10"_s << u"var swf_width=300;"_s
                                 << u"var swf_height=200;"_s << u"{dede:arclist flag='f' row='10'}"_s;
        // Nothing is trimmed or validated. " 300 " keeps both spaces in "swf_width= 300 ;", "abc"
        // passes as the height, and a null count leaves row=''.
        QTest::newRow("as typed") << u" 300 "_s << u"abc"_s << QString() << u"var swf_width= 300 ;"_s
                                  << u"var swf_height=abc;"_s << u"{dede:arclist flag='f' row=''}"_s;
    }

    void everyInputReachesTheScript()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, pictureCount);
        QFETCH(QString, widthLine);
        QFETCH(QString, heightLine);
        QFETCH(QString, countLine);

        MainWindowFixture f;
        f.type(u"slideshowWidthEdit", width);
        f.type(u"slideshowHeightEdit", height);
        f.type(u"slideshowCountEdit", pictureCount);
        f.click(u"generateFlashButton");

        const QString script = f.content(kOutput);
        // The request is filled straight from the typed strings, so the page passes box text on
        // without converting it to numbers.
        QCOMPARE(script, ComposeSlideshow({.width = width, .height = height, .pictureCount = pictureCount}));
        QCOMPARE(Lines(script)[4], widthLine);
        QCOMPARE(Lines(script)[5], heightLine);
        QCOMPARE(Lines(script)[10], countLine);
        // Even non-numeric or empty input asks for no message.
        QVERIFY(f.messages.messages.isEmpty());
    }

    // The column box limits the HTML5 slideshow's loop; the Flash script takes no column.
    void columnReachesTheHtml5LoopOnly()
    {
        MainWindowFixture f;
        f.type(u"slideshowColumnIdEdit", u"3"_s);
        f.click(u"generateHtml5Button");
        // Uses contains rather than a fixed line index because only this one line of the HTML5
        // script is checked. The typeid='3' attribute carries the column box's value.
        QVERIFY(Lines(f.content(kOutput)).contains(u"{dede:arclist flag='f' row='5' typeid='3'}"_s));
        f.click(u"generateFlashButton");
        // With 3 still in the column box, the Flash script equals the default composition, so the
        // column value does not reach it.
        QCOMPARE(f.content(kOutput), ComposeSlideshow(SlideshowRequest()));
    }

    void handEditsAreDiscarded()
    {
        MainWindowFixture f;
        f.click(u"generateFlashButton");
        f.type(kOutput, u"edited by hand"_s);
        f.click(u"generateFlashButton");
        // Regenerating rewrites the whole box. Getting 1731 bytes back shows the hand text was
        // replaced, not kept or appended.
        QCOMPARE(GbkSize(f.content(kOutput)), kInitialScriptBytes);
    }

    void copyPutsTheScriptOnTheClipboard()
    {
        MainWindowFixture f;
        f.click(u"generateFlashButton");
        QString clipboardWhileShown;
        // The hook runs while the success message is shown and records the clipboard at that
        // moment. The check below then shows the text is already on the clipboard when the message
        // appears.
        f.messages.onMessage = [&](const Message &) { clipboardWhileShown = ClipboardText(); };
        f.click(u"copySlideshowButton");

        QCOMPARE(ClipboardText(), f.content(kOutput));
        QCOMPARE(clipboardWhileShown, f.content(kOutput));
        QCOMPARE(GbkSize(ClipboardText()), kInitialScriptBytes);
        // 32 CRLF pairs, so the copied script keeps every CRLF break of its 33 lines.
        QCOMPARE(ClipboardText().count(u"\r\n"_s), 32);
        CompareCopyMessage(f.messages);
    }

    // An empty box copies nothing and reports no success.
    void copyOfAnEmptyBoxCopiesNothing()
    {
        MainWindowFixture f;
        SetClipboardText(u"left over"_s);
        // The clipboard is set to a known text first, so finding it unchanged afterwards shows
        // that no copy took place.
        f.click(u"copySlideshowButton");

        QCOMPARE(ClipboardText(), u"left over"_s);
        QVERIFY(f.messages.messages.isEmpty());
    }

    void copyAfterAnEditCopiesTheEditedText()
    {
        MainWindowFixture f;
        f.click(u"generateFlashButton");
        f.type(kOutput, u"edited by hand"_s);
        // A copy takes the box's current text, not the last script generated.
        f.click(u"copySlideshowButton");
        QCOMPARE(ClipboardText(), u"edited by hand"_s);
    }
};

QTEST_MAIN(SlideshowPageTest)
#include "tst_slideshowpage.moc"
