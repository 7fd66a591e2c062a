// The command line's options are the builders' descriptions, which the window's pages are checked
// against in tst_pagedescriptions.
#include "cli/TagCommand.h"
#include "core/BuilderDescriptions.h"

#include <QTest>

using namespace Qt::StringLiterals;

class CommandOptionsTest : public QObject {
    Q_OBJECT

private slots:
    // The command line's options are the description's inputs: the same names, captions, items
    // and initial values (a choice's as its item's index).
    void optionsAreTheDescriptions()
    {
        const QList<TagKind> kinds = TagKinds();
        const QList<BuilderDescription> descriptions = BuilderDescriptions();
        QCOMPARE(kinds.size(), descriptions.size());
        for (qsizetype builder = 0; builder < kinds.size(); ++builder) {
            const TagKind &kind = kinds[builder];
            const BuilderDescription &description = descriptions[builder];
            QCOMPARE(kind.name, description.name);
            QCOMPARE(kind.place, description.place);
            QCOMPARE(kind.button, description.button);
            QCOMPARE(kind.inputs.size(), description.inputs.size());
            for (qsizetype index = 0; index < kind.inputs.size(); ++index) {
                const TagInput &option = kind.inputs[index];
                const InputDescription &input = description.inputs[index];
                QCOMPARE(option.option, input.option);
                QCOMPARE(option.caption, input.caption);
                QCOMPARE(option.items, input.items);
                QCOMPARE(option.initial, TakesAnItem(input.kind) ? QString::number(input.initialItem)
                                                                 : input.initialText);
            }
        }
    }
};

QTEST_APPLESS_MAIN(CommandOptionsTest)
#include "tst_commandoptions.moc"
