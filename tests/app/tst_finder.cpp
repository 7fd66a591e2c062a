// The finder on the real window, driven by the keyboard: Ctrl+K or Ctrl+F from anywhere, a query
// typed into it, Up and Down, Return, Escape and clicks.
#include "app/Finder.h"
#include "core/SnippetCatalogue.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

QTabWidget *tabs(QWidget &window)
{
    return window.findChild<QTabWidget *>(u"pageTabs"_s);
}

// Sends Ctrl+K (or Ctrl+F) to the focused widget of the active window, shortcuts included.
void pressFinderKey(QWidget &window, QWidget *focus, Qt::Key key = Qt::Key_K)
{
    window.activateWindow();
    focus->setFocus();
    QApplication::processEvents();
    QTest::keyClick(focus, key, Qt::ControlModifier);
}

Finder *finder(QWidget &window)
{
    return window.findChild<Finder *>();
}

// The finder's query box once it is open with the keyboard's focus in it; null otherwise.
QLineEdit *openQuery(QWidget &window, QWidget *focus, Qt::Key key = Qt::Key_K)
{
    pressFinderKey(window, focus, key);
    Finder *open = finder(window);
    if (!open || !open->isVisible() || QApplication::focusWidget() != open->queryBox())
        return nullptr;
    return open->queryBox();
}

// Types the text into the focused box one key at a time, as a keyboard delivers it: Latin
// letters with their keys, other characters as the text of their key.
void typeKeys(QWidget *box, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(box, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
    }
}

QStringList listedCaptions(QWidget &window)
{
    QStringList captions;
    for (const FinderEntry &entry : finder(window)->listed())
        captions << entry.caption;
    return captions;
}

int currentRow(QWidget &window)
{
    QTreeWidget *results = finder(window)->results();
    return results->indexOfTopLevelItem(results->currentItem());
}

// Moves the selection down to the entry with this caption and page; false when it is not listed.
bool selectListed(QWidget &window, QLineEdit *query, const QString &caption, const QString &place)
{
    const QList<FinderEntry> listed = finder(window)->listed();
    int row = 0;
    while (row < listed.size() && (listed[row].caption != caption || listed[row].place != place))
        ++row;
    if (row == listed.size())
        return false;
    for (int step = currentRow(window); step < row; ++step)
        QTest::keyClick(query, Qt::Key_Down);
    return currentRow(window) == row;
}

// What a user can see change: every edit box, the checked radio buttons and the page shown.
struct WindowState {
    QHash<QString, QString> boxes;
    QStringList checked;
    int page = 0;
    bool operator==(const WindowState &) const = default;
};

// A box that claims Ctrl+K and Ctrl+F for itself, as edit boxes do under desktops whose keys
// follow Emacs (Ctrl+K deletes to the end of the line): it asks for them before any shortcut.
class ClaimingBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride && claims(static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        return QLineEdit::event(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (claims(event))
            clear();
        else
            QLineEdit::keyPressEvent(event);
    }

private:
    static bool claims(const QKeyEvent *key)
    {
        return key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_K || key->key() == Qt::Key_F);
    }
};

WindowState stateOf(MainWindowFixture &f)
{
    WindowState state{.boxes = f.editBoxContents(), .checked = {}, .page = tabs(f.window())->currentIndex()};
    for (const QRadioButton *radio : f.window().findChildren<QRadioButton *>()) {
        if (radio->isChecked())
            state.checked << radio->objectName();
    }
    state.checked.sort();
    return state;
}

} // namespace

class FinderTest : public QObject {
    Q_OBJECT

private slots:
    void opensFromAnywhere_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("focus"); // empty: the page itself
        for (const auto &[key, name] : {std::pair{Qt::Key_K, "Ctrl+K"}, std::pair{Qt::Key_F, "Ctrl+F"}}) {
            QTest::addRow("%s on the home page", name) << int(key) << 0 << QString();
            QTest::addRow("%s in a single-line box", name) << int(key) << 0 << u"arclistColumnIdEdit"_s;
            QTest::addRow("%s in a multi-line box", name) << int(key) << 2 << u"contentOutput"_s;
            QTest::addRow("%s on a radio button", name) << int(key) << 5 << u"uchomeBlogsPick"_s;
            QTest::addRow("%s in the custom fields' box", name) << int(key) << 4 << u"addfieldsOutput"_s;
            QTest::addRow("%s on the contact page", name) << int(key) << 6 << QString();
        }
    }

    void opensFromAnywhere()
    {
        QFETCH(int, key);
        QFETCH(int, page);
        QFETCH(QString, focus);
        MainWindowFixture f;
        tabs(f.window())->setCurrentIndex(page);
        QWidget *from = focus.isEmpty() ? tabs(f.window())->currentWidget() : f.widget(focus);
        if (auto *line = qobject_cast<QLineEdit *>(from))
            line->setCursorPosition(0); // a box that took Ctrl+K would delete its whole text
        const WindowState before = stateOf(f);
        QLineEdit *query = openQuery(f.window(), from, Qt::Key(key));
        QVERIFY(query);
        QCOMPARE(stateOf(f), before);
        QTest::keyClick(query, Qt::Key_Escape);
        QVERIFY(!finder(f.window())->isVisible());
        QCOMPARE(stateOf(f), before);
        if (!focus.isEmpty())
            QCOMPARE(QApplication::focusWidget(), from); // back where it was
    }

    void opensFromABoxThatClaimsTheKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+K") << int(Qt::Key_K);
        QTest::newRow("Ctrl+F") << int(Qt::Key_F);
    }

    void opensFromABoxThatClaimsTheKeys()
    {
        QFETCH(int, key);
        MainWindowFixture f;
        auto *box = new ClaimingBox(u"keep me"_s, tabs(f.window())->currentWidget());
        box->show();
        QVERIFY(openQuery(f.window(), box, Qt::Key(key)));
        QCOMPARE(box->text(), u"keep me");
    }

    void summaryPickIsAClickOnItsRadioButton()
    {
        MainWindowFixture f;
        QLineEdit *query = openQuery(f.window(), tabs(f.window())->currentWidget());
        QVERIFY(query);
        typeKeys(query, u"摘要"_s);
        QCOMPARE(query->text(), u"摘要");
        const QStringList captions = listedCaptions(f.window());
        QVERIFY2(captions.contains(u"文章摘要"), qPrintable(captions.join(u", ")));

        // The list shows the caption, the page and group, and the first line of the text.
        QVERIFY(selectListed(f.window(), query, u"文章摘要"_s, u"内容标签 › 内容通用"_s));
        const QTreeWidgetItem *item = finder(f.window())->results()->currentItem();
        const QString text = SnippetCatalogue::instance().text(u"content/description");
        QCOMPARE(item->text(0), u"文章摘要");
        QCOMPARE(item->text(1), u"内容标签 › 内容通用");
        QCOMPARE(item->text(2), text.split(u"\r\n"_s).first().trimmed());

        QTest::keyClick(query, Qt::Key_Return);
        QVERIFY(!finder(f.window())->isVisible());
        QCOMPARE(tabs(f.window())->tabText(tabs(f.window())->currentIndex()), u"内容标签");
        QVERIFY(f.checked(u"descriptionPick"));
        QCOMPARE(f.content(u"contentOutput"), text);
        QCOMPARE(QApplication::focusWidget(), f.widget(u"descriptionPick"));

        // Exactly what a click on the radio button does.
        MainWindowFixture clicked;
        clicked.click(u"descriptionPick");
        QCOMPARE(stateOf(f), stateOf(clicked));
    }

    void findsByTheTextItWrites_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected"); // a caption that must be listed
        QTest::newRow("pubdate") << u"pubdate"_s << u"发布时间"_s;
        QTest::newRow("PubDate, any case") << u"PubDate"_s << u"上传日期"_s;
        QTest::newRow("uchome") << u"uchome"_s << u"UCHOME最新日志"_s;
        QTest::newRow("uchome_blog, only in the text") << u"uchome_blog"_s << u"UCHOME最新日志"_s;
        QTest::newRow("摘要") << u"摘要"_s << u"内容摘要"_s;
        QTest::newRow("a builder by its tag") << u"{dede:channel"_s << u"导航栏目（channel）"_s;
        QTest::newRow("a builder by its words") << u"addfields"_s << u"自定义字段（addfields）"_s;
        QTest::newRow("spaces around the query") << u"  pubdate "_s << u"发布时间"_s;
        QTest::newRow("spaces around a caption word") << u" 摘要  "_s << u"内容摘要"_s;
    }

    void findsByTheTextItWrites()
    {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        MainWindowFixture f;
        QLineEdit *box = openQuery(f.window(), tabs(f.window())->currentWidget());
        QVERIFY(box);
        typeKeys(box, query);
        QCOMPARE(box->text(), query);
        const QList<FinderEntry> listed = finder(f.window())->listed();
        QVERIFY2(listedCaptions(f.window()).contains(expected), qPrintable(listedCaptions(f.window()).join(u", ")));
        // Everything listed answers the query (without the spaces around it) or a word for the
        // same thing, and everything that holds the query is listed; entries whose caption holds
        // it come before the others.
        const QString words = query.trimmed();
        QStringList answering;
        for (const FinderEntry &entry : FinderEntries()) {
            if (entry.caption.contains(words, Qt::CaseInsensitive) || entry.text.contains(words, Qt::CaseInsensitive))
                answering.append(entry.place + u' ' + entry.caption);
        }
        QStringList shown;
        for (const FinderEntry &entry : listed)
            shown.append(entry.place + u' ' + entry.caption);
        for (const QString &entry : std::as_const(answering))
            QVERIFY2(shown.contains(entry), qPrintable(entry));
        bool pastCaptions = false;
        for (const FinderEntry &entry : listed) {
            QVERIFY(FinderMatches(entry, words));
            const bool byCaption = entry.caption.contains(words, Qt::CaseInsensitive);
            QVERIFY2(!(pastCaptions && byCaption), qPrintable(u"caption match after a text match: "_s + entry.caption));
            pastCaptions = pastCaptions || !byCaption;
        }
        QCOMPARE(currentRow(f.window()), 0);
    }

    // The words authors use: a query names what the tags call otherwise.
    void findsByTheWordsAuthorsUse_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected"); // captions that must be listed
        QTest::newRow("翻页: the paging tags") << u"翻页"_s << QStringList{u"分页标签"_s, u"内容分页"_s};
        QTest::newRow("typeid: the builders that write it")
            << u"typeid"_s << QStringList{u"文章列表（首页内容区）"_s, u"导航栏目（channel）"_s, u"自定义字段（addfields）"_s};
        QTest::newRow("时间: the dates") << u"时间"_s << QStringList{u"上传日期"_s, u"截止日期"_s};
        QTest::newRow("轮播: the slideshows") << u"轮播"_s << QStringList{u"Flash 幻灯片"_s, u"HTML5 幻灯片"_s};
    }

    void findsByTheWordsAuthorsUse()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        MainWindowFixture f;
        QLineEdit *box = openQuery(f.window(), tabs(f.window())->currentWidget());
        QVERIFY(box);
        typeKeys(box, query);
        const QStringList captions = listedCaptions(f.window());
        for (const QString &caption : std::as_const(expected))
            QVERIFY2(captions.contains(caption), qPrintable(caption + u" not in "_s + captions.join(u", ")));
        QVERIFY(finder(f.window())->nothingFound()->isHidden());
    }

    // The same pick in two groups of a page writes into two boxes: the list tells them apart, and
    // each performs its own.
    void duplicatePicksAreToldApart()
    {
        MainWindowFixture f;
        QLineEdit *query = openQuery(f.window(), tabs(f.window())->currentWidget());
        QVERIFY(query);
        typeKeys(query, u"浏览次数"_s);
        QStringList places;
        for (const FinderEntry &entry : finder(f.window())->listed())
            places.append(entry.place);
        QCOMPARE(places, (QStringList{u"列表标签 › 软件常用"_s, u"列表标签 › 商品常用"_s}));
        QTest::keyClick(query, Qt::Key_Down);
        QTest::keyClick(query, Qt::Key_Return);
        QVERIFY(f.checked(u"productClickPick"));
        QVERIFY(!f.checked(u"softwareClickPick"));
    }

    // A query that finds nothing says so, in place of an empty list; the next query lists again.
    void nothingFoundSaysSo()
    {
        MainWindowFixture f;
        QLineEdit *query = openQuery(f.window(), tabs(f.window())->currentWidget());
        QVERIFY(query);
        typeKeys(query, u"zzqq"_s);
        QVERIFY(finder(f.window())->nothingFound()->isVisible());
        QVERIFY(finder(f.window())->nothingFound()->text().startsWith(u"没有找到“zzqq”"));
        QVERIFY(finder(f.window())->results()->isHidden());
        QTest::keyClick(query, Qt::Key_Return); // nothing to perform: the finder stays
        QVERIFY(finder(f.window())->isVisible());
        query->clear();
        QVERIFY(finder(f.window())->nothingFound()->isHidden());
        QVERIFY(finder(f.window())->results()->isVisible());
    }

    // The finder's size and its columns follow the font: at a font half as large again, the
    // finder and its name and place columns are about half as wide again.
    void widthFollowsTheFont()
    {
        MainWindowFixture f;
        f.window().resize(1600, 1000);
        QLineEdit *query = openQuery(f.window(), tabs(f.window())->currentWidget());
        QVERIFY(query);
        Finder *open = finder(f.window());
        const QList<int> before = {open->width(), open->results()->columnWidth(0), open->results()->columnWidth(1)};
        open->dismiss();
        QFont font = f.window().font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        f.window().setFont(font);
        QVERIFY(openQuery(f.window(), tabs(f.window())->currentWidget()));
        const QList<int> after = {open->width(), open->results()->columnWidth(0), open->results()->columnWidth(1)};
        for (int index = 0; index < before.size(); ++index)
            QVERIFY2(after[index] >= before[index] * 14 / 10, qPrintable(u"%1 -> %2"_s.arg(before[index]).arg(after[index])));
        // Every place fits its column.
        const QFontMetrics metrics = open->results()->fontMetrics();
        for (const FinderEntry &entry : FinderEntries())
            QVERIFY2(metrics.horizontalAdvance(entry.place) < open->results()->columnWidth(1), qPrintable(entry.place));
    }

    void chineseFromAnInputMethod()
    {
        MainWindowFixture f;
        QLineEdit *query = openQuery(f.window(), tabs(f.window())->currentWidget(), Qt::Key_F);
        QVERIFY(query);
        QInputMethodEvent commit;
        commit.setCommitString(u"文章摘要"_s);
        QApplication::sendEvent(query, &commit);
        QCOMPARE(listedCaptions(f.window()), QStringList{u"文章摘要"_s});
        QTest::keyClick(query, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(f.checked(u"descriptionPick"));
    }

    // An empty query lists every pick and every builder; Up and Down move through them.
    void emptyQueryListsEverythingAndKeysMove()
    {
        MainWindowFixture f;
        QLineEdit *query = openQuery(f.window(), tabs(f.window())->currentWidget());
        QVERIFY(query);
        const QList<FinderEntry> everything = FinderEntries();
        QCOMPARE(finder(f.window())->listed().size(), everything.size());
        qsizetype picks = 0;
        for (const SnippetPick &pick : SnippetCatalogue::instance().picks())
            picks += pick.isPick ? 1 : 0;
        QCOMPARE(everything.size(), picks + 6); // every radio button's pick and the six builders
        QCOMPARE(currentRow(f.window()), 0);
        QTest::keyClick(query, Qt::Key_Down);
        QCOMPARE(currentRow(f.window()), 1);
        QTest::keyClick(query, Qt::Key_Down);
        QCOMPARE(currentRow(f.window()), 2);
        QTest::keyClick(query, Qt::Key_Up);
        QCOMPARE(currentRow(f.window()), 1);
        QTest::keyClick(query, Qt::Key_Up);
        QTest::keyClick(query, Qt::Key_Up);
        QCOMPARE(currentRow(f.window()), 0); // stays on the first
        QTest::keyClick(query, Qt::Key_PageDown);
        QVERIFY(currentRow(f.window()) > 1);
        for (int n = 0; n < everything.size(); ++n)
            QTest::keyClick(query, Qt::Key_Down);
        QCOMPARE(currentRow(f.window()), everything.size() - 1); // stays on the last

        // Typing narrows the list and selects its first entry; a query nothing answers lists
        // nothing, and Return then does nothing.
        typeKeys(query, u"zzqx"_s);
        QCOMPARE(finder(f.window())->listed().size(), 0);
        const WindowState before = stateOf(f);
        QTest::keyClick(query, Qt::Key_Return);
        QVERIFY(finder(f.window())->isVisible());
        QCOMPARE(stateOf(f), before);

        // Opened again, it starts afresh.
        QTest::keyClick(query, Qt::Key_Escape);
        QVERIFY(openQuery(f.window(), tabs(f.window())->currentWidget()));
        QCOMPARE(query->text(), QString());
        QCOMPARE(finder(f.window())->listed().size(), everything.size());
    }

    void escapeDoesNothing()
    {
        MainWindowFixture f;
        tabs(f.window())->setCurrentIndex(1);
        QWidget *from = f.widget(u"listRowsEdit");
        const WindowState before = stateOf(f);
        QLineEdit *query = openQuery(f.window(), from);
        QVERIFY(query);
        typeKeys(query, u"pubdate"_s);
        QTest::keyClick(query, Qt::Key_Down);
        QTest::keyClick(query, Qt::Key_Escape);
        QVERIFY(!finder(f.window())->isVisible());
        QCOMPARE(stateOf(f), before);
        QCOMPARE(QApplication::focusWidget(), from);
    }

    void builderBringsItsPageForward_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("firstInput");
        QTest::newRow("arclist") << u"arclist"_s << u"文章列表（首页内容区）"_s << 0 << u"arclistColumnIdEdit"_s;
        QTest::newRow("channel") << u"channel"_s << u"导航栏目（channel）"_s << 0 << u"channelColumnIdEdit"_s;
        QTest::newRow("list") << u"{dede:list"_s << u"列表页文章列表（list）"_s << 1 << u"listRowsEdit"_s;
        QTest::newRow("flash") << u"flash"_s << u"Flash 幻灯片"_s << 3 << u"slideshowWidthEdit"_s;
        QTest::newRow("html5") << u"html5"_s << u"HTML5 幻灯片"_s << 3 << u"slideshowWidthEdit"_s;
        QTest::newRow("custom fields") << u"addfields"_s << u"自定义字段（addfields）"_s << 4 << u"addfieldsChannelTypeEdit"_s;
    }

    void builderBringsItsPageForward()
    {
        QFETCH(QString, query);
        QFETCH(QString, caption);
        QFETCH(int, page);
        QFETCH(QString, firstInput);
        MainWindowFixture f;
        tabs(f.window())->setCurrentIndex(6);
        const QHash<QString, QString> boxes = f.editBoxContents();
        QLineEdit *box = openQuery(f.window(), tabs(f.window())->currentWidget());
        QVERIFY(box);
        typeKeys(box, query);
        const QList<FinderEntry> listed = finder(f.window())->listed();
        const auto builder = std::find_if(listed.cbegin(), listed.cend(),
                                          [&caption](const FinderEntry &entry) { return entry.caption == caption; });
        QVERIFY(builder != listed.cend());
        QCOMPARE(int(builder->kind), int(FinderEntry::Kind::Builder));
        QVERIFY(!builder->preview.isEmpty()); // a short description in place of a first line
        QVERIFY(selectListed(f.window(), box, caption, builder->place));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!finder(f.window())->isVisible());
        QCOMPARE(tabs(f.window())->currentIndex(), page);
        QCOMPARE(QApplication::focusWidget(), f.widget(firstInput));
        QCOMPARE(f.editBoxContents(), boxes); // nothing generated: the values come first
    }

    void clickOnAnEntryPerformsIt()
    {
        MainWindowFixture f;
        QLineEdit *query = openQuery(f.window(), tabs(f.window())->currentWidget());
        QVERIFY(query);
        typeKeys(query, u"uchome"_s);
        QTreeWidget *results = finder(f.window())->results();
        QTreeWidgetItem *item = nullptr;
        for (int row = 0; row < results->topLevelItemCount(); ++row) {
            if (results->topLevelItem(row)->text(0) == u"UCHOME最新日志")
                item = results->topLevelItem(row);
        }
        QVERIFY(item);
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(item).center());
        QVERIFY(!finder(f.window())->isVisible());
        QCOMPARE(tabs(f.window())->currentIndex(), 5);
        QVERIFY(f.checked(u"uchomeBlogsPick"));
        QCOMPARE(f.content(u"sqlOutput"), SnippetCatalogue::instance().text(u"sql/uchome-latest-blogs"));
    }

    void clickElsewhereCloses()
    {
        MainWindowFixture f;
        QVERIFY(openQuery(f.window(), tabs(f.window())->currentWidget()));
        QWidget *box = f.widget(u"arclistOutput");
        box->setFocus(Qt::MouseFocusReason);
        QVERIFY(!finder(f.window())->isVisible());
    }

    // A window whose pages have not been built yet: the pick's page is built as it comes forward.
    void pagesBuiltOnDemand()
    {
        MainWindow window;
        window.messages().setShowsBoxes(false);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.findChild<QWidget *>(u"sqlOutput"_s)); // the SQL page is not built yet
        QLineEdit *query = openQuery(window, tabs(window)->currentWidget());
        QVERIFY(query);
        typeKeys(query, u"uchome_blog"_s);
        QTest::keyClick(query, Qt::Key_Return);
        QCOMPARE(tabs(window)->currentIndex(), 5);
        auto *output = window.findChild<QPlainTextEdit *>(u"sqlOutput"_s);
        QVERIFY(output);
        QVERIFY(window.findChild<QRadioButton *>(u"uchomeBlogsPick"_s)->isChecked());
        QVERIFY(output->toPlainText().startsWith(u"{dede:sql sql=\"Select subject"));
    }
};

QTEST_MAIN(FinderTest)
#include "tst_finder.moc"
