// Page " 幻灯片": the slideshow script and its copy button, on the real main window.

#include "support/MainWindowFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The output box: the generated script is read from it, the hand-edit tests type into it, and the
// copy button copies whatever it holds at the moment of the click.
const QString kOutput = u"编辑框_生成flash"_s;

// The script with the initial width, height and number: its first eleven lines...
const QStringList kInitialOpeningLines = {
    u"<script language='javascript'>"_s,
    u"linkarr = new Array();"_s,
    u"picarr = new Array();"_s,
    u"textarr = new Array();"_s,
    u"var swf_width=280;"_s,
    u"var swf_height=192;"_s,
    u"var files = \"\";"_s,
    u"var links = \"\";"_s,
    u"var texts = \"\";"_s,
    u"//这里设置调用标记"_s,
    u"{dede:arclist flag='f' row='5'}"_s,
};

// ...and the rest, which no value changes. The last line but one ends with a space.
const QStringList kClosingLines = {
    u"linkarr[[field:global.autoindex/]] = \"[field:arcurl/]\";"_s,
    u"picarr[[field:global.autoindex/]]  = \"[field:litpic/]\";"_s,
    u"textarr[[field:global.autoindex/]] = \"[field:title function='html2text(@me)'/]\";"_s,
    u"{/dede:arclist}"_s,
    u"for(i=1;i<picarr.length;i++){"_s,
    u"  if(files==\"\") files = picarr[i];"_s,
    u"  else files += \"|\"+picarr[i];"_s,
    u"}"_s,
    u"for(i=1;i<linkarr.length;i++){"_s,
    u"  if(links==\"\") links = linkarr[i];"_s,
    u"  else links += \"|\"+linkarr[i];"_s,
    u"}"_s,
    u"for(i=1;i<textarr.length;i++){"_s,
    u"  if(texts==\"\") texts = textarr[i];"_s,
    u"  else texts += \"|\"+textarr[i];"_s,
    u"}"_s,
    u"document.write('<object classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\" codebase=\"http://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=6,0,0,0\" width=\"'+ swf_width +'\" height=\"'+ swf_height +'\">');"_s,
    u"document.write('<param name=\"movie\" value=\"{dede:global.$cfg_templeturl/}/images/bcastr3.swf\"><param name=\"quality\" value=\"high\">');"_s,
    u"document.write('<param name=\"menu\" value=\"false\"><param name=wmode value=\"opaque\">');"_s,
    u"document.write('<param name=\"FlashVars\" value=\"bcastr_file='+files+'&bcastr_link='+links+'&bcastr_title='+texts+'\">');"_s,
    u"document.write('<embed src=\"{dede:global.cfg_templeturl/}/images/bcastr3.swf\" wmode=\"opaque\" FlashVars=\"bcastr_file='+files+'&bcastr_link='+links+'&bcastr_title='+texts+'& menu=\"false\" quality=\"high\" width=\"'+ swf_width +'\" height=\"'+ swf_height +'\" type=\"application/x-shockwave-flash\" pluginspage=\"http://www.macromedia.com/go/getflashplayer\" />'); document.write('</object>'); "_s,
    u"</script>"_s,
};

// The initial script measured with GbkSize, the same measure the tests apply to the output box, to
// the box after a hand edit is overwritten, and to the clipboard, so all three must agree on this
// one figure.
const qsizetype kInitialScriptBytes = 1732;

// Splits on CR LF only, so a lone LF stays inside its line. The generated script ends with
// "</script>" and no line end, so the split gives exactly the 11 opening and 22 closing lines,
// with no empty last element.
QStringList Lines(const QString &text)
{
    return text.split(u"\r\n"_s);
}

} // namespace

// Each test builds its own MainWindowFixture, so no window state carries from one test to the
// next. The clipboard is not reset between tests, which is why the empty-box test sets it first.
class TestSlideshowBuilder : public QObject {
    Q_OBJECT

private slots:
    // The hidden holder boxes keep fixed pieces of the script; their sizes and line counts are
    // checked here without pressing any button.
    void holdersKeepTheirPiecesHidden()
    {
        MainWindowFixture f;
        QCOMPARE(GbkSize(f.content(u"编辑框_flash宽"_s)), qsizetype(117));
        // This text fits between the width value and the height value of the script: "var
        // swf_width=280" + this + "192;" gives the two assignment lines of kInitialOpeningLines.
        QCOMPARE(f.content(u"编辑框_flash高"_s), u";\r\nvar swf_height="_s);
        QCOMPARE(GbkSize(f.content(u"编辑框_flash高"_s)), qsizetype(18));
        QCOMPARE(GbkSize(f.content(u"编辑框_flash属性前"_s)), qsizetype(88));
        // The piece stops right after "{dede:arclist ", so the flag and row attributes are what
        // follows it in the script.
        QVERIFY(f.content(u"编辑框_flash属性前"_s).endsWith(u"{dede:arclist "_s));
        QCOMPARE(Lines(f.content(u"编辑框_flash结束"_s)).size(), 23);
        // The single-line holder yields its line breaks as well.
        QVERIFY(f.widget<QLineEdit>(u"编辑框_flash属性前"));
        // Six lines from a QLineEdit shows that content() returns the holder's text with its CR LF
        // kept.
        QCOMPARE(Lines(f.content(u"编辑框_flash属性前"_s)).size(), 6);
        for (const QString &holder : {u"编辑框_flash宽"_s, u"编辑框_flash高"_s, u"编辑框_flash属性前"_s, u"编辑框_flash结束"_s})
            QVERIFY2(f.widget(holder)->isHidden(), qPrintable(holder));
        // The output box's vertical scroll bar stays on even while the box is empty.
        QCOMPARE(f.widget<QPlainTextEdit>(kOutput)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void initialValuesGiveTheWholeScript()
    {
        MainWindowFixture f;
        f.click(u"按钮_flash");

        const QString script = f.content(kOutput);
        // The opening and closing parts are compared on their own first, so a failure points at
        // the part that differs; the joined comparison that follows also checks the separators.
        QCOMPARE(Lines(script).mid(0, 11), kInitialOpeningLines);
        QCOMPARE(Lines(script).mid(11), kClosingLines);
        QCOMPARE(script, (kInitialOpeningLines + kClosingLines).join(u"\r\n"_s));
        QCOMPARE(GbkSize(script), kInitialScriptBytes);
        // Checks the space kept at the end of the last line but one and that no CR LF follows
        // "</script>".
        QVERIFY(script.endsWith(u"'); \r\n</script>"_s));
        // Generating the script shows no message box.
        QVERIFY(f.messages.messages.isEmpty());
    }

    // Each value is spliced as typed; only its own line changes.
    void valuesAreSplicedAsTyped_data()
    {
        // line is an index into the 33 lines of kInitialOpeningLines + kClosingLines: 4 is the
        // width line, 5 the height line and 10 the arclist line, counting from 0.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");

        QTest::newRow("ten pictures") << u"编辑框_flash数目"_s << u"10"_s << 10 << u"{dede:arclist flag='f' row='10'}"_s;
        // A null value yields row='' rather than the initial 5, so an empty box is not replaced by
        // a default.
        QTest::newRow("no number") << u"编辑框_flash数目"_s << QString() << 10 << u"{dede:arclist flag='f' row=''}"_s;
        // The spaces around the value stay in the script, so values are not trimmed.
        QTest::newRow("width with spaces") << u"编辑框_宽"_s << u" 300 "_s << 4 << u"var swf_width= 300 ;"_s;
        QTest::newRow("no width") << u"编辑框_宽"_s << QString() << 4 << u"var swf_width=;"_s;
        // A value that is not a number is written into the script as typed.
        QTest::newRow("height not a number") << u"编辑框_高"_s << u"abc"_s << 5 << u"var swf_height=abc;"_s;
    }

    void valuesAreSplicedAsTyped()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(int, line);
        QFETCH(QString, expected);

        MainWindowFixture f;
        // The value is typed before the click, because the script is built from the boxes at the
        // moment the button is pressed.
        f.type(box, value);
        f.click(u"按钮_flash");

        QStringList expectedLines = kInitialOpeningLines + kClosingLines;
        // Only the line for this row's box differs from the initial script; every other line must
        // stay as it was.
        expectedLines[line] = expected;
        QCOMPARE(Lines(f.content(kOutput)), expectedLines);
        QVERIFY(f.content(kOutput).endsWith(u"</script>"_s));
    }

    // Pressing the button again replaces the whole output, hand edit included, so the size is back
    // to kInitialScriptBytes.
    void handEditsAreDiscarded()
    {
        MainWindowFixture f;
        f.click(u"按钮_flash");
        f.type(kOutput, u"edited by hand"_s);
        f.click(u"按钮_flash");
        QCOMPARE(GbkSize(f.content(kOutput)), kInitialScriptBytes);
    }

    void copyPutsTheScriptOnTheClipboard()
    {
        MainWindowFixture f;
        f.click(u"按钮_flash");
        f.click(u"按钮3");

        QCOMPARE(ClipboardText(), f.content(kOutput));
        QCOMPARE(GbkSize(ClipboardText()), kInitialScriptBytes);
        // 33 lines joined with CR LF give 32 separators.
        QCOMPARE(ClipboardText().count(u"\r\n"_s), 32);
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.messages.messages[0].text, u"复制成功！"_s);
        QCOMPARE(f.messages.messages[0].icon, MessageIcon::Information);
        // The message box gets a null title, not an empty one.
        QVERIFY(f.messages.messages[0].title.isNull());
    }

    void copyOfAnEmptyBoxEmptiesTheClipboard()
    {
        MainWindowFixture f;
        // A leftover value shows that copying an empty box sets the clipboard to empty instead of
        // leaving it unchanged.
        SetClipboardText(u"left over"_s);
        f.click(u"按钮3");

        QCOMPARE(ClipboardText(), QString());
        QCOMPARE(f.messages.messages.size(), 1);
        // An empty copy still shows the same success message.
        QCOMPARE(f.messages.messages[0].text, u"复制成功！"_s);
        QCOMPARE(f.messages.messages[0].icon, MessageIcon::Information);
        QVERIFY(f.messages.messages[0].title.isNull());
    }

    void copyAfterAnEditCopiesTheEditedText()
    {
        MainWindowFixture f;
        f.click(u"按钮_flash");
        f.type(kOutput, u"edited by hand"_s);
        f.click(u"按钮3");
        // The copy button takes the box's current text, not the last script generated.
        QCOMPARE(ClipboardText(), u"edited by hand"_s);
    }
};

QTEST_MAIN(TestSlideshowBuilder)
#include "tst_slideshowbuilder.moc"
