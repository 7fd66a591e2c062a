#pragma once
// A settings folder of the test program's own: the preferences the window saves and reads go
// there, never to the user's, and never to a folder another test program running at the same
// time writes (Qt's test mode alone puts every test program in the one ~/.qttest folder).

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

inline void UsePrivateSettingsFolder()
{
#ifdef Q_OS_UNIX
    static QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
#else
    QStandardPaths::setTestModeEnabled(true);
#endif
}
