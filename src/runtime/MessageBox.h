#pragma once
// The real message box behind ShowMessage, made separately so that tests can inspect it.

#include <QMessageBox>
#include <QString>

#include <memory>

inline const QString kProgramName = QStringLiteral("Vellumark");

// One OK button; style 0 no icon, 16 error, 48 warning, 64 information. A null title gives the
// program's name.
std::unique_ptr<QMessageBox> MakeMessageBox(const QString &text, int style, const QString &title, QWidget *parent);
