#pragma once
// The findings "vellumark check" reports for one template text: the checker's, with the findings
// on the template's own vellumark comments among them in text order, each passed through the
// settings and the comments' disables (FindingFilter). The language server reports the same.

#include "core/CheckSettings.h"
#include "core/TemplateChecker.h"

#include <QStringView>

// Hands each reported finding to `receive` in text order; false when the receiver stopped.
// `path` is the file's path as given (it decides which files the other template engine reads).
bool ReportFindings(QStringView text, const CheckSettings &settings, HeaderBytes bytes, QStringView path,
                    const FindingReceiver &receive);
// The same, knowing the site's own names as well (KnownNames).
bool ReportFindings(QStringView text, const CheckSettings &settings, HeaderBytes bytes, QStringView path,
                    const KnownNames &names, const FindingReceiver &receive);
