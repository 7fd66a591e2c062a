#pragma once
// A tab page of the main window. A page reads its inputs, has the core compose its texts and
// writes them into its output boxes; what it does not do itself it asks of the window through
// its signals: putting a text on the clipboard, showing a message, reporting what the checker
// finds in a text just written.

#include "core/Message.h"
#include "core/TemplateChecker.h"

#include <QList>
#include <QWidget>

class QRadioButton;

class Page : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Ctrl+Return: runs the page's main builder, as its generate button does; false when the page
    // has no builder.
    virtual bool generate();
    // The box that Ctrl+Shift+C copies; null when the page has none.
    virtual QWidget *output() const;
    // Ctrl+Shift+C: copies output() as the page's copy button does.
    virtual void copyOutput();
    // Puts the focus into the first input box of the named builder (its command-line name), its
    // text selected; false when the builder is not on this page.
    virtual bool focusFirstInput(QStringView builder);

    // Performs a pick as a click on its radio button would: the button that writes the entry and
    // has this caption. False when the page has no such button.
    bool pick(QStringView entryId, QStringView caption);

signals:
    // An output box has a new text; the findings are what the checker finds in it.
    void outputChanged(const QList<Finding> &findings);
    // The text is to go onto the clipboard, then the confirmation to be shown.
    void copyRequested(const QString &text, const Message &confirmation);
    // A message for the user, shown before the page goes on.
    void messageRequested(const Message &message);

protected:
    // Writes the text into the output box, whole, and reports its findings.
    void writeOutput(QWidget &box, const QString &text);
    // Asks for the box's text to be copied, confirmed with "复制成功！".
    void requestCopy(const QWidget &box, MessageIcon icon, const QString &title = QString());
    // Connects every pick under the container (a radio button with a "snippet" property): each
    // click replaces the whole content of the output box with the entry's text.
    void connectPicks(const QWidget &container, QWidget &output);
    // The input box focused and its text selected, ready to be typed over.
    static void focusInput(QWidget &input);

private:
    QList<QRadioButton *> picks() const;
};

// The catalogue entry a pick's radio button writes; empty for any other button.
QString PickEntry(const QRadioButton &radio);
