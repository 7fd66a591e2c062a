// Each page's .ui form against the builders' descriptions in the core, so that the window, the
// command line and the finder cannot drift apart: each input's caption is the label beside its
// box (the label's buddy) or a check box's own text, a choice's items are its combo box's items and carry the values the
// description gives them, each initial value is the form's, every input box and combo box of a
// builder is described, and every pick's radio button writes an entry of the snippet catalogue
// that the catalogue's index lists for that page and caption.
#include "app/FormWidgets.h"
#include "app/pages/Page.h"
#include "core/BuilderDescriptions.h"
#include "core/SnippetCatalogue.h"
#include "support/MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QWidget *pageOf(MainWindowFixture &f, const QString &caption)
{
    auto *tabs = f.widget<QTabWidget>(u"pageTabs");
    for (int index = 0; index < tabs->count(); ++index) {
        if (tabs->tabText(index) == caption)
            return &f.window().page(index);
    }
    return nullptr;
}

QLabel *labelWithText(const QWidget *page, const QString &text)
{
    QLabel *found = nullptr;
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->text() == text) {
            if (found)
                return nullptr; // ambiguous
            found = label;
        }
    }
    return found;
}

// A page whose arclist binds two of its inputs and leaves the others unbound.
class PartlyBoundPage : public Page {
public:
    PartlyBoundPage()
    {
        auto *rows = new QLineEdit(this);
        auto *keyword = new QLineEdit(this);
        addBuilder(u"arclist"_s, *rows, *new QPushButton(this));
        bind(u"arclist"_s, u"rows"_s, *rows);
        bind(u"arclist"_s, u"keyword"_s, *keyword);
    }
};

} // namespace

class PageDescriptionsTest : public QObject {
    Q_OBJECT

private slots:
    // The window asserts that a page binds every described input of its builders: a page that
    // leaves some unbound lists them.
    void unboundInputsAreListed()
    {
        QStringList expected;
        for (const InputDescription &input : ArclistDescription().inputs) {
            if (input.option != u"rows" && input.option != u"keyword")
                expected.append(u"arclist/"_s + input.option);
        }
        QCOMPARE(expected.size(), 14);
        QCOMPARE(PartlyBoundPage().unboundInputs(), expected);
        MainWindowFixture f;
        for (int index = 0; index < MainWindow::kPageCount; ++index)
            QCOMPARE(f.window().page(index).unboundInputs(), QStringList());
    }

    void inputsAreDescribed_data()
    {
        QTest::addColumn<QString>("builder");
        for (const BuilderDescription &description : WindowBuilderDescriptions())
            QTest::newRow(qPrintable(description.name)) << description.name;
    }

    void inputsAreDescribed()
    {
        QFETCH(QString, builder);
        BuilderDescription description;
        for (const BuilderDescription &candidate : WindowBuilderDescriptions()) {
            if (candidate.name == builder)
                description = candidate;
        }
        MainWindowFixture f;
        QWidget *page = pageOf(f, description.page);
        QVERIFY(page);

        // The builder's generate button is on the page.
        const QList<QPushButton *> buttons = page->findChildren<QPushButton *>();
        QVERIFY(std::any_of(buttons.cbegin(), buttons.cend(),
                            [&](const QPushButton *button) { return button->text() == description.button; }));

        QSet<const QWidget *> described;
        const QWidget *group = nullptr;
        for (const InputDescription &input : std::as_const(description.inputs)) {
            if (input.kind == InputKind::CheckBox) {
                // A check box carries its caption itself.
                const QList<QCheckBox *> boxes = page->findChildren<QCheckBox *>();
                const auto box = std::find_if(boxes.cbegin(), boxes.cend(),
                                              [&](const QCheckBox *check) { return check->text() == input.caption; });
                QVERIFY2(box != boxes.cend(), qPrintable(input.caption));
                QCOMPARE((*box)->accessibleName(), input.caption);
                QCOMPARE(input.items.size(), 2);
                QCOMPARE((*box)->isChecked(), input.initialItem == 1);
                continue;
            }
            const QLabel *label = labelWithText(page, input.caption);
            QVERIFY2(label, qPrintable(input.caption));
            group = label->parentWidget();
            if (!label->buddy()) {
                // The arclist's styles: five buttons that show only their dot, then 自定义 with its
                // caption; item 0 is none checked.
                QCOMPARE(input.kind, InputKind::Choice);
                QList<const FormRadioButton *> styles;
                const FormRadioButton *own = nullptr;
                for (const FormRadioButton *radio : group->findChildren<FormRadioButton *>()) {
                    if (radio->indicatorOnly())
                        styles.append(radio);
                    else
                        own = radio;
                }
                QVERIFY(own);
                QCOMPARE(own->text(), input.items.last());
                styles.append(own);
                QCOMPARE(styles.size() + 1, input.items.size());
                for (qsizetype style = 0; style < styles.size(); ++style)
                    QCOMPARE(styles[style]->isChecked(), style + 1 == input.initialItem);
                continue;
            }
            const QWidget *control = label->buddy();
            described.insert(control);
            QCOMPARE(control->accessibleName(), QString(input.caption).remove(u'：').trimmed());
            if (const auto *combo = qobject_cast<const QComboBox *>(control)) {
                QCOMPARE(input.kind, InputKind::Choice);
                QStringList items;
                for (int index = 0; index < combo->count(); ++index)
                    items << combo->itemText(index);
                QCOMPARE(items, input.items);
                QCOMPARE(combo->currentIndex(), input.initialItem);
            } else if (const auto *lines = qobject_cast<const QPlainTextEdit *>(control)) {
                QCOMPARE(input.kind, InputKind::TextBox);
                QCOMPARE(lines->toPlainText(), input.initialText);
            } else {
                const auto *box = qobject_cast<const QLineEdit *>(control);
                QVERIFY2(box, qPrintable(input.caption));
                QVERIFY(input.kind != InputKind::Choice);
                QCOMPARE(box->text(), input.initialText);
            }
        }

        // Every input box and combo box beside the builder's labels is described: by this builder,
        // or by another builder that shares the group's boxes (the HTML5 slideshow's column).
        QVERIFY(group);
        QStringList sharedCaptions;
        for (const BuilderDescription &other : WindowBuilderDescriptions()) {
            if (other.place == description.place && other.name != description.name) {
                for (const InputDescription &input : other.inputs)
                    sharedCaptions << QString(input.caption).remove(u'：').trimmed();
            }
        }
        for (const QWidget *control : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<const QComboBox *>(control) || qobject_cast<const FormLineEdit *>(control))
                QVERIFY2(described.contains(control) || sharedCaptions.contains(control->accessibleName()),
                         qPrintable(control->objectName()));
        }
    }

    // Every pick's radio button writes an entry the index lists for its page, caption and group
    // box, and every pick of the index has its radio button.
    void picksAreIndexed()
    {
        MainWindowFixture f;
        auto *tabs = f.widget<QTabWidget>(u"pageTabs");
        QList<SnippetPick> found;
        for (int index = 0; index < tabs->count(); ++index) {
            for (const QRadioButton *radio : f.window().page(index).findChildren<QRadioButton *>()) {
                const QString entry = PickEntry(*radio);
                if (entry.isEmpty())
                    continue;
                QVERIFY2(SnippetCatalogue::instance().contains(entry), qPrintable(entry));
                found.append({.entryId = entry,
                              .page = tabs->tabText(index),
                              .isPick = true,
                              .caption = radio->text(),
                              .group = PickGroup(*radio)});
            }
        }
        QList<SnippetPick> indexed;
        for (const SnippetPick &pick : SnippetCatalogue::instance().picks()) {
            if (pick.isPick)
                indexed.append(pick);
        }
        const auto key = [](const SnippetPick &pick) { return pick.page + u'\t' + pick.entryId + u'\t' + pick.caption + u'\t' + pick.group; };
        QStringList foundKeys, indexedKeys;
        for (const SnippetPick &pick : std::as_const(found))
            foundKeys << key(pick);
        for (const SnippetPick &pick : std::as_const(indexed))
            indexedKeys << key(pick);
        foundKeys.sort();
        indexedKeys.sort();
        QCOMPARE(foundKeys, indexedKeys);
    }
};

QTEST_MAIN(PageDescriptionsTest)
#include "tst_pagedescriptions.moc"
