/*
 * Makes each catalogue pick on a page fill its output box with the entry's text when its radio
 * button is clicked, then reports findings on that box.
 */
#include "app/pages/SnippetPicks.h"

#include "app/EditBoxes.h"
#include "app/Findings.h"
#include "app/FormControls.h"
#include "core/SnippetCatalogue.h"

#include <QRadioButton>

void ConnectSnippetPicks(QWidget *page, QStringView pageCaption)
{
    const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
    for (const SnippetPick &pick : catalogue.picksOnPage(pageCaption)) {
        if (pick.control.isEmpty())
            continue; // a builder's piece
        auto *radio = FindControl<QRadioButton>(page, pick.control);
        auto *output = FindControl<QWidget>(page, pick.output);
        // Only the entry id is captured, and its text is looked up anew on each click.
        QObject::connect(radio, &QRadioButton::clicked, output, [output, id = pick.entryId] {
            SetBoxText(*output, SnippetCatalogue::instance().text(id));
            ReportFindings(*output);
        });
    }
}
