// The window with a DedeCMS site opened: its id boxes offer the site's columns and models by
// name, say what an id typed names, and the site is remembered across a restart. The site is a
// folder and an SQLite database the test makes.
#include "app/Preferences.h"
#include "support/MainWindowFixture.h"
#include "support/PrivateSettings.h"
#include "support/SiteFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QCompleter>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A site folder with its SQLite database, UTF-8.
struct SqliteSite {
    QTemporaryDir dir;
    SqliteSite()
    {
        sitefixture::MakeSiteFolder(dir.path(), sitefixture::SqliteCommon("site"));
        sitefixture::MakeSqliteDatabase(dir.filePath(u"data/site.db"_s), sitefixture::Rows::Small);
    }
};

bool OpenAndWait(MainWindow &window, const QString &root)
{
    QSignalSpy loaded(&window, &MainWindow::siteLoaded);
    window.openSite(root);
    return !loaded.isEmpty() || loaded.wait(15000);
}

// The lines the box's completer lists for what is typed into it, as the user types it.
QStringList Offered(MainWindowFixture &f, const QString &box, const QString &typed)
{
    auto *edit = f.widget<QLineEdit>(box);
    edit->setFocus();
    edit->clear();
    // Chinese comes through an input method: its commit is what the box receives.
    QInputMethodEvent commit;
    commit.setCommitString(typed);
    QApplication::sendEvent(edit, &commit);
    QStringList lines;
    if (!edit->completer())
        return lines;
    const QAbstractItemModel *model = edit->completer()->completionModel();
    for (int row = 0; row < model->rowCount(); ++row)
        lines << model->index(row, 0).data().toString();
    return lines;
}

} // namespace

class SiteWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UsePrivateSettingsFolder(); }

    // Without a site the boxes are plain boxes.
    void noSite()
    {
        MainWindowFixture f;
        QVERIFY(!f.widget<QLineEdit>(u"arclistColumnIdEdit")->completer());
        QVERIFY(!f.window().site());
    }

    // The column boxes offer the columns by name, part of a name or id; the one taken puts its
    // id into the box, and the status line and tooltip say what the id names. The charset is
    // the site's.
    void columnsByName()
    {
        SqliteSite site;
        MainWindowFixture f;
        QCOMPARE(f.window().siteCharset(), HeaderBytes::Gbk);
        QVERIFY(OpenAndWait(f.window(), site.dir.path()));
        QCOMPARE(f.window().statusBar()->currentMessage(),
                 u"已打开网站 %1：5 个栏目，2 个模型"_s.arg(QDir::toNativeSeparators(site.dir.path())));
        QCOMPARE(f.window().siteCharset(), HeaderBytes::Utf8);

        f.window().setCurrentPage(0);
        QCOMPARE(Offered(f, u"arclistColumnIdEdit"_s, u"公司"_s), QStringList{u"  公司动态 · 2 · 普通文章"_s});
        QCOMPARE(Offered(f, u"arclistColumnIdEdit"_s, u"图片"_s), QStringList{u"产品展示 · 5 · 图片集"_s});
        QCOMPARE(Offered(f, u"channelParentIdEdit"_s, u"1"_s), QStringList{u"新闻中心 · 1 · 普通文章（封面）"_s});

        auto *box = f.widget<QLineEdit>(u"arclistColumnIdEdit");
        Offered(f, u"arclistColumnIdEdit"_s, u"公司"_s);
        QAbstractItemView *popup = box->completer()->popup();
        QTRY_VERIFY(popup->isVisible());
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(box->text(), u"2"_s);
        QCOMPARE(box->toolTip(), u"公司动态（普通文章）"_s);
        QCOMPARE(f.window().statusBar()->currentMessage(), u"栏目ID 2：公司动态（普通文章）"_s);
        // The tag written takes the id.
        f.click(u"generateArclistButton");
        QVERIFY(f.content(u"arclistOutput").startsWith(u"{dede:arclist typeid=2 "_s));
    }

    // A page built after the site was read offers it too; the model box offers the models.
    void pageBuiltLater()
    {
        SqliteSite site;
        MainWindowFixture f(MainWindowFixture::Pages::BuiltWhenShown);
        QVERIFY(OpenAndWait(f.window(), site.dir.path()));
        f.window().setCurrentPage(4); // 自定义字段
        QCOMPARE(Offered(f, u"addfieldsChannelTypeEdit"_s, u"image"_s), QStringList{u"图片集 · 2 · image"_s});
        QCOMPARE(Offered(f, u"addfieldsColumnIdEdit"_s, u"动态"_s), QStringList{u"  公司动态 · 2 · 普通文章"_s});
        // The field boxes offer the fields of the model typed, of every model while none is.
        f.type(u"addfieldsChannelTypeEdit", QString());
        QCOMPARE(Offered(f, u"fieldName1Edit"_s, u"r"_s),
                 (QStringList{u"作者 · author · text · 普通文章"_s, u"imgurls · imgurls · img · 图片集"_s}));
        f.type(u"addfieldsChannelTypeEdit", u"1"_s);
        QCOMPARE(Offered(f, u"fieldName2Edit"_s, u"r"_s), QStringList{u"作者 · author · text"_s});
    }

    // "选择字段…" lists the fields of the model named (of every model while none is) to tick;
    // those ticked fill the field boxes in the list's order, the others emptied. Without a site
    // the button is not there.
    void fieldsTicked()
    {
        SqliteSite site;
        MainWindowFixture f;
        f.window().setCurrentPage(4);
        auto *button = f.widget<QPushButton>(u"pickFieldsButton");
        QVERIFY(!button->isVisible());
        QVERIFY(OpenAndWait(f.window(), site.dir.path()));
        QVERIFY(button->isVisible());
        f.type(u"fieldName3Edit", u"typed"_s);
        f.type(u"fieldName1Edit", u"author"_s);
        // The picker open now (one closed before may be waiting to be deleted).
        const auto picker = [&f]() -> QDialog * {
            for (QDialog *dialog : f.window().findChildren<QDialog *>(u"fieldPickerDialog"_s)) {
                if (dialog->isVisible())
                    return dialog;
            }
            return nullptr;
        };
        f.click(u"pickFieldsButton");
        QVERIFY(picker());
        auto *list = picker()->findChild<QListWidget *>(u"fieldPickerList"_s);
        QStringList shown;
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text() + (list->item(row)->checkState() == Qt::Checked ? u" ✓"_s : QString());
        QCOMPARE(shown, (QStringList{u"正文 · body · htmltext · 普通文章"_s, u"作者 · author · text · 普通文章 ✓"_s,
                                     u"imgurls · imgurls · img · 图片集"_s}));
        list->item(0)->setCheckState(Qt::Checked);
        list->item(2)->setCheckState(Qt::Checked);
        picker()->accept();
        QCOMPARE((QStringList{f.content(u"fieldName1Edit"), f.content(u"fieldName2Edit"), f.content(u"fieldName3Edit"),
                              f.content(u"fieldName4Edit"), f.content(u"fieldName5Edit")}),
                 (QStringList{u"body"_s, u"author"_s, u"imgurls"_s, QString(), QString()}));

        // The model named: its fields only.
        f.type(u"addfieldsChannelTypeEdit", u"2"_s);
        f.click(u"pickFieldsButton");
        QVERIFY(picker());
        list = picker()->findChild<QListWidget *>(u"fieldPickerList"_s);
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), u"imgurls · imgurls · img"_s);
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        picker()->reject();
        f.window().openSite(QString());
        QVERIFY(!button->isVisible());
    }

    // A change to the site's files reads the site again: here its database becomes another.
    void siteFilesWatched()
    {
        SqliteSite site;
        sitefixture::MakeSqliteDatabase(site.dir.filePath(u"data/other.db"_s), sitefixture::Rows::Cycle);
        MainWindowFixture f;
        QVERIFY(OpenAndWait(f.window(), site.dir.path()));
        QCOMPARE(f.window().site()->columns.size(), 5);
        QSignalSpy loaded(&f.window(), &MainWindow::siteLoaded);
        writeAll(site.dir.filePath(u"data/common.inc.php"_s), sitefixture::SqliteCommon("other"));
        QTRY_VERIFY_WITH_TIMEOUT(f.window().site() && f.window().site()->columns.size() == 9, 15000);
    }

    // A folder that is no site, and a site whose database is missing: the status line says
    // what failed, and the boxes stay plain.
    void failures()
    {
        QTemporaryDir empty;
        SqliteSite site;
        QFile::remove(site.dir.filePath(u"data/site.db"_s));
        MainWindowFixture f;
        QVERIFY(OpenAndWait(f.window(), empty.path()));
        QVERIFY2(f.window().statusBar()->currentMessage().startsWith(u"没有打开网站："_s + QDir::toNativeSeparators(empty.path())),
                 qPrintable(f.window().statusBar()->currentMessage()));
        QVERIFY(!f.widget<QLineEdit>(u"arclistColumnIdEdit")->completer());
        QVERIFY(OpenAndWait(f.window(), site.dir.path()));
        QVERIFY2(f.window().statusBar()->currentMessage().startsWith(
                     u"已打开网站 %1，但数据库没有读到："_s.arg(QDir::toNativeSeparators(site.dir.path()))),
                 qPrintable(f.window().statusBar()->currentMessage()));
        QVERIFY(!f.widget<QLineEdit>(u"arclistColumnIdEdit")->completer());
    }

    // The site opened is remembered, and read again after the next start's first paint.
    void rememberedAcrossARestart()
    {
        SqliteSite site;
        {
            MainWindowFixture f;
            QVERIFY(OpenAndWait(f.window(), site.dir.path()));
            SavePreferences(f.window());
        }
        MainWindowFixture f;
        QSignalSpy loaded(&f.window(), &MainWindow::siteLoaded);
        RestorePreferences(f.window());
        QCOMPARE(f.window().siteRoot(), site.dir.path());
        f.window().completeStartUp(); // already complete in the fixture: reads nothing again
        f.window().openSite(f.window().siteRoot());
        QVERIFY(loaded.wait(15000));
        QVERIFY(f.widget<QLineEdit>(u"arclistColumnIdEdit")->completer());
        f.window().openSite(QString());
        SavePreferences(f.window());
    }
};

QTEST_MAIN(SiteWindowTest)
#include "tst_sitewindow.moc"
