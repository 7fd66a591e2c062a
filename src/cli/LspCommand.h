#pragma once
// "vellumark lsp": the checker in an editor, as a language server (the Language Server Protocol
// 3.17) on standard input and output: diagnostics as the file is typed, their fixes as code
// actions, hover, completion, symbols and folding for {dede:} tags. See lsp/LanguageServer.h.

#include <QByteArrayList>

class QTextStream;

// The command; arguments follow the word "lsp". Runs until the client says exit or its input
// ends; the exit code is 0 after a shutdown request, otherwise 1 (2 for wrong arguments).
int RunLspCommand(const QByteArrayList &arguments, QTextStream &out, QTextStream &err);
