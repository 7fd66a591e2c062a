#include "app/MainWindow.h"

#include "app/Lifecycle.h"
#include "builders/AddfieldsBuilder.h"
#include "builders/ArclistBuilder.h"
#include "builders/ChannelBuilder.h"
#include "builders/ListBuilder.h"
#include "builders/SlideshowBuilder.h"
#include "forms/Pages.h"
#include "pickers/ContentPagePickers.h"
#include "pickers/HeaderFooterPickers.h"
#include "pickers/ListPagePickers.h"
#include "pickers/SqlPickers.h"
#include "runtime/FormLoader.h"
#include "runtime/Services.h"

using namespace Qt::StringLiterals;

namespace {

void OnMainWindowCreated(Window &window)
{
    SetTrayIcon(window, u":/icons/vellumark-tray.ico"_s, u"Vellumark"_s);
}

} // namespace

std::unique_ptr<Window> LoadMainWindow()
{
    auto window = LoadWindow(MainWindowForm());
    const QList<Binding> bindings = LifecycleBindings() + HeaderFooterBindings() + ChannelBindings()
        + ArclistBindings() + ListBuilderBindings() + ListPagePickerBindings() + ContentPagePickerBindings()
        + SlideshowBindings() + AddfieldsBindings() + SqlPickerBindings();
    for (const Binding &binding : bindings)
        window->bind(binding);
    window->setTrayHandler([&w = *window](int code) { HandleTrayAction(w, code); });
    window->root()->show();
    OnMainWindowCreated(*window);
    return window;
}
