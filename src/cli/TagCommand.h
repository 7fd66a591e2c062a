#pragma once
// "vellumark tag KIND [options]": a builder's text for the inputs given, each input of the
// builder's form being one option. An option left out keeps the form's initial value, so the
// kind alone gives the block of a fresh window's generate button.

#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

// One input of a builder's form as the command line takes it: an input box (its text as typed)
// or a choice (a combo box, or the style buttons), given as an item's index or text.
struct TagInput {
    QString option = {};     // the option's name, without the leading "--"
    QString caption = {};    // the label beside the input on the form
    QStringList items = {};  // a choice's items by index; empty for an input box
    QString initial = {};    // the form's initial text, or the index of the initial item
};

// One builder: its kind as named on the command line, where it sits in the window, its inputs.
struct TagKind {
    QString name = {};
    QString place = {};  // the page, and the group box where the page has several builders
    QString button = {}; // the caption of the button that writes the text
    QList<TagInput> inputs = {};
    bool countsBytes = false; // writes titlelen or infolen, so takes --charset
};

// Every builder: arclist, list, channel, addfields, slideshow, html5-slideshow.
QList<TagKind> TagKinds();

// The kinds' names, comma-separated, as the help and the error messages list them.
QString TagKindNames();

// The command; arguments follow the word "tag".
int RunTagCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
