// Text in and out of the form's boxes through the clipboard, on the real widgets: copies out of
// a multi-line box carry CR LF like the copy buttons; a single-line box never takes a line
// break, and its length limit never cuts a character in half.
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

void focusOnPage(MainWindowFixture &f, QWidget *box)
{
    auto *tabs = f.widget<QTabWidget>(u"pageTabs");
    for (int page = 0; page < tabs->count(); ++page) {
        if (tabs->widget(page)->isAncestorOf(box))
            tabs->setCurrentIndex(page);
    }
    box->setFocus();
}

// Pastes the text at the box's cursor with Ctrl+V, as a user does.
void paste(MainWindowFixture &f, QLineEdit *box, const QString &text, int cursor)
{
    focusOnPage(f, box);
    box->setCursorPosition(cursor);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

class ClipboardEditsTest : public QObject {
    Q_OBJECT

private slots:
    void copiesOutOfAMultiLineBoxCarryCrLf_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("how");
        for (const QString &box : {u"arclistOutput"_s, u"sqlOutput"_s, u"addfieldsOutput"_s}) {
            QTest::addRow("%s, Ctrl+C", qPrintable(box)) << box << u"Ctrl+C"_s;
            QTest::addRow("%s, context menu", qPrintable(box)) << box << u"menu"_s;
            QTest::addRow("%s, Ctrl+X", qPrintable(box)) << box << u"Ctrl+X"_s;
        }
    }

    void copiesOutOfAMultiLineBoxCarryCrLf()
    {
        QFETCH(QString, box);
        QFETCH(QString, how);
        MainWindowFixture f;
        auto *output = f.widget<QPlainTextEdit>(box);
        const QString text = u"{dede:sql sql=\"SELECT 1\"}\r\n\t[field:title/] \r\n\r\n{/dede:sql}"_s;
        output->setPlainText(QString(text).replace(u"\r\n"_s, u"\n"_s));
        focusOnPage(f, output);
        output->selectAll();
        if (how == u"Ctrl+C")
            QTest::keyClick(output, Qt::Key_C, Qt::ControlModifier);
        else if (how == u"Ctrl+X")
            QTest::keyClick(output, Qt::Key_X, Qt::ControlModifier);
        else
            output->copy(); // what the context menu's Copy does
        QCOMPARE(ClipboardText(), text);
    }

    // Shift+Return starts a new line inside a paragraph (U+2028 in the box's document): copied
    // with Ctrl+C or with the page's copy button, it is a CR LF like any other line break.
    void aLineBreakTypedWithShiftReturnCopiesAsCrLf_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Ctrl+C") << false;
        QTest::newRow("copy button") << true;
    }

    void aLineBreakTypedWithShiftReturnCopiesAsCrLf()
    {
        QFETCH(bool, byButton);
        MainWindowFixture f;
        auto *output = f.widget<QPlainTextEdit>(u"listOutput");
        output->clear();
        focusOnPage(f, output);
        QTest::keyClicks(output, u"ab"_s);
        QTest::keyClick(output, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(output, u"cd"_s);
        QVERIFY(output->document()->toRawText().contains(QChar::LineSeparator));
        SetClipboardText(u"stale"_s);
        if (byButton) {
            f.click(u"copyListButton");
        } else {
            output->selectAll();
            QTest::keyClick(output, Qt::Key_C, Qt::ControlModifier);
        }
        QCOMPARE(ClipboardText(), u"ab\r\ncd"_s);
    }

    void aSingleLineBoxKeepsTheFirstLineOfAPaste_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("CR CR LF") << u"1\r\r\n2"_s << u"1"_s;
        QTest::newRow("CR LF") << u"3\r\n4"_s << u"3"_s;
        QTest::newRow("lone LF") << u"5\n6"_s << u"5"_s;
        QTest::newRow("lone CR") << u"7\r8"_s << u"7"_s;
        QTest::newRow("line separator") << u"9\u20280"_s << u"9"_s;
        QTest::newRow("paragraph separator") << u"1\u20292"_s << u"1"_s;
        QTest::newRow("next line (NEL)") << u"3\u00854"_s << u"3"_s;
        QTest::newRow("vertical tab") << u"5\v6"_s << u"5"_s;
        QTest::newRow("form feed") << u"7\f8"_s << u"7"_s;
        QTest::newRow("break first") << u"\r\n12"_s << QString();
        QTest::newRow("no break") << u"12 3"_s << u"12 3"_s;
        QTest::newRow("two lines") << u"12\n34"_s << u"12"_s;
    }

    // Pasted between "ab" and "cd" of a list page box: what stood there stays, the cursor ends
    // after what was kept, as after any paste, and the generated tag gets no line break from the
    // box.
    void aSingleLineBoxKeepsTheFirstLineOfAPaste()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        MainWindowFixture f;
        auto *rows = f.widget<QLineEdit>(u"listRowsEdit");
        rows->setText(u"abcd"_s);
        paste(f, rows, pasted, 2);
        QCOMPARE(rows->text(), u"ab"_s + kept + u"cd"_s);
        QCOMPARE(rows->cursorPosition(), 2 + kept.size());
        QTest::keyClick(rows, Qt::Key_X);
        QCOMPARE(rows->text(), u"ab"_s + kept + u"xcd"_s);
        QTest::keyClick(rows, Qt::Key_Backspace);
        f.click(u"generateListButton");
        const QString tag = f.content(u"listOutput").section(u"\r\n"_s, 0, 0);
        QCOMPARE(tag, u"{dede:list row='ab"_s + kept + u"cd' pagesize='20' titlelen='30'}"_s);
    }

    void theLengthLimitCutsBetweenCharacters_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("room for half an emoji") << 1 << u"😀"_s << QString();
        QTest::newRow("room for a letter and half an emoji") << 2 << u"b😀"_s << u"b"_s;
        QTest::newRow("room for the emoji") << 2 << u"😀c"_s << u"😀"_s;
    }

    void theLengthLimitCutsBetweenCharacters()
    {
        QFETCH(int, room);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        MainWindowFixture f;
        auto *keyword = f.widget<QLineEdit>(u"arclistKeywordEdit");
        const QString filler(keyword->maxLength() - room, u'a');
        keyword->setText(filler);
        paste(f, keyword, pasted, int(filler.size()));
        QCOMPARE(keyword->text(), filler + kept);
    }

    // An input holds what a tag header can: DedeCMS drops a tag whose header passes 1,024 bytes.
    // A longer paste keeps the first 1,024 characters, and the box says why at once.
    void anInputHoldsWhatATagCanTake()
    {
        MainWindowFixture f;
        auto *keyword = f.widget<QLineEdit>(u"arclistKeywordEdit");
        QCOMPARE(keyword->maxLength(), 1024);
        const QString pasted(2000, u'新');
        paste(f, keyword, pasted, 0);
        QCOMPARE(keyword->text(), pasted.first(1024));
        QVERIFY2(QToolTip::text().startsWith(u"最多 1024 个字符"), qPrintable(QToolTip::text()));
        // The output boxes keep whatever a pick writes into them.
        QCOMPARE(f.widget<QLineEdit>(u"headerFooterOutput")->maxLength(), 32767);
    }
};

QTEST_MAIN(ClipboardEditsTest)
#include "tst_clipboardedits.moc"
