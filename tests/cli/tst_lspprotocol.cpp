// The language server's plumbing: its input read on a thread of its own, messages cut out of a
// byte stream however the bytes come, and places in a document converted between offsets and
// line and character, in UTF-16 and UTF-8.
#include "lsp/InputReader.h"
#include "lsp/MessageFraming.h"
#include "lsp/OpenDocument.h"
#include "lsp/TextPositions.h"

#include <QJsonObject>
#include <QThread>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Every message and problem, in order, "body" or "! problem".
QStringList readAll(MessageReader &reader)
{
    // Drains every message the reader can finish now: next() gives nullopt once only an unfinished
    // message or nothing is left. A framed message shows as its body decoded as UTF-8, and a
    // problem shows as its text after "! ", so one list compares bodies and problems in the order
    // they came.
    QStringList read;
    while (const std::optional<FramedMessage> message = reader.next())
        read.append(message->problem.isEmpty() ? QString::fromUtf8(message->body) : u"! "_s + message->problem);
    return read;
}

// A line with Chinese, an emoji (a surrogate pair, four UTF-8 bytes) and CR LF and lone CR breaks.
const QString kText = u"ab\r\n中文😀x\rlast"_s;

} // namespace

// Registers the enum with Qt's meta-type system, which QTest::addColumn and QFETCH need to use
// PositionEncoding as a data column.
Q_DECLARE_METATYPE(PositionEncoding)

class LspProtocolTest : public QObject {
    Q_OBJECT

private slots:
    // Everything written to a pipe arrives, in order, in the event loop's thread, then its end.
    void inputReadOnItsOwnThread()
    {
#ifdef Q_OS_UNIX
        // Both ends start at -1, so a failed pipe() leaves no descriptor that looks valid before
        // QCOMPARE stops the test.
        int fds[2] = {-1, -1};
        QCOMPARE(::pipe(fds), 0);
        // The reader gets only the read end; the test keeps the write end and closes it to signal
        // end of input.
        InputReader reader(fds[0]);
        QByteArray got;
        bool ended = false;
        // The connection's context is the test object, so bytes read on the reader's thread are
        // delivered in this thread; the QCOMPARE inside checks that.
        connect(&reader, &InputReader::received, this, [&](const QByteArray &bytes) {
            QCOMPARE(QThread::currentThread(), thread());
            got += bytes;
        });
        connect(&reader, &InputReader::ended, this, [&] { ended = true; });
        // Started only after both connections exist, so no early bytes or end is emitted before
        // anyone listens.
        reader.start();
        QByteArray sent;
        // 5000 blocks of 40 bytes, each its number padded with dots on the left (block 7 is 39
        // dots then "7"), 200000 bytes in all; the order of blocks shows any reordering or loss.
        for (int block = 0; block < 5000; ++block)
            sent += QByteArray::number(block).rightJustified(40, '.');
        // write() may take fewer bytes than asked, so the loop goes on from where the last call
        // stopped until every byte is in the pipe.
        for (qsizetype written = 0; written < sent.size();) {
            const ssize_t result = ::write(fds[1], sent.constData() + written, size_t(sent.size() - written));
            QVERIFY(result > 0);
            written += result;
        }
        ::close(fds[1]);
        // QTRY_VERIFY runs the event loop while it waits, which delivers the queued `received` and
        // `ended` signals.
        QTRY_VERIFY(ended);
        QCOMPARE(got, sent);
        ::close(fds[0]);
#else
        // On other platforms the test is skipped, not failed.
        QSKIP("a pipe is made with the Unix call here");
#endif
    }

    void messagesInPieces_data()
    {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<QStringList>("expected");
        // Content-Length counts bytes, not characters: the second body holds one Chinese character
        // of three UTF-8 bytes, so it is 9 bytes long though it has 7 characters.
        const QByteArray two = FrameMessage("{\"a\":1}") + FrameMessage("{\"中\":2}");
        QTest::newRow("two at once") << QByteArrayList{two} << QStringList{u"{\"a\":1}"_s, u"{\"中\":2}"_s};
        QByteArrayList bytes;
        // One piece per byte, so the reader must resume in the middle of a header, a body and a
        // multi-byte character.
        for (const char byte : two)
            bytes.append(QByteArray(1, byte));
        QTest::newRow("a byte at a time") << bytes << QStringList{u"{\"a\":1}"_s, u"{\"中\":2}"_s};
        // The cut falls between the CR and LF of the blank line that ends the header.
        QTest::newRow("split in the header's end") << QByteArrayList{"Content-Length: 2\r\n\r", "\n{}"} << QStringList{u"{}"_s};
        // The header name in lower case with no space after the colon, and a Content-Type line the
        // reader passes over.
        QTest::newRow("other header lines, any case")
            << QByteArrayList{"content-length:2\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n[]"}
            << QStringList{u"[]"_s};
        // A zero length gives a message with an empty body, not a problem.
        QTest::newRow("an empty body") << QByteArrayList{"Content-Length: 0\r\n\r\n"} << QStringList{QString()};
        // After a bad header the reader reports one problem and then reads the next framed message
        // normally.
        QTest::newRow("not a number")
            << QByteArrayList{"Content-Length: ten\r\n\r\n" + FrameMessage("{}")}
            << QStringList{u"! a header without a valid Content-Length"_s, u"{}"_s};
        QTest::newRow("negative") << QByteArrayList{"Content-Length: -4\r\n\r\n"}
                                  << QStringList{u"! a header without a valid Content-Length"_s};
        QTest::newRow("missing") << QByteArrayList{"Content-Type: x\r\n\r\n" + FrameMessage("1")}
                                 << QStringList{u"! a header without a valid Content-Length"_s, u"1"_s};
        // The body after a header with no length is thrown away until the next Content-Length
        // header, so `{"a":1}` never shows.
        QTest::newRow("missing, with a body: read on at the next length")
            << QByteArrayList{"Content-Type: x\r\n\r\n{\"a\":1}" + FrameMessage("{\"b\":2}") + FrameMessage("{\"c\":3}")}
            << QStringList{u"! a header without a valid Content-Length"_s, u"{\"b\":2}"_s, u"{\"c\":3}"_s};
        // The next header is found even when its name is cut across two appends and written in
        // mixed case.
        QTest::newRow("missing, the next length in pieces")
            << QByteArrayList{"Content-Type: x\r\n\r\nsome body Cont", "ent-LENGTH: 2\r\n\r\n{}", FrameMessage("[]")}
            << QStringList{u"! a header without a valid Content-Length"_s, u"{}"_s, u"[]"_s};
        // The length is over the reader's limit: one problem is reported, and the body bytes given
        // later ("def") are skipped too, with no further message.
        QTest::newRow("over the limit, skipped")
            << QByteArrayList{"Content-Length: 600000000\r\n\r\nabc", "def"}
            << QStringList{u"! a message of 600000000 bytes, over the limit; skipped"_s};
        // 9000 bytes with no blank line are more than the reader holds for a header: it drops them
        // with one problem and then reads the next message.
        QTest::newRow("a header that never ends")
            << QByteArrayList{QByteArray(9000, 'x'), FrameMessage("{}")}
            << QStringList{u"! a header without its end; the input so far is dropped"_s, u"{}"_s};
    }

    void messagesInPieces()
    {
        QFETCH(QByteArrayList, pieces);
        QFETCH(QStringList, expected);
        MessageReader reader;
        QStringList read;
        // Each piece is drained right after it is appended, so a message must come out as soon as
        // its last byte arrives and not only at the end.
        for (const QByteArray &piece : pieces) {
            reader.append(piece);
            read += readAll(reader);
        }
        QCOMPARE(read, expected);
    }

    void framedMessage()
    {
        // The same 9-byte body as above: 7 bytes of ASCII plus 3 for the Chinese character.
        QCOMPARE(FrameMessage("{\"中\":1}"), "Content-Length: 9\r\n\r\n{\"中\":1}"_ba);
    }

    void positions_data()
    {
        QTest::addColumn<PositionEncoding>("encoding");
        QTest::addColumn<qsizetype>("offset");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("character");
        // Adds two rows for one place in kText: the same offset and line, with the character
        // counted in UTF-16 units and in UTF-8 bytes.
        const auto both = [](const char *name, qsizetype offset, int line, int utf16, int utf8) {
            QTest::addRow("%s, UTF-16", name) << PositionEncoding::Utf16 << offset << line << utf16;
            QTest::addRow("%s, UTF-8", name) << PositionEncoding::Utf8 << offset << line << utf8;
        };
        both("start", 0, 0, 0, 0);
        both("before CR LF", 2, 0, 2, 2);
        both("second line", 4, 1, 0, 0);
        both("after a Chinese character", 5, 1, 1, 3);
        both("before the emoji", 6, 1, 2, 6);
        // The emoji is two UTF-16 units (offsets 6 and 7) and four UTF-8 bytes, so after it the
        // counts are 4 and 6 + 4 = 10.
        both("after the emoji", 8, 1, 4, 10);
        both("before a lone CR", 9, 1, 5, 11);
        both("after a lone CR", 10, 2, 0, 0);
        both("the end", 14, 2, 4, 4);
    }

    void positions()
    {
        QFETCH(PositionEncoding, encoding);
        QFETCH(qsizetype, offset);
        QFETCH(int, line);
        QFETCH(int, character);
        const TextPositions positions(kText, encoding);
        // Checks both ways, offset to position and back, so the two conversions agree.
        QCOMPARE(positions.position(offset), (TextPosition{line, character}));
        QCOMPARE(positions.offset({line, character}), offset);
    }

    void positionsOutsideTheText_data()
    {
        QTest::addColumn<PositionEncoding>("encoding");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("character");
        QTest::addColumn<qsizetype>("offset");
        QTest::newRow("past a line's end") << PositionEncoding::Utf16 << 0 << 99 << qsizetype(2);
        QTest::newRow("past the last line") << PositionEncoding::Utf16 << 7 << 0 << qsizetype(14);
        QTest::newRow("inside the emoji, UTF-16") << PositionEncoding::Utf16 << 1 << 3 << qsizetype(6);
        QTest::newRow("inside the emoji, UTF-8") << PositionEncoding::Utf8 << 1 << 8 << qsizetype(6);
        // UTF-8 byte 4 is inside the second Chinese character (bytes 3 to 5), so it goes back to
        // that character's start at offset 5.
        QTest::newRow("inside a Chinese character, UTF-8") << PositionEncoding::Utf8 << 1 << 4 << qsizetype(5);
        QTest::newRow("a negative line") << PositionEncoding::Utf8 << -1 << 0 << qsizetype(0);
    }

    void positionsOutsideTheText()
    {
        QFETCH(PositionEncoding, encoding);
        QFETCH(int, line);
        QFETCH(int, character);
        QFETCH(qsizetype, offset);
        QCOMPARE(TextPositions(kText, encoding).offset({line, character}), offset);
    }

    // Positions asked for in increasing order on one long line go on from the last one found.
    void utf8PositionsInOrder()
    {
        // Each group is 4 UTF-16 units and 8 UTF-8 bytes (4 + 3 + 1), so offsets 0 to 12 end at
        // byte 24; the offset between the emoji's two halves reads as 3.
        const QString line = u"😀中a"_s.repeated(3);
        const TextPositions positions(line, PositionEncoding::Utf8);
        QList<int> characters;
        for (qsizetype offset = 0; offset <= line.size(); ++offset)
            characters.append(positions.position(offset).character);
        QCOMPARE(characters, (QList<int>{0, 3, 4, 7, 8, 11, 12, 15, 16, 19, 20, 23, 24}));
    }

    // The line table kept up to date edit by edit gives every position a table made afresh
    // gives: edits that split and join CR LF pairs, add and remove line breaks, at places before
    // and after one another (the lines' shift carried lazily between them).
    void linesKeptAcrossEdits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<PositionEncoding>("encoding");
        // Repeating kText joins "last" to the next "ab", so lone CR and CR LF breaks alternate
        // through a longer text.
        QTest::newRow("mixed line breaks, UTF-16") << kText.repeated(20) << PositionEncoding::Utf16;
        QTest::newRow("mixed line breaks, UTF-8") << kText.repeated(20) << PositionEncoding::Utf8;
        QTest::newRow("CR LF lines") << u"<p>\r\n"_s.repeated(50) << PositionEncoding::Utf16;
        // An empty text: every edit starts at offset 0 with nothing to remove until something has
        // been inserted.
        QTest::newRow("empty") << QString() << PositionEncoding::Utf16;
    }

    void linesKeptAcrossEdits()
    {
        QFETCH(QString, text);
        QFETCH(PositionEncoding, encoding);
        // The insertions include nothing, a lone CR or LF (which can split or complete a CR LF),
        // several breaks at once, and a surrogate pair.
        const QStringList inserts = {u""_s, u"\n"_s, u"\r"_s, u"\r\n"_s, u"x"_s, u"中\r"_s, u"\na\rb\r\n"_s, u"😀"_s};
        TextPositions kept(text, encoding);
        // A fixed seed makes the 400 rounds the same on every run, so a failure can be repeated.
        quint32 seed = 12345;
        const auto next = [&seed](quint32 bound) {
            seed = seed * 1103515245u + 12345u;
            // A linear congruential step; the low 8 bits are dropped before taking the remainder,
            // and a bound of 0 gives 0 instead of dividing by zero.
            return bound == 0 ? 0u : (seed >> 8) % bound;
        };
        for (int round = 0; round < 400; ++round) {
            // The start runs up to the text's size inclusive, so edits also append at the end.
            const qsizetype start = next(quint32(text.size() + 1));
            // Up to 3 characters are removed, but never past the end of the text.
            const qsizetype removed = std::min<qsizetype>(next(4), text.size() - start);
            const QString inserted = inserts[next(quint32(inserts.size()))];
            // The string is changed first; `edited` then gets the new text with the start, the
            // count removed and the count inserted.
            text.replace(start, removed, inserted);
            kept.edited(text, start, removed, inserted.size());
            // A table built from scratch on the edited text is the reference the kept one must
            // match.
            const TextPositions fresh(text, encoding);
            QCOMPARE(kept.lineCount(), fresh.lineCount());
            for (qsizetype offset = 0; offset <= text.size(); ++offset)
                QCOMPARE(kept.position(offset), fresh.position(offset));
            // Lines run one past the last line, and character 999 is past any line's end, so the
            // clamping of the kept table is compared as well.
            for (int line = 0; line <= fresh.lineCount(); ++line) {
                QCOMPARE(kept.offset({line, 0}), fresh.offset({line, 0}));
                QCOMPARE(kept.offset({line, 999}), fresh.offset({line, 999}));
            }
        }
    }

    // A document typed in at one place and then at others (its text split where it is typed,
    // put together when read) has the text and lines of the same edits made to a plain string.
    void typingSplitsTheText()
    {
        QString expected = kText.repeated(30);
        OpenDocument document(u"untitled:a"_s, expected, 1, PositionEncoding::Utf8);
        // The positions are read once before any edit, so the reads in the loop come after edits
        // to a document whose positions were already asked for.
        document.positions();
        quint32 seed = 99;
        const auto next = [&seed](quint32 bound) {
            seed = seed * 1103515245u + 12345u;
            return bound == 0 ? 0u : (seed >> 8) % bound;
        };
        const QStringList inserts = {u"x"_s, u"\r"_s, u"\n"_s, u"😀"_s, u""_s, u"ab\r\ncd"_s};
        // Typing starts in the middle of the 30 copies of kText.
        qsizetype at = expected.size() / 2;
        for (int round = 0; round < 300; ++round) {
            // Mostly typing on at one place; now and then somewhere else.
            if (next(10) == 0)
                at = next(quint32(expected.size() + 1));
            // In one round of five, 0 to 2 characters are removed at the place, clipped at the
            // text's end.
            const qsizetype removed = next(5) == 0 ? std::min<qsizetype>(next(3), expected.size() - at) : 0;
            const QString inserted = inserts[next(quint32(inserts.size()))];
            expected.replace(at, removed, inserted);
            // replace() takes a start and an end offset, where `edited` took a start and a count.
            document.replace(at, at + removed, inserted);
            // The place moves past what was inserted, as a cursor does when typing.
            at += inserted.size();
            const TextPositions fresh(expected, PositionEncoding::Utf8);
            // Each round checks only 8 offsets on each side of the place, clipped to the text,
            // which is where an edit's effects are closest.
            for (qsizetype offset = std::max<qsizetype>(0, at - 8); offset <= std::min(expected.size(), at + 8); ++offset)
                QCOMPARE(document.positions().position(offset), fresh.position(offset));
            // Rounds 0, 50, 100, 150, 200 and 250 also compare the whole text and every offset.
            if (round % 50 == 0) {
                QCOMPARE(document.text(), expected);
                for (qsizetype offset = 0; offset <= expected.size(); ++offset)
                    QCOMPARE(document.positions().position(offset), fresh.position(offset));
            }
        }
        QCOMPARE(document.text(), expected);
    }

    // A document's line ends, as the texts it inserts take them: its first line break.
    void lineBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lineBreak");
        // The text also has a CR LF later, but the first break, an LF, decides.
        QTest::newRow("LF") << u"a\nb\r\n"_s << u"\n"_s;
        QTest::newRow("CR LF") << u"a\r\nb\n"_s << u"\r\n"_s;
        QTest::newRow("CR") << u"a\rb"_s << u"\r"_s;
        // With no break in the text, the line break is LF.
        QTest::newRow("none") << u"ab"_s << u"\n"_s;
        QTest::newRow("a break first") << u"\r\n"_s << u"\r\n"_s;
    }

    void lineBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, lineBreak);
        OpenDocument document(u"untitled:a"_s, text, 1, PositionEncoding::Utf16);
        QCOMPARE(document.lineBreak(), lineBreak);
    }

    void changesApplied_data()
    {
        QTest::addColumn<QJsonObject>("change");
        QTest::addColumn<QString>("expected");
        // A range that starts and ends on one line, from one character to another.
        const auto range = [](int line, int from, int to) {
            return QJsonObject{{u"start"_s, QJsonObject{{u"line"_s, line}, {u"character"_s, from}}},
                               {u"end"_s, QJsonObject{{u"line"_s, line}, {u"character"_s, to}}}};
        };
        // A change with no range replaces the whole text.
        QTest::newRow("the whole text") << QJsonObject{{u"text"_s, u"new"_s}} << u"new"_s;
        QTest::newRow("the emoji replaced")
            << QJsonObject{{u"range"_s, range(1, 2, 4)}, {u"text"_s, u"!"_s}} << u"ab\r\n中文!x\rlast"_s;
        QTest::newRow("an insertion at a line's end")
            << QJsonObject{{u"range"_s, range(0, 2, 2)}, {u"text"_s, u"c"_s}} << u"abc\r\n中文😀x\rlast"_s;
        QTest::newRow("a line break deleted")
            << QJsonObject{{u"range"_s, QJsonObject{{u"start"_s, QJsonObject{{u"line"_s, 1}, {u"character"_s, 5}}},
                                                    {u"end"_s, QJsonObject{{u"line"_s, 2}, {u"character"_s, 0}}}}},
                           {u"text"_s, u""_s}}
            << u"ab\r\n中文😀xlast"_s;
    }

    void changesApplied()
    {
        QFETCH(QJsonObject, change);
        QFETCH(QString, expected);
        OpenDocument document(u"untitled:a"_s, kText, 1, PositionEncoding::Utf16);
        // applyChange reports whether it took the change; each of these changes is valid.
        QVERIFY(document.applyChange(change));
        QCOMPARE(document.text(), expected);
        // The lines follow the change.
        const TextPositions fresh(expected, PositionEncoding::Utf16);
        for (qsizetype offset = 0; offset <= expected.size(); ++offset)
            QCOMPARE(document.positions().position(offset), fresh.position(offset));
    }

    void localPaths_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << u"file:///srv/site/index.htm"_s << u"/srv/site/index.htm"_s;
        // Percent escapes are decoded, multi-byte UTF-8 sequences included.
        QTest::newRow("percent escapes") << u"file:///srv/my%20site/%E6%A8%A1%E6%9D%BF.htm"_s
                                         << u"/srv/my site/模板.htm"_s;
        // A URI with any scheme other than file gives a null string, not a path.
        QTest::newRow("another scheme") << u"untitled:Untitled-1"_s << QString();
    }

    void localPaths()
    {
        QFETCH(QString, uri);
        QFETCH(QString, path);
        QCOMPARE(LocalPath(uri), path);
    }
};

// A QCoreApplication with no GUI; it gives the event loop that QTRY_VERIFY and the queued signals
// need.
QTEST_GUILESS_MAIN(LspProtocolTest)
#include "tst_lspprotocol.moc"
