// The id box's completer over a site of 5,000 columns: from a keystroke (an input method's
// commit, as Chinese is typed) to the list filled, for names, parts of names and ids, as the
// median and slowest of many keystrokes. Run offscreen: QT_QPA_PLATFORM=offscreen completer_bench
#include "app/SiteIdCompleter.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    SiteStructure site;
    for (int id = 1; id <= 5000; ++id) {
        site.columns.append({.id = id, .parent = id <= 50 ? 0 : (id - 1) % 50 + 1, .top = 0, .sortRank = id % 7,
                             .model = (id - 1) % 50 + 1, .name = u"栏目%1"_s.arg(id), .folder = {},
                             .kind = SiteColumn::Kind::List, .hidden = false, .depth = id <= 50 ? 0 : 1});
    }
    for (int id = 1; id <= 50; ++id)
        site.models.append({.id = id, .nid = u"model%1"_s.arg(id), .name = u"模型%1"_s.arg(id), .addTable = {}, .fields = {}});

    QLineEdit box;
    SiteIdCompleter completer;
    QElapsedTimer listing;
    listing.start();
    completer.setChoices(SiteChoicesFor(site, SiteLookup::Column));
    const double listed = double(listing.nsecsElapsed()) / 1e6;
    box.setCompleter(&completer);
    box.show();
    box.setFocus();

    const QStringList typed = {u"栏目"_s, u"栏目4"_s, u"栏目49"_s, u"4999"_s, u"模型7"_s, u"12"_s, u"x"_s};
    QList<double> times;
    QHash<QString, double> slowest; // by what was typed
    const QList<SiteChoice> choices = SiteChoicesFor(site, SiteLookup::Column);
    for (int round = 0; round < 20; ++round) {
        completer.setChoices(choices); // the completer keeps what it filtered: a round starts afresh
        for (const QString &text : typed) {
            box.clear();
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QElapsedTimer timer;
            timer.start();
            QApplication::sendEvent(&box, &commit);
            const QAbstractItemModel *list = completer.completionModel();
            const int rows = list->rowCount();
            const QString last = rows > 0 ? list->index(rows - 1, 0).data().toString() : QString();
            times.append(double(timer.nsecsElapsed()) / 1e6);
            slowest[text] = std::max(slowest.value(text), times.last());
            if (rows > 0 && !last.contains(text))
                return 1; // the list holds what was typed
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("5,000 columns listed for the box in %.2f ms\n", listed);
    std::printf("keystroke to the list filled and shown: median %.2f ms, 90th percentile %.2f ms, slowest %.2f ms "
                "over %lld keystrokes (target: 5 ms)\n",
                times[times.size() / 2], times[times.size() * 9 / 10], times.last(), qint64(times.size()));
    for (const QString &text : typed)
        std::printf("  \"%s\": slowest %.2f ms\n", qUtf8Printable(text), slowest.value(text));
    return 0;
}
