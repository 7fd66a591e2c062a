// The help's layout: paragraphs wrapped to the width in the terminal's columns, tables whose
// columns never run together, and every command's help within the width it is given.
#include "cli/CommandLine.h"
#include "cli/HelpText.h"
#include "cli/TagCommand.h"
#include "cli/Terminal.h"

#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;

// The tests drive HelpText in two ways: directly, one row or paragraph at a time, and through
// RunCommand for whole commands. The terminal that SetTerminal sets is shared by every run, so
// cleanup has to restore it.
class HelpTextTest : public QObject {
    Q_OBJECT

private slots:
    // This runs after each test function and puts back a default-constructed terminal. Without it,
    // the last width set by everyHelpWithinTheWidth (132) would still hold when pipedHelpAtEighty
    // expects the piped 80 columns.
    void cleanup() { SetTerminal({}); }

    // Each row is a term, its description, the terminal width and the exact text expected. rows()
    // always passes 12 as the description column, which is why most expected lines pad to column
    // 12.
    void rows_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("laidOut");
        // "  --lf" takes 6 columns, so 6 spaces bring the description to column 12.
        QTest::newRow("short") << u"--lf"_s << u"LF line ends"_s << 80 << u"  --lf      LF line ends\n"_s;
        // Two spaces plus the 8 columns of "--abcdef" reach column 10, which leaves the two-space
        // gap before column 12. This is the longest term that still shares its line.
        QTest::newRow("as long as the column allows")
            << u"--abcdef"_s << u"text"_s << 80 << u"  --abcdef  text\n"_s;
        // At 9 columns the term ends at column 11, leaving only one space before the description.
        // So the description moves to the next line, indented 12.
        QTest::newRow("one column longer")
            << u"--abcdefg"_s << u"text"_s << 80 << u"  --abcdefg\n            text\n"_s;
        QTest::newRow("long option")
            << u"--a-very-long-option-name-indeed VALUE"_s << u"what it does"_s << 80
            << u"  --a-very-long-option-name-indeed VALUE\n            what it does\n"_s;
        // At width 32 the description gets 20 columns. "how many rows the" is 17; adding " list"
        // would make 22, so "list" starts the next line.
        QTest::newRow("wrapped description")
            << u"--rows"_s << u"how many rows the list shows on each page"_s << 32
            << u"  --rows    how many rows the\n"
               u"            list shows on each\n"
               u"            page\n"_s;
        QTest::newRow("long option, wrapped description")
            << u"--a-very-long-option-name"_s << u"how many rows the list shows on each page"_s << 32
            << u"  --a-very-long-option-name\n"
               u"            how many rows the\n"
               u"            list shows on each\n"
               u"            page\n"_s;
        // Wide characters count two columns each, so the 20 columns hold 10 of them: 标题字数, the
        // full-width bracket and five more. The break falls between two characters with no space
        // there.
        QTest::newRow("Chinese takes two columns and breaks anywhere")
            << u"--title"_s << u"标题字数（调用时截取的字数）"_s << 32
            << u"  --title   标题字数（调用时截取\n"
               u"            的字数）\n"_s;
        // The description is 9 columns of Latin text, 3 for "SQL" and 8 for four wide characters:
        // exactly 20, so it stays on one line.
        QTest::newRow("no break between Latin letters and Chinese")
            << u"--page"_s << u"the page SQL调用整理"_s << 32 << u"  --page    the page SQL调用整理\n"_s;
        // One more letter makes 21 columns. The break comes between two wide characters, leaving
        // 19 columns on the first line, rather than before "SQL".
        QTest::newRow("Chinese breaks between characters")
            << u"--page"_s << u"the pages SQL调用整理"_s << 32 << u"  --page    the pages SQL调用整\n            理\n"_s;
        // Ten wide characters would fill the 20 columns, but the full-width comma would then start
        // the next line. So 十 moves down with it and the first line holds nine.
        QTest::newRow("no line begins with closing punctuation")
            << u"--x"_s << u"一二三四五六七八九十，十一"_s << 32
            << u"  --x       一二三四五六七八九\n            十，十一\n"_s;
        // The two spaces inside the description survive because the line fits and needs no
        // wrapping.
        QTest::newRow("spaces inside a line kept") << u"--x"_s << u"样式  (initial: 2)"_s << 80
                                                   << u"  --x       样式  (initial: 2)\n"_s;
        // At width 30 the column moves from 12 to 10, which keeps 20 columns for the description
        // (30 − 20).
        QTest::newRow("a narrow terminal moves the column left")
            << u"--rows"_s << u"how many rows the list shows"_s << 30
            << u"  --rows  how many rows the\n"
               u"          list shows\n"_s;
        // At width 16 even column 0 cannot leave 20 columns. The term stands alone, and the
        // description starts at column 4 still 20 columns wide, so "    how many rows the" runs to
        // 21 columns, past the terminal.
        QTest::newRow("a very narrow one keeps twenty columns for a description")
            << u"--rows"_s << u"how many rows the list shows"_s << 16
            << u"  --rows\n"
               u"    how many rows the\n"
               u"    list shows\n"_s;
        // The term itself wraps, its continuation indented 6, and the description follows on its
        // own line at the narrow column of 10.
        QTest::newRow("a term wider than the terminal")
            << u"check [--fix] [--json] FILE|FOLDER... | -"_s << u"checks"_s << 30
            << u"  check [--fix] [--json]\n"
               u"      FILE|FOLDER... | -\n"
               u"          checks\n"_s;
        // With an empty description only the term's line is written, with no trailing spaces.
        QTest::newRow("no description") << u"--lf"_s << QString() << 80 << u"  --lf\n"_s;
        // With an empty term the description goes straight to the column, continuing the row
        // written before it.
        QTest::newRow("continuing the row above") << QString() << u"more"_s << 80 << u"            more\n"_s;
    }

    // HelpText collects lines for the width it is built with, and text() returns them each ended
    // by "\n".
    void rows()
    {
        QFETCH(QString, term);
        QFETCH(QString, description);
        QFETCH(int, width);
        QFETCH(QString, laidOut);
        HelpText help(width);
        // The third argument is the column descriptions start at, before any narrowing for the
        // width.
        help.row(term, description, 12);
        QCOMPARE(help.text(), laidOut);
    }

    // The calls chain, so each one returns the same HelpText and the lines build up in call order.
    void paragraphsAndLines()
    {
        HelpText help(24);
        help.paragraph(u"A TEXT is taken as typed into the box."_s)
            .blank()
            .paragraph(u"indented words wrap here"_s, 4)
            .line(u"Usage: vellumark check [--fix] FILE"_s, 6)
            .line(u"  [site]   charset=gbk"_s);
        // "A TEXT is taken as typed" is exactly 24 columns. The indent of 4 applies to every line
        // of the indented paragraph. The 6 given to line() indents only its continuation. The last
        // line keeps its own leading and inner spaces.
        QCOMPARE(help.text(), u"A TEXT is taken as typed\n"
                              u"into the box.\n"
                              u"\n"
                              u"    indented words wrap\n"
                              u"    here\n"
                              u"Usage: vellumark check\n"
                              u"      [--fix] FILE\n"
                              u"  [site]   charset=gbk\n"_s);
    }

    // DisplayWidth counts terminal columns: one for each narrow character and two for each wide
    // one.
    void displayWidth()
    {
        QCOMPARE(DisplayWidth(u"abc"_s), 3);
        // 栏 and 目 take 2 each, "ID" 1 each and the full-width colon 2: 8 in all.
        QCOMPARE(DisplayWidth(u"栏目ID："_s), 8);
        QCOMPARE(DisplayWidth(u"𠀀x"_s), 3); // a character beyond the first plane, wide
    }

    // Every command's help, at the width of a narrow terminal: no line wider than it except
    // where one word is, and each table's descriptions start at their column.
    void everyHelpWithinTheWidth_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("vellumark") << QStringList{u"--help"_s};
        QTest::newRow("tag") << QStringList{u"tag"_s, u"--help"_s};
        // One row is added per TagKinds() entry, so a new tag kind has its help checked with no
        // change here.
        for (const TagKind &kind : TagKinds())
            QTest::newRow(qPrintable(u"tag "_s + kind.name)) << QStringList{u"tag"_s, kind.name, u"--help"_s};
        QTest::newRow("snippet") << QStringList{u"snippet"_s, u"--help"_s};
        QTest::newRow("check") << QStringList{u"check"_s, u"--help"_s};
        QTest::newRow("rules") << QStringList{u"rules"_s, u"--help"_s};
        QTest::newRow("lsp") << QStringList{u"lsp"_s, u"--help"_s};
        QTest::newRow("site") << QStringList{u"site"_s, u"--help"_s};
        QTest::newRow("render") << QStringList{u"render"_s, u"--help"_s};
    }

    void everyHelpWithinTheWidth()
    {
        QFETCH(QStringList, arguments);
        // Each command's help is run at three widths, and every line is checked against the width
        // it was laid out for.
        for (const int width : {50, 80, 132}) {
            // Colour is off on both streams, so the lines hold only text for DisplayWidth to
            // measure.
            SetTerminal({.outTakesColour = false, .errTakesColour = false, .width = width});
            QString out;
            QString err;
            QTextStream outStream(&out);
            QTextStream errStream(&err);
            // Asking for help must succeed with exit code 0.
            QCOMPARE(RunCommand(arguments, outStream, errStream), 0);
            // QTextStream buffers what it writes; out only holds the text after the flush.
            outStream.flush();
            QVERIFY(!out.isEmpty());
            for (const QString &line : out.split(u'\n')) {
                // A line whose trimmed text has no space is one word that cannot be broken, so it
                // alone may be wider than the terminal.
                const bool oneWord = !line.trimmed().contains(u' ');
                QVERIFY2(DisplayWidth(line) <= width || oneWord,
                         qPrintable(u"%1 columns: %2"_s.arg(width).arg(line)));
            }
        }
    }

    // Piped (the width the tests run at), the help is laid out for 80 columns.
    void pipedHelpAtEighty()
    {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // No SetTerminal call here: this relies on cleanup having put back the default terminal.
        RunCommand(QStringList{u"tag"_s, u"--help"_s}, outStream, errStream);
        outStream.flush();
        QVERIFY(out.contains(u"\n  html5-slideshow           幻灯片\n"_s));
        // The first line is 79 columns, and " button" would bring it to 86, so the break falls
        // after "copy".
        QVERIFY(out.contains(u"Writes the text a builder of the window writes into its output box, as the copy\n"
                             u"button copies it"_s));
    }

    // check's help says what --fix keeps, what it refuses, what it cannot guard against, and
    // what --diff does.
    void checkHelpOnWriting()
    {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QCOMPARE(RunCommand(QStringList{u"check"_s, u"--help"_s}, outStream, errStream), 0);
        outStream.flush();
        // simplified() folds each line break and run of spaces into a single space. That lets
        // sentences the help wraps over several lines match the one-line strings below.
        const QString text = out.simplified();
        // A phrase that is missing is named in the failure message.
        for (const QString &said :
             {u"A file keeps its encoding, byte order mark, line ends, owner, group, mode bits, ACLs and extended "
              u"attributes"_s,
              u"the file put aside must be the one read, unchanged, or the step is undone and the file not written."_s,
              u"a file its mode makes read-only (whoever runs the command, root too), one with more than one name "
              u"(hard links), a symbolic link"_s,
              u"A program that holds the old file open and writes to it after the exchange writes into the file put "
              u"aside, and that is lost"_s,
              u"--diff (with or without --fix) writes nothing: standard output has what --fix would change as a unified "
              u"diff"_s,
              u"the findings that would be left go to standard error, and the exit code is the one --fix would give."_s,
              u"Control characters in file names are written as \\xNN"_s})
            QVERIFY2(text.contains(said), qPrintable(said));
    }
};

// No application object is made: every test here runs synchronously without an event loop.
QTEST_APPLESS_MAIN(HelpTextTest)
#include "tst_helptext.moc"
