// Header and footer tags: seven picks into headerFooterOutput and the copy button beside it.
#include "app/FormWidgets.h"
#include "support/MainWindowFixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test builds its own fixture, so the label, box and radios start from their initial state
// every time.
class HeaderFooterPickersTest : public QObject {
    Q_OBJECT

private slots:
    void initialState()
    {
        MainWindowFixture f;
        QCOMPARE(f.content(u"headerFooterOutput"), QString());
        // The label starts as "输 出" before any pick.
        QCOMPARE(f.widget<QLabel>(u"headerFooterOutputLabel")->text(), u"输 出");
        // Pink, at a lightness that reads on the theme's background.
        QCOMPARE(f.widget<AccentLabel>(u"headerFooterOutputLabel")->accent(), QColor(255, 80, 128));
        // Only radios that are direct children of the group are checked, not deeper descendants.
        for (auto *radio : f.widget(u"headerFooterGroup")->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(!radio->isChecked(), qPrintable(radio->objectName()));
    }

    void pick_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("label");
        // Every pick but friend links changes the label to this pointer text.
        const QString pointer = u"←点击复制"_s;
        QTest::newRow("site name") << u"siteNamePick"_s << u"网站名称"_s << u"{dede:global.cfg_webname/}"_s << pointer;
        QTest::newRow("site address") << u"siteUrlPick"_s << u"网站地址"_s << u"{dede:global.cfg_cmsurl/}"_s << pointer;
        QTest::newRow("keywords") << u"siteKeywordsPick"_s << u"默认关键字"_s << u"{dede:global.cfg_keywords/}"_s
                                  << pointer;
        QTest::newRow("description") << u"siteDescriptionPick"_s << u"站点描述"_s << u"{dede:global.cfg_description/}"_s
                                     << pointer;
        QTest::newRow("rights") << u"siteCopyrightPick"_s << u"网站版权"_s << u"{dede:global.cfg_powerby/}"_s << pointer;
        QTest::newRow("record number") << u"siteRecordNumberPick"_s << u"网站备案号"_s << u"{dede:global.cfg_beian/}"_s
                                       << pointer;
        // In a fresh window, friend links leaves the label at its initial text instead of setting
        // the pointer.
        QTest::newRow("friendly links first keep the label") << u"friendLinksPick"_s << u"友情链接"_s
                                                             << u"{dede:flink row='24'/}"_s << u"输 出"_s;
    }

    void pick()
    {
        QFETCH(QString, radio);
        QFETCH(QString, caption);
        QFETCH(QString, tag);
        QFETCH(QString, label);
        MainWindowFixture f;
        QCOMPARE(f.widget<QRadioButton>(radio)->text(), caption);
        // Hand text is typed first, so the compare after the click shows the tag replaces it.
        f.type(u"headerFooterOutput", u"typed by hand"_s);
        f.click(radio);
        QVERIFY(f.widget<QRadioButton>(radio)->isChecked());
        QCOMPARE(f.content(u"headerFooterOutput"), tag);
        // The label the click leaves behind, which depends on which button was picked.
        QCOMPARE(f.widget<QLabel>(u"headerFooterOutputLabel")->text(), label);
        QVERIFY(f.messages.messages.isEmpty());
    }

    void laterPicksReplaceAndLabelStays()
    {
        MainWindowFixture f;
        f.click(u"siteNamePick");
        f.click(u"friendLinksPick");
        QCOMPARE(f.content(u"headerFooterOutput"), u"{dede:flink row='24'/}");
        // Once an earlier pick has set the pointer, friend links does not put "输 出" back.
        QCOMPARE(f.widget<QLabel>(u"headerFooterOutputLabel")->text(), u"←点击复制");
        // The radios exclude each other within the group.
        QVERIFY(!f.widget<QRadioButton>(u"siteNamePick")->isChecked());
        f.click(u"siteRecordNumberPick");
        QCOMPARE(f.content(u"headerFooterOutput"), u"{dede:global.cfg_beian/}");
    }

    void copy_data()
    {
        QTest::addColumn<QString>("typed");
        // A null QString marks the empty-box row, and the test then skips typing.
        QTest::newRow("empty box") << QString();
        // Leading and trailing spaces, Chinese and a lone quote, to show the copy keeps text
        // exactly as typed.
        QTest::newRow("typed text") << u" {dede:global.cfg_webname/} 我的 '"_s;
    }

    void copy()
    {
        QFETCH(QString, typed);
        MainWindowFixture f;
        // A known clipboard text, so finding it unchanged proves that nothing was copied.
        SetClipboardText(u"previous"_s);
        if (!typed.isNull())
            f.type(u"headerFooterOutput", typed);
        f.click(u"copyHeaderFooterButton");
        // An empty box copies nothing and asks for no message. This branch then ends the test.
        if (typed.isNull()) { // an empty box: nothing copied, no success
            QCOMPARE(ClipboardText(), u"previous"_s);
            QVERIFY(f.messages.messages.isEmpty());
            return;
        }
        // The clipboard holds the box text exactly as typed.
        QCOMPARE(ClipboardText(), typed);
        QCOMPARE(f.messages.messages.size(), 1);
        QCOMPARE(f.messages.messages[0].text, u"复制成功！");
        QCOMPARE(f.messages.messages[0].icon, MessageIcon::Information);
        QVERIFY(f.messages.messages[0].title.isNull());
    }

    void copyAfterPick()
    {
        MainWindowFixture f;
        f.click(u"siteDescriptionPick");
        f.click(u"copyHeaderFooterButton");
        // Copying right after a pick puts the picked tag on the clipboard.
        QCOMPARE(ClipboardText(), u"{dede:global.cfg_description/}");
    }
};

QTEST_MAIN(HeaderFooterPickersTest)
#include "tst_headerfooterpickers.moc"
