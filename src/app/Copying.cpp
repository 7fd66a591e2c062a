/*
 * Puts a box's text on the clipboard, then confirms in a message box or, when the user chose quiet
 * copies, the status bar.
 */
#include "app/Copying.h"

#include "app/EditBoxes.h"
#include "app/MainWindow.h"
#include "app/Messages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStatusBar>

using namespace Qt::StringLiterals;

void CopyBoxText(const QWidget &box, MessageIcon icon, const QString &title)
{
    QGuiApplication::clipboard()->setText(BoxText(box));
    const Message confirmation{u"复制成功！"_s, icon, title};
    // A box outside a MainWindow gives null here and so always gets the message box.
    auto *window = qobject_cast<MainWindow *>(box.window());
    if (window && window->quietCopies())
        window->statusBar()->showMessage(confirmation.text, 3000);
    else
        ShowMessage(confirmation, box.window());
}
