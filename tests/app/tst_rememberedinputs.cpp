// The builders' inputs are remembered between runs with the window's other preferences: restored
// as the user could have set them, without generating, copying or writing into any output box.
#include "app/Preferences.h"
#include "app/PreferencesFile.h"
#include "app/pages/Page.h"
#include "core/BuilderDescriptions.h"
#include "support/MainWindowFixture.h"
#include "support/PrivateSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <QMenu>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What the user sees in every control that holds a value: each edit box's text, each combo box's
// item, whether each radio button that is no pick and each check box is on.
QHash<QString, QString> formState(MainWindow &window)
{
    // Keyed by each control's objectName, so a later control with the same name replaces an
    // earlier one's entry; edit boxes are left out here and come from the fixture in fullState.
    QHash<QString, QString> state;
    for (int index = 0; index < MainWindow::kPageCount; ++index) {
        // findChildren searches all descendants, not only direct children, so controls inside
        // nested layouts and group boxes of a page are included.
        for (const QWidget *control : window.page(index).findChildren<QWidget *>()) {
            const QString name = control->objectName();
            // A radio button for which PickEntry returns a non-empty entry is skipped, so only
            // radios that hold an input's choice count, written as on/off like a check box.
            if (const auto *combo = qobject_cast<const QComboBox *>(control))
                state.insert(name, combo->currentText());
            else if (const auto *radio = qobject_cast<const QRadioButton *>(control); radio && PickEntry(*radio).isEmpty())
                state.insert(name, radio->isChecked() ? u"on"_s : u"off"_s);
            else if (const auto *check = qobject_cast<const QCheckBox *>(control))
                state.insert(name, check->isChecked() ? u"on"_s : u"off"_s);
        }
    }
    return state;
}

// The whole form as the tests compare it: control states from formState plus the fixture's edit
// box contents, where an edit box entry replaces any control entry with the same key.
QHash<QString, QString> fullState(MainWindowFixture &f)
{
    QHash<QString, QString> state = formState(f.window());
    state.insert(f.editBoxContents());
    return state;
}

// Writes the preferences file with exactly the given keys, as if left by an earlier run; the
// values are stored in their own types, so a non-string value can be tested.
void writeFile(const QHash<QString, QVariant> &values)
{
    // Removing first makes sure no key from an earlier step survives beside the ones given.
    QFile::remove(PreferencesPath());
    // QSettings writes its changes out at the latest when it is destroyed, so the file is complete
    // once this function returns.
    QSettings settings(PreferencesPath(), QSettings::IniFormat);
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        settings.setValue(value.key(), value.value());
}

// Every key in the preferences file as a group/key path such as "inputs/list/rows", sorted so a
// test can compare it with a literal list whatever order QSettings returns.
QStringList keysInFile()
{
    QStringList keys = QSettings(PreferencesPath(), QSettings::IniFormat).allKeys();
    keys.sort();
    return keys;
}

} // namespace

// Qt Test runs each private slot as a test, runs each slot ending in _data first to supply its
// rows, and calls cleanup after each test so no preferences file carries over.
class RememberedInputsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Remembered settings go to a folder of the test's own, never the user's.
        UsePrivateSettingsFolder();
    }

    // Called after every test function and, for data-driven tests, after each row.
    void cleanup()
    {
        const QDir folder = QFileInfo(PreferencesPath()).absoluteDir();
        // Every file matching the pattern in the preferences folder is removed, so set-aside
        // copies do not count in the next test; a removal that fails fails the test.
        for (const QString &name : folder.entryList({u"Vellumark.conf*"_s}, QDir::Files))
            QVERIFY(QFile::remove(folder.filePath(name)));
    }

    // A long custom template is remembered and read back; one too long for a line of the file
    // is left out, and the file written is always one that reads back.
    void longInputsAreWrittenReadably_data()
    {
        // Each line of the template is "<li>[field:title/]</li>\n", 24 characters, so the rows
        // give 13,000 × 24 = 312,000 and 45,000 × 24 = 1,080,000 characters.
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("remembered");
        QTest::newRow("312 KB") << 13'000 << true;
        QTest::newRow("over a line's limit") << 45'000 << false;
    }

    void longInputsAreWrittenReadably()
    {
        QFETCH(int, lines);
        QFETCH(bool, remembered);
        QString custom;
        for (int line = 0; line < lines; ++line)
            custom += u"<li>[field:title/]</li>\n"_s;
        {
            // The block ends this window before the file is read, so the read sees what
            // SavePreferences wrote and nothing of a still-open window.
            MainWindowFixture f;
            f.type(u"arclistCustomTemplateEdit", custom);
            f.type(u"arclistKeywordEdit", u"新闻"_s);
            SavePreferences(f.window());
        }
        // An empty problem means the file read back cleanly, also in the row where the template
        // was left out of it.
        QString problem;
        const SavedPreferences saved = ReadPreferences(PreferencesPath(), &problem);
        QCOMPARE(problem, QString());
        // The short keyword beside the template is kept in both rows: leaving out one value does
        // not drop the others.
        QCOMPARE(saved.inputs.value(u"arclist/keyword"_s), u"新闻"_s);
        QCOMPARE(saved.inputs.contains(u"arclist/template"_s), remembered);
        MainWindowFixture f;
        RestorePreferences(f.window());
        // When remembered, the box is compared with the template whose LF line ends have become CR
        // LF; when left out, the box stays empty as on a new window.
        QCOMPARE(f.content(u"arclistCustomTemplateEdit"), remembered ? QString(custom).replace(u"\n"_s, u"\r\n"_s) : QString());
        QCOMPARE(f.content(u"arclistKeywordEdit"), u"新闻"_s);
        // Leaving out a value that is too long puts nothing on the status line.
        QCOMPARE(f.window().statusBar()->currentMessage(), QString());
    }

    // A file that cannot be read is set aside as it is, beside any set aside before, the status
    // line says so, and the next save writes a new file.
    void anUnreadableFileIsSetAside()
    {
        // The file begins with a valid inputs line and is then padded to more than
        // kLargestPreferencesFile bytes, so only its size can make it unreadable.
        QByteArray large = "[inputs]\narclist\\keyword=old\n";
        large += QByteArray(kLargestPreferencesFile, ';');
        {
            QFile file(PreferencesPath());
            QVERIFY(QDir().mkpath(QFileInfo(PreferencesPath()).absolutePath()));
            // Written directly, not through QSettings, so the bytes on disk are exactly those the
            // test later compares with the set-aside copy.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(large) == large.size());
            // An earlier .broken file already exists, so the new copy must go to a different name
            // and leave this one alone.
            QFile earlier(PreferencesPath() + u".broken"_s);
            QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
        }
        {
            MainWindowFixture f;
            RestorePreferences(f.window());
            QCOMPARE(f.window().statusBar()->currentMessage(),
                     u"偏好设置文件读不了：%1 is larger than 4194304 bytes。已原样改名为 %1.broken.1，这次用默认值"_s.arg(PreferencesPath()));
            // The "old" keyword in the oversized file is not used: the window takes defaults.
            QCOMPARE(f.content(u"arclistKeywordEdit"), QString());
            f.type(u"listRowsEdit", u"12"_s);
            SavePreferences(f.window());
        }
        QFile aside(PreferencesPath() + u".broken.1"_s);
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The set-aside copy is byte for byte the oversized file, padding included.
        QCOMPARE(aside.readAll(), large);
        QFile earlier(PreferencesPath() + u".broken"_s);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), "earlier");
        QCOMPARE(ReadPreferences(PreferencesPath()).inputs, (QHash<QString, QString>{{u"list/rows"_s, u"12"_s}}));
    }

    void remembersEveryKindOfInput_data()
    {
        QTest::addColumn<QString>("control");
        // A combo box's value is an item number, while "saved" holds the item's text as it is
        // written to the file.
        QTest::addColumn<QString>("value"); // a box's text, a combo box's item number, "click"
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("saved");
        QTest::newRow("column id") << u"arclistColumnIdEdit"_s << u"37"_s << u"arclist/column-id"_s << u"37"_s;
        QTest::newRow("keyword") << u"arclistKeywordEdit"_s << u"新闻 公告"_s << u"arclist/keyword"_s << u"新闻 公告"_s;
        // An emptied box is still written, as an empty value under its key, because it differs
        // from its initial text.
        QTest::newRow("emptied box") << u"arclistRowsEdit"_s << QString() << u"arclist/rows"_s << QString();
        QTest::newRow("channel count") << u"channelCountEdit"_s << u"8"_s << u"channel/count"_s << u"8"_s;
        QTest::newRow("list rows") << u"listRowsEdit"_s << u"12"_s << u"list/rows"_s << u"12"_s;
        QTest::newRow("custom field name") << u"fieldName3Edit"_s << u"price"_s << u"addfields/field3"_s << u"price"_s;
        QTest::newRow("slideshow width") << u"slideshowWidthEdit"_s << u"640"_s << u"slideshow/width"_s << u"640"_s;
        QTest::newRow("channel type") << u"channelTypeCombo"_s << u"2"_s << u"channel/type"_s << u"下级栏目"_s;
        QTest::newRow("date style") << u"arclistDateStyleCombo"_s << u"3"_s << u"arclist/date-style"_s
                                    << u"09-03-30 18:21:30 "_s;
        QTest::newRow("sort") << u"addfieldsSortCombo"_s << u"1"_s << u"addfields/sort"_s << u"顺序排列"_s;
        QTest::newRow("arclist style") << u"arclistStyle4Radio"_s << u"click"_s << u"arclist/style"_s
                                       << u"图片、标题加摘要"_s;
    }

    // Changes one control as a user would, saves, then checks that a new window restored from the
    // file matches the form seen before saving.
    void remembersEveryKindOfInput()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, key);
        QFETCH(QString, saved);
        QHash<QString, QString> expected;
        {
            MainWindowFixture f;
            // The change is chosen by control type: a combo box selects item number value, "click"
            // clicks a radio or check box, and anything else types value into an edit box.
            if (qobject_cast<QComboBox *>(f.widget(control)))
                f.select(control, value.toInt());
            else if (value == u"click")
                f.click(control);
            else
                f.type(control, value);
            // The expected form is taken from the window that was changed, before it closes.
            expected = formState(f.window());
            expected.insert(f.editBoxContents());
            SavePreferences(f.window());
        }
        // Only the changed input is written under inputs/, next to three keys the window always
        // writes; unchanged inputs never reach the file.
        QCOMPARE(keysInFile(), QStringList({u"copy/quiet"_s, u"inputs/"_s + key, u"window/page"_s,
                                            u"window/position"_s}));
        QCOMPARE(QSettings(PreferencesPath(), QSettings::IniFormat).value(u"inputs/"_s + key).toString(), saved);

        SetClipboardText(u"before"_s);
        MainWindowFixture f;
        RestorePreferences(f.window());
        QCOMPARE(fullState(f), expected);
        QCOMPARE(ClipboardText(), u"before"_s);
        // Restoring records no messages in the fixture.
        QVERIFY(f.messages.messages.isEmpty());
    }

    // Every input the builders describe is found on its page and takes a value other than its
    // initial one. A box the two slideshows share is remembered as the Flash slideshow's.
    static QHash<QString, QString> otherThanInitialValues()
    {
        // For a kind that takes an item, item 2 is used when the initial item is 1 and item 1
        // otherwise, so the value never equals the initial one; a text gets "9" appended, e.g.
        // "20" becomes "209" and "" becomes "9".
        QHash<QString, QString> values;
        for (const BuilderDescription &builder : WindowBuilderDescriptions()) {
            for (const InputDescription &input : builder.inputs) {
                // The html5-slideshow's width, height and pictures are left out, since their boxes
                // are the slideshow's and carry its values; only its column id is its own.
                if (builder.name == u"html5-slideshow" && input.option != u"column-id")
                    continue;
                const QString other = TakesAnItem(input.kind)
                    ? input.items.value(input.initialItem == 1 ? 2 : 1)
                    : input.initialText + u"9"_s;
                values.insert(builder.name + u'/' + input.option, other);
            }
        }
        return values;
    }

    void everyDescribedInputIsRemembered()
    {
        const QHash<QString, QString> values = otherThanInitialValues();
        // The restart test's table names 43 inputs; taking away the three shared html5-slideshow
        // boxes leaves 40.
        QCOMPARE(values.size(), 40);
        MainWindowFixture f;
        f.window().restoreInputs(values);
        // changedInputs returning exactly the map given shows that every value reached a bound
        // control and none of them was read back as its initial value.
        QCOMPARE(f.window().changedInputs(), values);
    }

    // Each described input of each builder, changed on the form as the user changes it, is what
    // the form shows after the window is closed and opened again, and "恢复默认值" puts it back.
    // The controls are named here by hand, apart from the bindings of the pages: an input a page
    // leaves unbound is not remembered, and the row fails.
    void everyDescribedInputSurvivesARestart_data()
    {
        // Each input's control; a choice made with radio buttons lists one for each item after 0.
        const QHash<QString, QStringList> controls = {
            {u"arclist/style"_s, {u"arclistStyle1Radio"_s, u"arclistStyle2Radio"_s, u"arclistStyle3Radio"_s,
                                  u"arclistStyle4Radio"_s, u"arclistStyle5Radio"_s, u"arclistStyleCustomRadio"_s}},
            {u"arclist/column-id"_s, {u"arclistColumnIdEdit"_s}},
            {u"arclist/flag"_s, {u"arclistFlagCombo"_s}},
            {u"arclist/channel"_s, {u"arclistChannelCombo"_s}},
            {u"arclist/order"_s, {u"arclistOrderCombo"_s}},
            {u"arclist/order-way"_s, {u"arclistOrderWayCombo"_s}},
            {u"arclist/title-length"_s, {u"arclistTitleLengthEdit"_s}},
            {u"arclist/rows"_s, {u"arclistRowsEdit"_s}},
            {u"arclist/summary-length"_s, {u"arclistSummaryLengthEdit"_s}},
            {u"arclist/image-height"_s, {u"arclistImageHeightEdit"_s}},
            {u"arclist/image-width"_s, {u"arclistImageWidthEdit"_s}},
            {u"arclist/date-style"_s, {u"arclistDateStyleCombo"_s}},
            {u"arclist/columns"_s, {u"arclistColumnsEdit"_s}},
            {u"arclist/days"_s, {u"arclistDaysEdit"_s}},
            {u"arclist/keyword"_s, {u"arclistKeywordEdit"_s}},
            {u"arclist/template"_s, {u"arclistCustomTemplateEdit"_s}},
            {u"channel/column-id"_s, {u"channelColumnIdEdit"_s}},
            {u"channel/parent-id"_s, {u"channelParentIdEdit"_s}},
            {u"channel/count"_s, {u"channelCountEdit"_s}},
            {u"channel/type"_s, {u"channelTypeCombo"_s}},
            {u"channel/current-style"_s, {u"channelCurrentStyleEdit"_s}},
            {u"list/rows"_s, {u"listRowsEdit"_s}},
            {u"list/title-length"_s, {u"listTitleLengthEdit"_s}},
            {u"list/page-size"_s, {u"listPageSizeEdit"_s}},
            {u"list/date"_s, {u"listDateCheck"_s}},
            {u"list/summary"_s, {u"listSummaryCheck"_s}},
            {u"list/summary-length"_s, {u"listSummaryLengthEdit"_s}},
            {u"slideshow/width"_s, {u"slideshowWidthEdit"_s}},
            {u"slideshow/height"_s, {u"slideshowHeightEdit"_s}},
            {u"slideshow/pictures"_s, {u"slideshowCountEdit"_s}},
            {u"html5-slideshow/width"_s, {u"slideshowWidthEdit"_s}},
            {u"html5-slideshow/height"_s, {u"slideshowHeightEdit"_s}},
            {u"html5-slideshow/pictures"_s, {u"slideshowCountEdit"_s}},
            {u"html5-slideshow/column-id"_s, {u"slideshowColumnIdEdit"_s}},
            {u"addfields/channel-type-id"_s, {u"addfieldsChannelTypeEdit"_s}},
            {u"addfields/column-id"_s, {u"addfieldsColumnIdEdit"_s}},
            {u"addfields/field1"_s, {u"fieldName1Edit"_s}},
            {u"addfields/field2"_s, {u"fieldName2Edit"_s}},
            {u"addfields/field3"_s, {u"fieldName3Edit"_s}},
            {u"addfields/field4"_s, {u"fieldName4Edit"_s}},
            {u"addfields/field5"_s, {u"fieldName5Edit"_s}},
            {u"addfields/sort"_s, {u"addfieldsSortCombo"_s}},
            {u"addfields/rows"_s, {u"addfieldsRowsEdit"_s}},
        };
        // Builds one row per described input, naming the control to change and how, from the table
        // above.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value"); // a box's text, a combo box's item number, "click"
        int rows = 0;
        for (const BuilderDescription &builder : WindowBuilderDescriptions()) {
            for (const InputDescription &input : builder.inputs) {
                const QString key = builder.name + u'/' + input.option;
                const QStringList named = controls.value(key);
                // QFAIL here aborts the data function, so a described input without a table entry
                // fails the test instead of being skipped.
                if (named.isEmpty())
                    QFAIL(qPrintable(u"no control named for "_s + key));
                // For items numbered from 1: initial item 1 gives 2, any other gives 1.
                const int other = input.initialItem == 1 ? 2 : 1;
                QString control = named.first();
                QString value = input.initialText + u"9"_s;
                if (input.kind == InputKind::CheckBox) {
                    value = u"click"_s;
                } else if (input.kind == InputKind::Choice && named.size() > 1) {
                    // The radio list starts at item 1, so item other sits at index other − 1; e.g.
                    // initial 1 gives other 2 and arclistStyle2Radio.
                    control = named.value(other - 1);
                    value = u"click"_s;
                } else if (input.kind == InputKind::Choice) {
                    value = QString::number(other);
                }
                QTest::newRow(qPrintable(key)) << control << value;
                ++rows;
            }
        }
        // Each described input produced a row, so equal counts mean the table holds no entry that
        // no builder describes.
        QCOMPARE(rows, controls.size());
    }

    void everyDescribedInputSurvivesARestart()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        QHash<QString, QString> initial;
        QHash<QString, QString> changed;
        {
            MainWindowFixture f;
            // The form before any change, which the reset at the end must bring back.
            initial = fullState(f);
            if (qobject_cast<QComboBox *>(f.widget(control)))
                f.select(control, value.toInt());
            else if (value == u"click")
                f.click(control);
            else
                f.type(control, value);
            changed = fullState(f);
            // If the change does not show in the form, the row would pass without testing
            // anything, so it fails here.
            QVERIFY(changed != initial);
            SavePreferences(f.window());
        }
        MainWindowFixture f;
        RestorePreferences(f.window());
        QCOMPARE(fullState(f), changed);
        // The reset item is found in the program menu by its text, including its mnemonic.
        QAction *reset = MenuAction(*f.widget<QMenu>(u"programMenu"), u"恢复默认值(&D)");
        QVERIFY(reset);
        reset->trigger();
        // After the reset, every control and box is as on a new window, including a value just
        // restored from the file.
        QCOMPARE(fullState(f), initial);
    }

    // "恢复默认值" puts every input of every page back as the form opens, and leaves the output
    // boxes as they are.
    void resetPutsEveryInputBack()
    {
        MainWindowFixture f;
        const QHash<QString, QString> initial = fullState(f);
        // Every described input gets a value other than its initial one, so the reset has
        // something to undo on each page.
        f.window().restoreInputs(otherThanInitialValues());
        f.click(u"generateArclistButton");
        f.click(u"generateListButton");
        f.click(u"titlePick");
        // The expected state after reset is the initial form except for the three output boxes,
        // which must keep what was generated.
        QHash<QString, QString> expected = initial;
        for (const QString &output : {u"arclistOutput"_s, u"listOutput"_s, u"contentOutput"_s}) {
            QVERIFY(!f.content(output).isEmpty());
            expected.insert(output, f.content(output));
        }
        SetClipboardText(u"before"_s);
        f.messages.messages.clear();
        QAction *reset = MenuAction(*f.widget<QMenu>(u"programMenu"), u"恢复默认值(&D)");
        QVERIFY(reset);
        reset->trigger();
        QCOMPARE(fullState(f), expected);
        // No input is reported as changed once the reset has run.
        QCOMPARE(f.window().changedInputs(), (QHash<QString, QString>()));
        QCOMPARE(ClipboardText(), u"before"_s);
        QVERIFY(f.messages.messages.isEmpty());
    }

    // The values remembered for a page not built yet are forgotten too.
    void resetForgetsWhatPagesNotBuiltWouldTake()
    {
        // A bare window whose fields page is not built yet, so the remembered value is held
        // without a control.
        MainWindow window;
        window.restoreInputs({{u"addfields/field1"_s, u"price"_s}});
        window.resetInputs();
        QCOMPARE(window.changedInputs(), (QHash<QString, QString>()));
        // Building page 4 after the reset shows an empty box: resetInputs also dropped the value
        // held for the page not yet built.
        window.setCurrentPage(4);
        QCOMPARE(window.findChild<QLineEdit *>(u"fieldName1Edit"_s)->text(), QString());
    }

    // In the open menu, D chooses "恢复默认值": no other item has that letter.
    void dResetsFromTheMenu()
    {
        MainWindowFixture f;
        f.window().restoreInputs({{u"list/rows"_s, u"8"_s}});
        auto *menu = f.widget<QMenu>(u"programMenu");
        menu->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::keyClick(menu, Qt::Key_D);
        // The list rows box is back at 20, its value on a new window, after a single D keypress.
        QCOMPARE(f.content(u"listRowsEdit"), u"20"_s);
        QVERIFY(!menu->isVisible());
    }

    // A value from the file is what a paste of it into the box would leave there.
    void restoredBoxesTakeWhatAPasteWouldLeave_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("restored");
        // Quotes, braces and spaces come back as typed.
        QTest::newRow("as typed") << u"1'2 }"_s << u"1'2 }"_s;
        // Text after the first line break is dropped, whether the break is CR LF, LF or a Unicode
        // paragraph separator.
        QTest::newRow("CR LF") << u"12\r\n34"_s << u"12"_s;
        QTest::newRow("LF") << u"12\n34"_s << u"12"_s;
        QTest::newRow("paragraph separator") << u"12\u202934"_s << u"12"_s;
        // The box keeps at most 1024 characters, so 1100 become 1024.
        QTest::newRow("longer than the box takes") << QString(1100, u'7') << QString(1024, u'7');
        // The emoji takes two UTF-16 units, so 1023 + 2 would pass 1024; the emoji is dropped
        // whole and 1023 characters remain.
        QTest::newRow("a character cut at the limit") << QString(1023, u'7') + u"😀"_s << QString(1023, u'7');
    }

    void restoredBoxesTakeWhatAPasteWouldLeave()
    {
        QFETCH(QString, saved);
        QFETCH(QString, restored);
        writeFile({{u"inputs/arclist/keyword"_s, saved}});
        MainWindowFixture f;
        RestorePreferences(f.window());
        QCOMPARE(f.content(u"arclistKeywordEdit"), restored);
    }

    // What no input could hold, or no input of the builders, is neither restored nor kept.
    void unknownValuesAreLeftOut_data()
    {
        // Each row is a key or value that restoring must reject without changing the form.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("saved");
        QTest::newRow("no item of the combo box") << u"inputs/channel/type"_s << QVariant(u"旁系栏目"_s);
        QTest::newRow("no style") << u"inputs/arclist/style"_s << QVariant(u"样式9"_s);
        QTest::newRow("no such input") << u"inputs/arclist/colour"_s << QVariant(u"red"_s);
        QTest::newRow("no such builder") << u"inputs/tag/rows"_s << QVariant(u"3"_s);
        // The value is stored as a string list, not a string, so the key holds something no box
        // takes.
        QTest::newRow("not a text") << u"inputs/list/rows"_s << QVariant(QStringList({u"1"_s, u"2"_s}));
    }

    void unknownValuesAreLeftOut()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, saved);
        // The form of a new window with no file, which the restore must leave as it is.
        QHash<QString, QString> initial;
        {
            MainWindowFixture f;
            initial = fullState(f);
        }
        writeFile({{key, saved}});
        {
            MainWindowFixture f;
            RestorePreferences(f.window());
            QCOMPARE(fullState(f), initial);
            SavePreferences(f.window());
        }
        // Saving after the restore writes only the window's three keys, so the rejected value is
        // not carried into the new file.
        QCOMPARE(keysInFile(), QStringList({u"copy/quiet"_s, u"window/page"_s, u"window/position"_s}));
    }

    // The window builds a page when it is first shown: its inputs get their values then, and are
    // remembered until then.
    void pagesBuiltLaterTakeTheirValues()
    {
        // Values for an input on a page not yet built and for one on the list page.
        writeFile({{u"inputs/addfields/field1"_s, u"price"_s}, {u"inputs/list/page-size"_s, u"30"_s}});
        MainWindow window;
        RestorePreferences(window);
        // Saving before the fields page exists still writes its value, held since the restore.
        SavePreferences(window);
        QCOMPARE(QSettings(PreferencesPath(), QSettings::IniFormat).value(u"inputs/addfields/field1"_s).toString(),
                 u"price"_s);
        window.setCurrentPage(4);
        // The value is given to the box when page 4 is built.
        QCOMPARE(window.findChild<QLineEdit *>(u"fieldName1Edit"_s)->text(), u"price"_s);
        // changedInputs reports both values, the one bound to a built page and the one restored
        // into a page that only now exists.
        QCOMPARE(window.changedInputs(),
                 (QHash<QString, QString>{{u"addfields/field1"_s, u"price"_s}, {u"list/page-size"_s, u"30"_s}}));
    }
};

// Creates the application object Qt Test needs and runs the slots; the moc include is needed
// because the class with Q_OBJECT is declared in this file.
QTEST_MAIN(RememberedInputsTest)
#include "tst_rememberedinputs.moc"
