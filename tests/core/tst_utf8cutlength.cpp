// The title and summary lengths written for a UTF-8 site: DedeCMS's own UTF-8 cut, measured with
// these lengths, keeps the number of Chinese characters typed; GBK stays twice the number.
#include "core/ArclistComposer.h"
#include "core/ListComposer.h"
#include "core/Numbers.h"
#include "core/Utf8CutLength.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registering HeaderBytes as a metatype lets it be a data column in arclistWritesBothLengths_data.
Q_DECLARE_METATYPE(HeaderBytes)

namespace {

// Every character in these titles takes three UTF-8 bytes, so the cut keeps one character for each
// three bytes of length.
const QString kChinese = u"中文标题中文标题中文标题中文标题中文标题中文标题中文标题中文标题中文标题中文标题中文标题中文标题"_s;
// Starts with seven ASCII letters of one byte each, so the cut keeps more characters than it does
// for kChinese at the same length.
const QString kMixed = u"DedeCMS织梦内容管理系统发布新版本啦欢迎大家下载使用"_s;
// Pairs of one-byte letters alternate with pairs of three-byte characters, so byte counts grow
// unevenly as the cut moves along.
const QString kAlternating = u"ab中文cd中文ef中文gh中文ij中文kl中文mn中文"_s;
// Full-width quotes and brackets take three bytes, like the Chinese characters around them.
const QString kPunctuated = u"“全角引号”与（括号）测试标题一二三四五六七八九十"_s;

// DedeCMS's UTF-8 cut as measured: the next character is added while the bytes kept so far are
// fewer than the length plus that character's bytes.
QString Utf8Cut(const QString &title, double length)
{
    QString kept;
    qsizetype bytes = 0;
    for (const QChar c : title) {
        // ASCII gives 1 byte here, and the Chinese characters and full-width punctuation used here
        // give 3.
        const qsizetype size = QString(c).toUtf8().size();
        // The test is whether bytes < length + size, so a negative length still keeps a character.
        // With length -1: a Chinese character passes (0 < 2), and bytes becomes 3, which stops the
        // next one (3 < 2 fails). An ASCII letter fails at once (0 < 0).
        if (!(double(bytes) < length + double(size)))
            break;
        kept += c;
        // bytes counts only the characters kept. With length 3 on kChinese, 0 < 6 and 3 < 6 keep
        // two characters, then 6 < 6 stops.
        bytes += size;
    }
    return kept;
}

} // namespace

class Utf8CutLengthTest : public QObject {
    Q_OBJECT

private slots:
    // Rows measured by running DedeCMS's cn_substr with $cfg_soft_lang = 'utf-8' (the same in
    // 5.7 GA, 5.7 SP2, 5.7.88 and 5.8.1) on each title with the length written.
    void measuredCuts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("kept");

        // Across the rows, typed n is written as 3n − 3: 1 gives -1, 2 gives 3, 5 gives 12, 10
        // gives 27 and 30 gives 87.
        QTest::newRow("1 Chinese") << u"1"_s << u"-1"_s << kChinese << u"中"_s;
        QTest::newRow("1, ASCII first: nothing") << u"1"_s << u"-1"_s << kMixed << QString();
        QTest::newRow("1, full-width quote") << u"1"_s << u"-1"_s << kPunctuated << u"“"_s;
        QTest::newRow("2 Chinese") << u"2"_s << u"3"_s << kChinese << u"中文"_s;
        // With length 3, the ASCII bytes 0 to 3 are each below 4, so "Dede" is kept; at 4 bytes,
        // "C" fails because 4 < 4 is false.
        QTest::newRow("2 mixed") << u"2"_s << u"3"_s << kMixed << u"Dede"_s;
        QTest::newRow("2 alternating") << u"2"_s << u"3"_s << kAlternating << u"ab中文"_s;
        QTest::newRow("5 Chinese") << u"5"_s << u"12"_s << kChinese << u"中文标题中"_s;
        QTest::newRow("5 mixed") << u"5"_s << u"12"_s << kMixed << u"DedeCMS织梦内"_s;
        QTest::newRow("5 alternating") << u"5"_s << u"12"_s << kAlternating << u"ab中文cd中文"_s;
        QTest::newRow("5 punctuated") << u"5"_s << u"12"_s << kPunctuated << u"“全角引号"_s;
        QTest::newRow("10 Chinese") << u"10"_s << u"27"_s << kChinese << u"中文标题中文标题中文"_s;
        QTest::newRow("10 mixed") << u"10"_s << u"27"_s << kMixed << u"DedeCMS织梦内容管理系统"_s;
        QTest::newRow("10 alternating") << u"10"_s << u"27"_s << kAlternating << u"ab中文cd中文ef中文gh中文"_s;
        QTest::newRow("10 punctuated") << u"10"_s << u"27"_s << kPunctuated << u"“全角引号”与（括号"_s;
        // 10.9 is written the same as 10, so the length is 27, not 3 × 10.9 − 3.
        QTest::newRow("10.9 drops the fraction") << u"10.9"_s << u"27"_s << kChinese << u"中文标题中文标题中文"_s;
        QTest::newRow("30 Chinese") << u"30"_s << u"87"_s << kChinese
                                    << u"中文标题中文标题中文标题中文标题中文标题中文标题中文标题中文"_s;
        // 87 bytes is more than the whole mixed title, so the loop runs out of characters before
        // it can stop, and the title comes back whole.
        QTest::newRow("30 mixed, shorter than the cut") << u"30"_s << u"87"_s << kMixed << kMixed;
    }

    void measuredCuts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, length);
        QFETCH(QString, title);
        QFETCH(QString, kept);
        // Only the opening tag is compared: section(u'\r', 0, 0) takes the text before the first
        // carriage return.
        QCOMPARE(ComposeList({.titleLength = typed, .charset = HeaderBytes::Utf8}).section(u'\r', 0, 0),
                 u"{dede:list row='20' pagesize='20' titlelen='%1'}"_s.arg(length));
        // The length written in the tag is fed to the cut, so the row proves that it keeps exactly
        // the characters given.
        QCOMPARE(Utf8Cut(title, length.toDouble()), kept);
    }

    // Lengths with nothing to keep are the tag's default, as in GBK.
    void noCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("0") << u"0"_s;
        QTest::newRow("0.5") << u"0.5"_s;
        QTest::newRow("negative") << u"-3"_s;
        QTest::newRow("not a number") << u"abc"_s;
        // A 1 followed by 308 zeros is 1e308, which is still a double, but three times that
        // overflows; it must give 0 rather than infinity.
        QTest::newRow("beyond double once tripled") << u"1"_s + QString(308, u'0');
    }

    void noCharacters()
    {
        QFETCH(QString, typed);
        // 0.0 is the value that stands for "write the tag's default".
        QCOMPARE(Utf8CutLength(ReadNumber(typed)), 0.0);
    }

    void arclistWritesBothLengths_data()
    {
        QTest::addColumn<HeaderBytes>("charset");
        QTest::addColumn<QString>("openingTag");
        QTest::newRow("GBK") << HeaderBytes::Gbk
                             << u"{dede:arclist typeid=1 row=5 titlelen=60 infolen=80 orderby='pubdate' }"_s;
        // UTF-8 follows 3n − 3 for both lengths: 30 becomes titlelen 87 and 40 becomes infolen
        // 117. GBK doubles them to 60 and 80.
        QTest::newRow("UTF-8") << HeaderBytes::Utf8
                               << u"{dede:arclist typeid=1 row=5 titlelen=87 infolen=117 orderby='pubdate' }"_s;
    }

    void arclistWritesBothLengths()
    {
        QFETCH(HeaderBytes, charset);
        QFETCH(QString, openingTag);
        ArclistRequest request;
        request.titleLength = u"30"_s;
        request.summaryLength = u"40"_s;
        request.charset = charset;
        const ArclistResult result = ComposeArclist(request);
        QCOMPARE(result.text.section(u'\r', 0, 0), openingTag);
    }
};

// These tests build no widgets, so no QApplication is created.
QTEST_APPLESS_MAIN(Utf8CutLengthTest)
#include "tst_utf8cutlength.moc"
