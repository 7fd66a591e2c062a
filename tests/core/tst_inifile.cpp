// The INI reader and writer against Qt's own QSettings: files QSettings writes read as it reads
// them back, files written here read in QSettings as they were written, byte for byte the same
// as its own; escapes, a byte order mark, GBK, a value built to exhaust QSettings' decoder, and
// the limits.
#include "core/IniFile.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QPoint>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Values = QList<std::pair<QString, QVariant>>;

// The same keys in any order.
QString sortedListing(const QString &listing)
{
    // Lines are split on '\n' only, so values holding line breaks split too; both sides split the
    // same way, so equal listings still compare equal.
    QStringList lines = listing.split(u'\n');
    lines.sort();
    return lines.join(u'\n');
}

// Every key of the file with its value as text, one "key=value" a line, in the file's order.
QString listing(const IniFile &ini)
{
    // Each entry's text is read back through string(); entries read as lists are marked "list:",
    // so a list and a single value with the same text do not compare equal.
    QStringList lines;
    for (const IniFile::Entry &entry : ini.entries())
        lines.append(entry.key + (entry.isList ? u"=list:"_s : u"="_s) + *ini.string(entry.key));
    return lines.join(u'\n');
}

QString tooLong(qsizetype size, QChar c)
{
    // Gives size copies of one character, used to push written lines and files past the limits.
    return QString(size, c);
}

// A value QSettings decodes by recursion: lists of one list, 30,000 deep, in QDataStream's Qt 4
// form, as QSettings writes a value of a type it has no text for ("@Variant(…)"). Read by
// QSettings, it overflows the stack.
QString nestedVariant(int depth)
{
    // Each level adds eight bytes, so 30,000 levels and the closing empty list make 240,008 bytes.
    QByteArray bytes;
    for (int level = 0; level < depth; ++level)
        bytes += QByteArray("\x00\x00\x00\x09\x00\x00\x00\x01", 8); // a QVariantList of one item
    bytes += QByteArray("\x00\x00\x00\x09\x00\x00\x00\x00", 8); // and an empty one
    // fromLatin1 maps each byte to one character, NULs included, so the value has one character
    // per byte inside "@Variant(" and ")".
    return u"@Variant("_s + QString::fromLatin1(bytes) + u')';
}

} // namespace

// Each data slot feeds the test slot of the same name; the pairs compare IniFile with QSettings in
// one direction or the other, or check a limit.
class IniFileTest : public QObject {
    Q_OBJECT

private slots:
    // QSettings writes; the values read here are the ones QSettings reads back, and this writer
    // writes the same values into the same bytes.
    void readsWhatQSettingsWrites_data()
    {
        QTest::addColumn<Values>("values");
        QTest::newRow("plain") << Values{{u"site/charset"_s, u"gbk"_s}, {u"site/version"_s, u"5.7"_s}};
        QTest::newRow("general and groups") << Values{{u"top"_s, u"1"_s}, {u"a/b/c"_s, u"deep"_s}, {u"z"_s, u"g"_s}};
        QTest::newRow("commas, semicolons, equals")
            << Values{{u"k/comma"_s, u"a, b"_s}, {u"k/semi"_s, u"x;y"_s}, {u"k/eq"_s, u"p=q"_s}};
        QTest::newRow("spaces at the ends") << Values{{u"k/lead"_s, u"  two"_s}, {u"k/trail"_s, u"one "_s}};
        QTest::newRow("escapes") << Values{{u"k/quote"_s, u"say \"hi\""_s},
                                           {u"k/backslash"_s, u"C:\\dede\\"_s},
                                           {u"k/lines"_s, u"one\ntwo\r\nthree\tfour"_s},
                                           {u"k/control"_s, QString(u"a\x01" "b\x7f" "c"_s)},
                                           {u"k/nul"_s, QString(u"a"_s + QChar(0) + u"1"_s)}};
        QTest::newRow("Chinese") << Values{{u"k/text"_s, u"新闻列表，最新文章"_s}, {u"k/emoji"_s, u"图😀"_s}};
        QTest::newRow("at signs") << Values{{u"k/at"_s, u"@home"_s}, {u"k/variant"_s, u"@Variant(x)"_s}};
        QTest::newRow("keys escaped") << Values{{u"名称/标签 一"_s, u"v"_s}, {u"k/100%"_s, u"w"_s}, {u"k/a.b-c_d"_s, u"x"_s}};
        QTest::newRow("point, number, bool")
            << Values{{u"window/position"_s, QPoint(-12, 340)}, {u"window/page"_s, 3}, {u"copy/quiet"_s, true}};
        QTest::newRow("empty") << Values{{u"k/empty"_s, QString()}};
        QTest::newRow("the user's tags") << Values{{u"tags/1/name"_s, u"新闻, 头条"_s},
                                                   {u"tags/1/builder"_s, u"arclist"_s},
                                                   {u"tags/1/charset"_s, u"utf-8"_s},
                                                   {u"tags/1/inputs/row"_s, u"10"_s},
                                                   {u"tags/2/name"_s, u"b"_s},
                                                   {u"tags/2/builder"_s, u"list"_s},
                                                   {u"tags/size"_s, 2}};
    }

    void readsWhatQSettingsWrites()
    {
        QFETCH(Values, values);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"qt.ini"_s);
        {
            QSettings settings(path, QSettings::IniFormat);
            for (const auto &[key, value] : values)
                settings.setValue(key, value);
            settings.sync();
            QCOMPARE(settings.status(), QSettings::NoError);
        }
        const QByteArray written = readAll(path);
        const IniFile ini = IniFile::parse(written, IniLimits());
        QVERIFY(ini.ok());
        QCOMPARE(ini.lineProblems(), QStringList());
        // Equal counts show that no key was split or merged, for example by the commas or "="
        // inside values.
        QCOMPARE(ini.entries().size(), values.size());
        // Read by a QSettings of another file: one of the same file would answer from memory.
        const QString copy = dir.filePath(u"copy.ini"_s);
        writeAll(copy, written);
        QSettings back(copy, QSettings::IniFormat);
        IniFile mine;
        for (const auto &[key, value] : values) {
            // Points are compared as points; numbers and booleans, which QSettings stores as text,
            // are compared and written as strings.
            if (value.typeId() == QMetaType::QPoint) {
                QCOMPARE(ini.point(key), back.value(key).toPoint());
                mine.setPoint(key, value.toPoint());
            } else {
                QCOMPARE(ini.string(key), back.value(key).toString());
                mine.setString(key, value.toString());
            }
        }
        QString problem;
        // The writer must reproduce QSettings' bytes exactly and report no problem.
        QCOMPARE(mine.serialize(IniLimits(), &problem), written);
        QCOMPARE(problem, QString());
    }

    // This writer writes; QSettings reads the same values.
    void qsettingsReadsWhatIsWritten_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << u"site/charset"_s << u"utf-8"_s;
        QTest::newRow("list-like") << u"names/functions"_s << u"a, b ,c"_s;
        QTest::newRow("quotes and escapes") << u"k/v"_s << u"\"q\" \\ \t\n\r\a\b\f\v;="_s;
        // A control character is followed by characters that are also hex digits, and all must
        // still read back as separate characters.
        QTest::newRow("hex after an escape") << u"k/v"_s << QString(u"\x01" "ab12"_s);
        QTest::newRow("spaces") << u"k/v"_s << u" both "_s;
        // A value starting with "@" must come back as this same text, not as a typed value.
        QTest::newRow("at") << u"k/v"_s << u"@@Variant(\x01)"_s;
        QTest::newRow("Chinese key") << u"输入/栏目 ID"_s << u"文章"_s;
        QTest::newRow("general") << u"General/x"_s << u"y"_s;
        QTest::newRow("a key outside sections") << u"lonely"_s << u"v"_s;
        QTest::newRow("emoji") << u"k/v"_s << u"😀 x 😀"_s;
    }

    void qsettingsReadsWhatIsWritten()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        IniFile ini;
        ini.setString(key, value);
        // A second key after the first shows that the value's escapes end where they should;
        // allKeys() must then count exactly two.
        ini.setString(u"other/key"_s, u"o"_s);
        QString problem;
        const QByteArray bytes = ini.serialize(IniLimits(), &problem);
        QCOMPARE(problem, QString());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"mine.ini"_s);
        writeAll(path, bytes);
        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(settings.status(), QSettings::NoError);
        QCOMPARE(settings.value(key).toString(), value);
        QCOMPARE(settings.value(u"other/key"_s).toString(), u"o"_s);
        QCOMPARE(settings.allKeys().size(), 2);
        // And read here again, the same.
        QCOMPARE(IniFile::parse(bytes, IniLimits()).string(key), value);
    }

    // Files as people write them, and what each key reads as.
    void reads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("lineProblems");
        // ";" starts a comment at the start of a line, after spaces, or after a value, and the
        // spaces before it are trimmed from the value.
        QTest::newRow("comments") << QByteArray("; the site\n[site]\ncharset = gbk ; the charset\n  ;indented\nversion=5.7\n")
                                  << u"site/charset=gbk\nsite/version=5.7"_s << QStringList();
        // Unquoted commas make a list whose items are trimmed and listed joined by ", "; "x," is a
        // list of "x" and an empty item, while the quoted "a, b" stays one string.
        QTest::newRow("lists") << QByteArray("[names]\nfunctions=my_cut, my_date ,  x\ntags=\"a, b\"\nflags=x,\n")
                               << u"names/functions=list:my_cut, my_date, x\nnames/tags=a, b\nnames/flags=list:x, "_s
                               << QStringList();
        // Traced from the expected listing: \x4e2d gives 中, a backslash before a line break joins
        // the next line on, and two quoted items with a comma between them form a list that keeps
        // their inner spaces.
        QTest::newRow("escapes") << QByteArray("a=\\x4e2d\\u\\t|\\\"\\\\\\101\nb=\"  q  \" , \" r\"\nc=line\\\ncontinued\n")
                                 << u"a=中\t|\"\\A\nb=list:  q  ,  r\nc=linecontinued"_s << QStringList();
        // In keys, % escapes give characters and a backslash reads as "/"; "[General]" holds keys
        // with no section while "[%General]" is a section named General, and %2F in a section name
        // gives "s/1".
        QTest::newRow("keys") << QByteArray("[General]\n%U4E2D%20x=1\na\\b=2\n[%General]\nk=3\n[s%2F1]\nk=4\n")
                              << u"中 x=1\na/b=2\nGeneral/k=3\ns/1/k=4"_s << QStringList();
        QTest::newRow("a key ending in a slash") << QByteArray("[a]\nb%2F=1\nc=2\n") << u"a/b/=1\na/c=2"_s << QStringList();
        QTest::newRow("quoted over lines") << QByteArray("a=\"one\ntwo\"\nb=2\n") << u"a=one\ntwo\nb=2"_s << QStringList();
        // A key set again later takes the new value but keeps its first place in the order.
        QTest::newRow("the last wins") << QByteArray("[s]\nk=1\n[t]\nk=x\n[s]\nk=2\n") << u"s/k=2\nt/k=x"_s << QStringList();
        // Lines that are neither keys nor sections are reported with their number and skipped; the
        // unclosed "[site" still opens a section named site, as charset's key shows.
        QTest::newRow("lines that are no keys")
            << QByteArray("[site\ncharset=gbk\nnothing here\n[rules]\nx=off\n")
            << u"site/charset=gbk\nrules/x=off"_s
            << QStringList{u"line 1: the section has no \"]\""_s, u"line 3 is neither a key (no \"=\") nor a section"_s};
        // A UTF-8 byte order mark is skipped, and CR LF ends lines as LF does.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[site]\r\ncharset=utf-8\r\n") << u"site/charset=utf-8"_s
                                         << QStringList();
        // The row's bytes come from a GBK encoder, so the reader must take them as GBK, which
        // readAsGbk() then reports.
        QStringEncoder gbk("GBK");
        QTest::newRow("GBK") << QByteArray(gbk.encode(u"[tags]\n1\\name=新闻列表\n"_s)) << u"tags/1/name=新闻列表"_s
                             << QStringList();
        // Values in QSettings' typed forms stay plain text: escapes inside them are decoded,
        // "@ByteArray(...)" and "@Point(...)" stay as written, and a leading "@@" reads as one
        // "@".
        QTest::newRow("typed values stay text")
            << QByteArray("a=@ByteArray(\\xff)\nb=@Variant(\\0\\0\\0\\x7f)\nc=@@home\nd=@Point(1 2)\n")
            << u"a=@ByteArray(\u00ff)\nb=@Variant(\0\0\0\u007f)\nc=@home\nd=@Point(1 2)"_s << QStringList();
    }

    void reads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, keys);
        QFETCH(QStringList, lineProblems);
        const IniFile ini = IniFile::parse(bytes, IniLimits());
        QVERIFY(ini.ok());
        QCOMPARE(listing(ini), keys);
        QCOMPARE(ini.lineProblems(), lineProblems);
        // Only the GBK row is expected to be read as GBK, told apart by its data tag.
        QCOMPARE(ini.readAsGbk(), QByteArray(QTest::currentDataTag()) == "GBK");
        // Written and read again: the same keys and values.
        QString problem;
        const IniFile again = IniFile::parse(ini.serialize(IniLimits(), &problem), IniLimits());
        QCOMPARE(problem, QString());
        // The listings are sorted before comparing, so only the keys and values must match, not
        // their order in the rewritten file.
        QCOMPARE(sortedListing(listing(again)), sortedListing(keys));
    }

    // A value that QSettings' decoder recurses into until the stack runs out is read as the text
    // it is, and written back the same.
    void nestingBombIsText()
    {
        const QString bomb = nestedVariant(30'000);
        // IniEscapedValue gives the escaped form, and serialize() must write the same line back.
        const QByteArray line = "[tags]\n1\\name=" + IniEscapedValue(bomb) + "\n";
        // The escaped line is over 240,000 bytes, so the default limits admit a line of that size.
        QVERIFY(line.size() > 240'000);
        const IniFile ini = IniFile::parse(line, IniLimits());
        QVERIFY(ini.ok());
        QCOMPARE(ini.string(u"tags/1/name"_s), bomb);
        QString problem;
        QCOMPARE(ini.serialize(IniLimits(), &problem), "[tags]\n1\\name=" + IniEscapedValue(bomb) + "\n");
        // The same with its bytes unescaped in the file, 240 KB.
        const QByteArray raw = "[tags]\n1\\name=" + bomb.toLatin1() + "\n";
        // 240,008 bytes plus "@Variant(" and ")" make 240,018 characters; with the 14 characters
        // of "[tags]\n1\name=" and the final line break, the line is 240,033 bytes.
        QVERIFY(raw.size() > 240'000 && raw.size() < 241'000);
        QCOMPARE(IniFile::parse(raw, IniLimits()).string(u"tags/1/name"_s), bomb);
    }

    void limits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        const IniLimits limits{.largestFile = 100, .longestLine = 20, .mostKeys = 3};
        Q_UNUSED(limits);
        // 101 bytes is one over largestFile.
        QTest::newRow("file") << QByteArray(101, ' ') << u"is larger than 100 bytes"_s;
        QTest::newRow("line") << QByteArray("a=1\n\nb=" + QByteArray(19, 'x') + "\n") << u"line 3 is longer than 20 characters"_s;
        QTest::newRow("quote left open") << QByteArray("a=\"1\nb=2\nc=3\nd=4\ne=5\nf=6\n") << u"line 1 is longer than 20 characters"_s;
        // Four distinct keys are one more than mostKeys.
        QTest::newRow("keys") << QByteArray("a=1\nb=2\nc=3\nd=4\n") << u"has more than 3 keys"_s;
    }

    void limits()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        const IniLimits limits{.largestFile = 100, .longestLine = 20, .mostKeys = 3};
        const IniFile ini = IniFile::parse(bytes, limits);
        QVERIFY(!ini.ok());
        QCOMPARE(ini.problem(), problem);
        QVERIFY(ini.entries().isEmpty());
        // Within the limits: the same keys again read.
        QVERIFY(IniFile::parse("a=1\nb=2\nc=3\na=4\n", limits).ok());
    }

    // Nothing is written that would not be read back.
    void writesNothingUnreadable_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("valueLength");
        QTest::addColumn<QString>("problem");
        QTest::newRow("fits") << 2 << 5 << QString();
        QTest::newRow("a line") << 1 << 40 << u"would have a line longer than 30 bytes"_s;
        QTest::newRow("the file") << 4 << 6 << u"would be larger than 80 bytes"_s;
        QTest::newRow("keys") << 5 << 1 << u"would have more than 4 keys"_s;
    }

    void writesNothingUnreadable()
    {
        QFETCH(int, keys);
        QFETCH(int, valueLength);
        QFETCH(QString, problem);
        const IniLimits limits{.largestFile = 80, .longestLine = 30, .mostKeys = 4};
        IniFile ini;
        // Each value is valueLength copies of 中, a character outside ASCII, so it takes more bytes
        // when written than it has characters.
        for (int key = 0; key < keys; ++key)
            ini.setString(u"s/k"_s + QString::number(key), tooLong(valueLength, u'中'));
        QString said;
        const QByteArray bytes = ini.serialize(limits, &said);
        QCOMPARE(said, problem);
        // On any problem nothing is written; otherwise the bytes must read back under the same
        // limits.
        QCOMPARE(bytes.isEmpty(), !problem.isEmpty());
        if (problem.isEmpty())
            QVERIFY(IniFile::parse(bytes, limits).ok());
    }

    void setAsideNeverOverwrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"my-tags.ini"_s);
        // A file named ".broken" is already there, so the set-aside file must take the next free
        // name, ".broken.1", and leave the older file alone.
        writeAll(path + u".broken"_s, "older");
        writeAll(path, "broken");
        QString problem;
        QCOMPARE(SetFileAside(path, &problem), path + u".broken.1"_s);
        QCOMPARE(problem, QString());
        // The original path is freed, while the older file and the moved one both keep their
        // contents.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(readAll(path + u".broken"_s), "older");
        QCOMPARE(readAll(path + u".broken.1"_s), "broken");
    }
};

// Defines main() without creating a QApplication; these tests use no event loop and no widgets.
QTEST_APPLESS_MAIN(IniFileTest)
#include "tst_inifile.moc"
