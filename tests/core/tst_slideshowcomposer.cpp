// The slideshow script from the composer: the catalogue pieces it is made of, the whole script of
// the initial values, and each value spliced in as typed.
#include "core/SlideshowComposer.h"
#include "core/SnippetCatalogue.h"
#include "support/GbkSize.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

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
    u"document.write('<param name=\"movie\" value=\"{dede:global.cfg_templeturl/}/images/bcastr3.swf\"><param name=\"quality\" value=\"high\">');"_s,
    u"document.write('<param name=\"menu\" value=\"false\"><param name=wmode value=\"opaque\">');"_s,
    u"document.write('<param name=\"FlashVars\" value=\"bcastr_file='+files+'&bcastr_link='+links+'&bcastr_title='+texts+'\">');"_s,
    u"document.write('<embed src=\"{dede:global.cfg_templeturl/}/images/bcastr3.swf\" wmode=\"opaque\" FlashVars=\"bcastr_file='+files+'&bcastr_link='+links+'&bcastr_title='+texts+'\" menu=\"false\" quality=\"high\" width=\"'+ swf_width +'\" height=\"'+ swf_height +'\" type=\"application/x-shockwave-flash\" pluginspage=\"http://www.macromedia.com/go/getflashplayer\" />'); document.write('</object>'); "_s,
    u"</script>"_s,
};

const qsizetype kInitialScriptBytes = 1731;

QStringList Lines(const QString &text)
{
    return text.split(u"\r\n"_s);
}

QString Piece(QStringView id)
{
    return SnippetCatalogue::instance().text(id);
}

} // namespace

class SlideshowComposerTest : public QObject {
    Q_OBJECT

private slots:
    // The four catalogue pieces between which the values go.
    void pieces()
    {
        QCOMPARE(GbkSize(Piece(u"slideshow/width-lead")), qsizetype(117));
        QCOMPARE(Piece(u"slideshow/height-lead"), u";\r\nvar swf_height="_s);
        QCOMPARE(GbkSize(Piece(u"slideshow/height-lead")), qsizetype(18));
        QCOMPARE(GbkSize(Piece(u"slideshow/attributes-lead")), qsizetype(88));
        QVERIFY(Piece(u"slideshow/attributes-lead").endsWith(u"{dede:arclist "_s));
        QCOMPARE(Lines(Piece(u"slideshow/attributes-lead")).size(), 6);
        QCOMPARE(Lines(Piece(u"slideshow/end")).size(), 23);
    }

    void initialValuesGiveTheWholeScript()
    {
        const QString script = ComposeSlideshow(SlideshowRequest());
        QCOMPARE(Lines(script).mid(0, 11), kInitialOpeningLines);
        QCOMPARE(Lines(script).mid(11), kClosingLines);
        QCOMPARE(script, (kInitialOpeningLines + kClosingLines).join(u"\r\n"_s));
        QCOMPARE(GbkSize(script), kInitialScriptBytes);
        QCOMPARE(script.count(u"\r\n"_s), 32);
        QVERIFY(script.endsWith(u"'); \r\n</script>"_s));
    }

    // Each value is spliced as typed; only its own line changes.
    void valuesAreSplicedAsTyped_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("pictureCount");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");

        QTest::newRow("ten pictures") << u"280"_s << u"192"_s << u"10"_s << 10 << u"{dede:arclist flag='f' row='10'}"_s;
        QTest::newRow("no number") << u"280"_s << u"192"_s << QString() << 10 << u"{dede:arclist flag='f' row=''}"_s;
        QTest::newRow("width with spaces") << u" 300 "_s << u"192"_s << u"5"_s << 4 << u"var swf_width= 300 ;"_s;
        QTest::newRow("no width") << QString() << u"192"_s << u"5"_s << 4 << u"var swf_width=;"_s;
        QTest::newRow("height not a number") << u"280"_s << u"abc"_s << u"5"_s << 5 << u"var swf_height=abc;"_s;
    }

    void valuesAreSplicedAsTyped()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, pictureCount);
        QFETCH(int, line);
        QFETCH(QString, expected);

        const QString script =
            ComposeSlideshow({.width = width, .height = height, .pictureCount = pictureCount});
        QStringList expectedLines = kInitialOpeningLines + kClosingLines;
        expectedLines[line] = expected;
        QCOMPARE(script, expectedLines.join(u"\r\n"_s));
        QVERIFY(script.endsWith(u"</script>"_s));
    }
};

QTEST_APPLESS_MAIN(SlideshowComposerTest)
#include "tst_slideshowcomposer.moc"
