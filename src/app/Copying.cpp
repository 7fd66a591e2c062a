#include "app/Copying.h"

#include "app/EditBoxes.h"
#include "app/Messages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

void CopyBoxText(const QWidget &box, MessageIcon icon, const QString &title)
{
    QGuiApplication::clipboard()->setText(BoxText(box));
    ShowMessage({u"复制成功！"_s, icon, title}, box.window());
}
