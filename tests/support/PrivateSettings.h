#pragma once
// A settings folder of the test program's own: the preferences the window saves and reads go
// there, never to the user's, and never to a folder another test program running at the same
// time writes (Qt's test mode alone puts every test program in the one ~/.qttest folder). The
// program's names are set as the program sets them, so that the files are named as the user's.

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

inline void UsePrivateSettingsFolder()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Vellumark"));
    QCoreApplication::setApplicationName(QStringLiteral("Vellumark"));
#ifdef Q_OS_UNIX
    static QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
#else
    QStandardPaths::setTestModeEnabled(true);
#endif
}
