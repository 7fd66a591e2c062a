/*
 * Handles window actions for the named controls and the tray. LifecycleBindings pairs control
 * names with handlers, and hiding depends on whether a notification area exists.
 */
#include "app/Lifecycle.h"

#include "runtime/Services.h"

using namespace Qt::StringLiterals;

void ShowMainWindow(Window &window)
{
    WriteProperty(window, u"MainWindow", Visible, true);
}

void HideMainWindow(Window &window)
{
    if (IsTrayAvailable())
        WriteProperty(window, u"MainWindow", Visible, false);
    else
        MinimizeWindow(window);
}

void CloseMainWindow(Window &window)
{
    DestroyWindow(window);
}

void HandleTrayAction(Window &window, int code)
{
    if (code == 1)
        ShowMainWindow(window);
    else if (code == 3)
        PopupMenu(window, u"ProgramMenu");
}

QList<Binding> LifecycleBindings()
{
    // Two names, 按钮1 and 隐藏, lead to the same hide handler.
    return {
        {u"按钮1"_s, HideMainWindow},
        {u"显示"_s, ShowMainWindow},
        {u"隐藏"_s, HideMainWindow},
        {u"关闭"_s, CloseMainWindow},
    };
}
