// Edit boxes, message boxes and the clipboard on real widgets: the texts the program writes
// must come back, and go out, byte for byte.
#include "app/EditBoxes.h"
#include "app/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A snippet with every kind of whitespace that must survive: CR LF, TABs, a leading space,
// trailing spaces, an empty line and a final line break.
const QString kSnippet = u" <div class=\"x\">\r\n\t\t\t<ul>\r\n             {dede:pagelist/}\r\n\r\n\t\t</div> \r\n"_s;

} // namespace

class EditBoxesAndMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void textSurvivesByteForByte_data()
    {
        QTest::addColumn<bool>("multiLine");
        QTest::newRow("multi-line box") << true;
        QTest::newRow("single-line box") << false;
    }

    void textSurvivesByteForByte()
    {
        QFETCH(bool, multiLine);
        std::unique_ptr<QWidget> box;
        if (multiLine)
            box = std::make_unique<QPlainTextEdit>();
        else
            box = std::make_unique<QLineEdit>();
        SetBoxText(*box, kSnippet);
        QCOMPARE(BoxText(*box), kSnippet);
        QCOMPARE(BoxText(*box), kSnippet); // every read, not just the first
    }

    // A line past kLongLine characters is broken anywhere on screen, where Qt's breaking at word
    // boundaries would take time growing with the square of its length; the text keeps every
    // character, and an ordinary text is broken at word boundaries again.
    void longLinesBreakAnywhere()
    {
        QPlainTextEdit box;
        const QString giant = u"{dede:arclist typeid="_s + QString(kLongLine + 1, u'7') + u" row=10}\r\n{/dede:arclist}"_s;
        SetPlainText(box, giant);
        QCOMPARE(box.wordWrapMode(), QTextOption::WrapAnywhere);
        QCOMPARE(PlainText(box), giant);
        const QString ordinary = u"{dede:arclist typeid="_s + QString(kLongLine - 30, u'7') + u"}\r\n{/dede:arclist}"_s;
        SetPlainText(box, ordinary);
        QCOMPARE(box.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QCOMPARE(PlainText(box), ordinary);
    }

    void multiLineBoxHoldsLineFeedsInternally()
    {
        QPlainTextEdit box;
        SetPlainText(box, u"a\r\nb"_s);
        QCOMPARE(box.toPlainText(), u"a\nb");
        QCOMPARE(box.document()->blockCount(), 2);
    }

    void typedLinesReadBackWithCrLf()
    {
        QPlainTextEdit box;
        box.show();
        box.setFocus();
        QTest::keyClicks(&box, u"ab"_s);
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClicks(&box, u"c"_s);
        QCOMPARE(PlainText(box), u"ab\r\nc");
    }

    void messageBoxIconsAndTitles_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("boxIcon");
        QTest::addColumn<QString>("expectedTitle");
        QTest::newRow("no icon, titled") << int(MessageIcon::None) << u"复制"_s << int(QMessageBox::NoIcon) << u"复制"_s;
        QTest::newRow("critical") << int(MessageIcon::Critical) << u"频道类型ID(channelid)没有填"_s
                                  << int(QMessageBox::Critical) << u"频道类型ID(channelid)没有填"_s;
        QTest::newRow("warning") << int(MessageIcon::Warning) << u"t"_s << int(QMessageBox::Warning) << u"t"_s;
        QTest::newRow("information, no title") << int(MessageIcon::Information) << QString()
                                               << int(QMessageBox::Information) << u"Vellumark"_s;
    }

    void messageBoxIconsAndTitles()
    {
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(int, boxIcon);
        QFETCH(QString, expectedTitle);
        const auto box = MakeMessageBox({u"复制成功！"_s, MessageIcon(icon), title}, nullptr);
        QCOMPARE(int(box->icon()), boxIcon);
        QCOMPARE(box->windowTitle(), expectedTitle);
        QCOMPARE(box->text(), u"复制成功！");
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    }

    void realMessageBoxIsModalAndReturnsWhenClosed()
    {
        bool sawBox = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            sawBox = box->isModal() && box->text() == u"请选择样式。";
            box->button(QMessageBox::Ok)->click();
        });
        QWidget window;
        MessagePresenter presenter(&window);
        presenter.present({u"请选择样式。"_s, MessageIcon::None, QString()});
        QVERIFY(sawBox);
    }

    // Every message to a window comes in the same box, set anew: no box is left behind.
    void messagesToAWindowReuseOneBox()
    {
        QWidget window;
        window.show();
        QList<QMessageBox *> boxes;
        QStringList texts;
        const auto answer = [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            boxes << box;
            texts << box->windowTitle() + u' ' + box->text() + u' ' + QString::number(box->icon());
            box->button(QMessageBox::Ok)->click();
        };
        MessagePresenter presenter(&window);
        QTimer::singleShot(0, answer);
        presenter.present({u"复制成功！"_s, MessageIcon::Information, QString()});
        QTimer::singleShot(0, answer);
        presenter.present({u"搞混了！"_s, MessageIcon::Warning, u"失败"_s});
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0], boxes[1]);
        QCOMPARE(texts, QStringList({u"Vellumark 复制成功！ %1"_s.arg(int(QMessageBox::Information)),
                                     u"失败 搞混了！ %1"_s.arg(int(QMessageBox::Warning))}));
        QCOMPARE(window.findChildren<QMessageBox *>().size(), 1);
    }

    // Without boxes, each message is announced and answered at once, without an event loop.
    void presenterWithoutBoxesAnswersWithoutALoop()
    {
        QWidget window;
        MessagePresenter presenter(&window);
        presenter.setShowsBoxes(false);
        QList<Message> seen;
        connect(&presenter, &MessagePresenter::presented, this, [&](const Message &m) { seen.append(m); });
        presenter.present({u"a"_s, MessageIcon::Information, QString()});
        presenter.present({u"b"_s, MessageIcon::None, u"复制"_s});
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[1].text, u"b");
        QVERIFY(seen[0].title.isNull());
        QCOMPARE(seen[0].icon, MessageIcon::Information);
        QCOMPARE(seen[1].title, u"复制");
        QVERIFY(window.findChildren<QMessageBox *>().isEmpty());
    }

    // A copy confirmation offers "不再提示", unticked each time; the answer is whether it was
    // ticked. A message after it comes without the check box.
    void copyConfirmationOffersToStopThem_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::newRow("ticked") << true;
        QTest::newRow("left alone") << false;
    }

    void copyConfirmationOffersToStopThem()
    {
        QFETCH(bool, tick);
        QWidget window;
        window.show();
        QStringList seen;
        const auto answer = [&](bool tickIt) {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            const QCheckBox *check = box->checkBox();
            seen << box->text() + u' '
                        + (check && check->isVisible() ? check->text() + (check->isChecked() ? u" ☑"_s : u" ☐"_s)
                                                       : u"-"_s);
            if (tickIt)
                box->checkBox()->click();
            box->button(QMessageBox::Ok)->click();
        };
        MessagePresenter presenter(&window);
        QTimer::singleShot(0, this, [&] { answer(tick); });
        const bool quiet = presenter.confirmCopy({u"复制成功！"_s, MessageIcon::Information, QString()});
        QTimer::singleShot(0, this, [&] { answer(false); });
        const bool quietAgain = presenter.confirmCopy({u"复制成功！"_s, MessageIcon::Information, QString()});
        QTimer::singleShot(0, this, [&] { answer(true); });
        presenter.present({u"请选择样式。"_s, MessageIcon::None, QString()});
        QCOMPARE(quiet, tick);
        QCOMPARE(quietAgain, false);
        QCOMPARE(seen, QStringList({u"复制成功！ 不再提示 ☐"_s, u"复制成功！ 不再提示 ☐"_s, u"请选择样式。 -"_s}));
    }

    void clipboardKeepsCrLf()
    {
        QGuiApplication::clipboard()->setText(kSnippet);
        QCOMPARE(QGuiApplication::clipboard()->text(), kSnippet);
    }
};

QTEST_MAIN(EditBoxesAndMessagesTest)
#include "tst_editboxesandmessages.moc"
