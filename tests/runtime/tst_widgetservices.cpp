// The property, message and clipboard services on real widgets.
#include "runtime/MessageBox.h"
#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A snippet with every kind of whitespace that must survive: CR LF, TABs, a leading space,
// trailing spaces, an empty line and a final line break.
const QString kSnippet = u" <div class=\"x\">\r\n\t\t\t<ul>\r\n             {dede:pagelist/}\r\n\r\n\t\t</div> \r\n"_s;

// Adds a multi-line box like the program's output boxes, so the services are tested apart from
// any page.
void addMultiLineBox(MainWindowFixture &f)
{
    // The box is parented to the group box 分组框1 so that a search of the window by object name
    // reaches it, and the window then owns and deletes it.
    auto *box = new QPlainTextEdit(f.widget(u"分组框1"));
    // The property services and the tests below find the box by this name, so it must match their
    // strings.
    box->setObjectName(u"编辑框_多行"_s);
}

} // namespace

// Each slot builds its own fixture, so a change one test makes to the window does not carry into
// the next; the clipboard, being the application's, is shared.
class WidgetServicesTest : public QObject {
    Q_OBJECT

private slots:
    // The same round trip runs on a multi-line box and on a single-line output box of the window.
    void contentSurvivesByteForByte_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("multi-line box") << u"编辑框_多行"_s;
        QTest::newRow("single-line output box") << u"编辑框_头尾"_s;
    }

    void contentSurvivesByteForByte()
    {
        QFETCH(QString, box);
        MainWindowFixture f;
        addMultiLineBox(f);
        // The snippet mixes CR LF, TABs, a leading space, trailing spaces and an empty line, and
        // must read back unchanged even though the multi-line box stores bare line feeds (see the
        // next test).
        WriteProperty(f.window(), box, Content, kSnippet);
        QCOMPARE(ReadProperty(f.window(), box, Content), kSnippet);
        QCOMPARE(ReadProperty(f.window(), box, Content), kSnippet); // every read, not just the first
    }

    void multiLineBoxHoldsLineFeedsInternally()
    {
        MainWindowFixture f;
        addMultiLineBox(f);
        // Writing "a\r\nb" leaves the widget holding "a\nb", which its document keeps as two
        // blocks; the CR is restored only when the box is read.
        WriteProperty(f.window(), u"编辑框_多行", Content, u"a\r\nb"_s);
        QCOMPARE(f.widget<QPlainTextEdit>(u"编辑框_多行")->toPlainText(), u"a\nb");
        QCOMPARE(f.widget<QPlainTextEdit>(u"编辑框_多行")->document()->blockCount(), 2);
    }

    void typedLinesReadBackWithCrLf()
    {
        MainWindowFixture f;
        addMultiLineBox(f);
        f.widget(u"编辑框_多行")->setFocus();
        // Typing goes through real key events to the focused box, so Return makes the box's own
        // line break, and content() returns it as CR LF: "ab", Return, "c" reads "ab\r\nc".
        QTest::keyClicks(f.widget(u"编辑框_多行"), u"ab"_s);
        QTest::keyClick(f.widget(u"编辑框_多行"), Qt::Key_Return);
        QTest::keyClicks(f.widget(u"编辑框_多行"), u"c"_s);
        QCOMPARE(f.content(u"编辑框_多行"), u"ab\r\nc");
    }

    void captionComboAndVisibility()
    {
        MainWindowFixture f;
        // One property name serves a label, a button and a group box; 隐藏我 and 头尾标签 are the
        // captions the window starts with.
        WriteProperty(f.window(), u"标签1", Caption, u"←点击复制"_s);
        QCOMPARE(f.widget<QLabel>(u"标签1")->text(), u"←点击复制");
        QCOMPARE(ReadProperty(f.window(), u"按钮1", Caption), u"隐藏我");
        QCOMPARE(ReadProperty(f.window(), u"分组框1", Caption), u"头尾标签");

        WriteProperty(f.window(), u"单选框2", Checked, true);
        QVERIFY(ReadProperty(f.window(), u"单选框2", Checked));

        // The window itself is addressed by its object name MainWindow; it starts visible because
        // the fixture shows it.
        QVERIFY(ReadProperty(f.window(), u"MainWindow", Visible));
        WriteProperty(f.window(), u"MainWindow", Visible, false);
        QVERIFY(!ReadProperty(f.window(), u"MainWindow", Visible));
    }

    void comboSelection()
    {
        MainWindowFixture f;
        auto *combo = new QComboBox(f.widget(u"分组框1"));
        combo->setObjectName(u"组合框_测试"_s);
        combo->addItems({u"a"_s, u"b"_s});
        // A combo box just filled selects its first item, so the index reads 0; writing -1 clears
        // the selection and reads back as -1.
        QCOMPARE(ReadProperty(f.window(), u"组合框_测试", SelectedIndex), 0);
        WriteProperty(f.window(), u"组合框_测试", SelectedIndex, 1);
        QCOMPARE(combo->currentIndex(), 1);
        WriteProperty(f.window(), u"组合框_测试", SelectedIndex, -1);
        QCOMPARE(ReadProperty(f.window(), u"组合框_测试", SelectedIndex), -1);
    }

    // Each row pairs a style number with the QMessageBox icon it must give; a null title falls
    // back to the program's name.
    void messageBoxIconsAndTitles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("expectedTitle");
        QTest::newRow("0 no icon, titled") << 0 << u"复制"_s << int(QMessageBox::NoIcon) << u"复制"_s;
        QTest::newRow("16 error") << 16 << u"频道类型ID(channelid)没有填"_s << int(QMessageBox::Critical)
                                  << u"频道类型ID(channelid)没有填"_s;
        QTest::newRow("48 warning") << 48 << u"t"_s << int(QMessageBox::Warning) << u"t"_s;
        QTest::newRow("64 information, no title") << 64 << QString() << int(QMessageBox::Information)
                                                  << u"Vellumark"_s;
    }

    void messageBoxIconsAndTitles()
    {
        QFETCH(int, style);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QString, expectedTitle);
        // The box is inspected without being run, so icon, title, text and buttons can be checked
        // directly; every style must give one OK button.
        const auto box = MakeMessageBox(u"复制成功！"_s, style, title, nullptr);
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(box->windowTitle(), expectedTitle);
        QCOMPARE(box->text(), u"复制成功！");
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    }

    void realMessageBoxIsModalAndReturnsWhenClosed()
    {
        bool sawBox = false;
        // A zero timer fires only once an event loop runs, so the lambda executes inside
        // ShowMessage's modal loop, finds the box as the active modal widget and presses OK, which
        // lets ShowMessage return.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            // sawBox can only become true inside that loop, so the check after ShowMessage proves
            // the box appeared modal with the expected text.
            sawBox = box->isModal() && box->text() == u"请选择样式。";
            box->button(QMessageBox::Ok)->click();
        });
        ShowMessage(u"请选择样式。"_s, NoIcon);
        QVERIFY(sawBox);
    }

    void recorderAnswersWithoutALoop()
    {
        // While the recorder exists, ShowMessage is expected to record each message and call
        // onMessage instead of opening a box, so both calls return at once.
        MessageRecorder recorder;
        QString seen;
        recorder.onMessage = [&](const ShownMessage &m) { seen = m.text; };
        ShowMessage(u"a"_s, InformationIcon);
        ShowMessage(u"b"_s, NoIcon, u"复制"_s);
        QCOMPARE(recorder.messages.size(), 2);
        QCOMPARE(seen, u"b");
        // A message shown without a title keeps a null title, not an empty one.
        QVERIFY(recorder.messages[0].title.isNull());
        QCOMPARE(recorder.messages[0].style, InformationIcon);
        QCOMPARE(recorder.messages[1].title, u"复制");
    }

    void clipboardKeepsCrLf()
    {
        // The clipboard must keep CR LF as well; setting a null text afterwards reads back as an
        // empty text.
        SetClipboardText(kSnippet);
        QCOMPARE(ClipboardText(), kSnippet);
        SetClipboardText(QString());
        QCOMPARE(ClipboardText(), QString());
    }
};

// QTEST_MAIN creates the application object the widgets and the clipboard need, then runs each
// private slot in declaration order.
QTEST_MAIN(WidgetServicesTest)
#include "tst_widgetservices.moc"
