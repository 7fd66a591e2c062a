#pragma once
// "vellumark render": a template rendered with its site's rows (core/render/TemplateRender.h).
//
//   vellumark render FILE [--site DIR] [--db URL] [--aid N | --tid N] [--page N]
//       The page's HTML on standard output, in the template's encoding (UTF-8 or GBK bytes); a
//       line on standard error for each thing not previewed ({dede:php}, runphp, a function not
//       known, a {dede:sql} that is not a single SELECT). The site is looked for from FILE
//       upwards unless --site or --db names it; --aid renders an article template for that
//       archive, --tid a list or cover template for that column, --page a list page's number.
//
// Exit code 0 when the page was rendered, 1 when it could not be (no site, the database down,
// a table or the archive missing), 2 for a mistake in the arguments.

#include <QByteArrayList>

class QTextStream;

int RunRenderCommand(const QByteArrayList &arguments, QTextStream &out, QTextStream &err);
