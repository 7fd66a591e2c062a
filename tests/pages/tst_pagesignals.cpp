// A page on its own, without the main window: what it cannot do itself it asks for through its
// signals, and nothing else happens (no box, no clipboard).
#include "app/EditBoxes.h"
#include "app/pages/CustomFieldsPage.h"
#include "app/pages/HomePage.h"
#include "support/MainWindowFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class PageSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void generateReportsItsFindings()
    {
        HomePage page;
        QSignalSpy changed(&page, &Page::outputChanged);
        QVERIFY(page.generate());
        QCOMPARE(changed.size(), 1);
        // The initial block has no error or warning; notes are findings too.
        for (const Finding &finding : changed[0][0].value<QList<Finding>>())
            QCOMPARE(finding.severity, Severity::Note);
    }

    void copyAsksForTheClipboard()
    {
        SetClipboardText(u"left alone"_s);
        HomePage page;
        page.generate();
        QSignalSpy copy(&page, &Page::copyRequested);
        page.findChild<QPushButton *>(u"copyArclistButton"_s)->click();
        QCOMPARE(copy.size(), 1);
        QVERIFY(copy[0][0].toString().startsWith(u"{dede:arclist"));
        QCOMPARE(copy[0][0].toString(), BoxText(*page.output()));
        const auto confirmation = copy[0][1].value<Message>();
        QCOMPARE(confirmation.text, u"复制成功！");
        QCOMPARE(confirmation.icon, MessageIcon::Information);
        QCOMPARE(ClipboardText(), u"left alone"); // the window copies, not the page
    }

    void messagesAreAskedForInOrderWithTheText()
    {
        HomePage page;
        page.findChild<QLineEdit *>(u"channelColumnIdEdit"_s)->setText(u"3"_s);
        page.findChild<QLineEdit *>(u"channelParentIdEdit"_s)->setText(u"4"_s);
        QSignalSpy messages(&page, &Page::messageRequested);
        page.findChild<QPushButton *>(u"generateChannelButton"_s)->click();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0][0].value<Message>().icon, MessageIcon::Warning);

        CustomFieldsPage fields;
        QSignalSpy fieldMessages(&fields, &Page::messageRequested);
        QSignalSpy changed(&fields, &Page::outputChanged);
        QVERIFY(fields.generate());
        QCOMPARE(fieldMessages.size(), 1);
        QCOMPARE(fieldMessages[0][0].value<Message>().title, u"频道类型ID(channelid)没有填");
        QCOMPARE(changed.size(), 1); // the block is written after the message
    }
};

QTEST_MAIN(PageSignalsTest)
#include "tst_pagesignals.moc"
