/*
 * Builds the modal message box that ShowMessage displays. The style number picks the icon, and any
 * unknown style shows none.
 */
#include "runtime/MessageBox.h"

namespace {

QMessageBox::Icon iconOf(int style)
{
    switch (style) {
    case 16:
        return QMessageBox::Critical;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const QString &text, int style, const QString &title, QWidget *parent)
{
    // Only a null title is replaced; an empty but non-null title gives a box with an empty title.
    auto box = std::make_unique<QMessageBox>(iconOf(style), title.isNull() ? kProgramName : title, text,
                                             QMessageBox::Ok, parent);
    // Application-modal, so every window of the program is blocked while the box is open.
    box->setWindowModality(Qt::ApplicationModal);
    box->setTextFormat(Qt::PlainText);
    return box;
}
