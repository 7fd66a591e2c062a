// Starts "vellumark lsp" for the templates of a DedeCMS site and stops it with the window.
//
// Templates are HTML files under a templets folder ("html") or files of the extension's own
// language, "dedecms-html": HTML's grammar, every *.htm under a templets folder by default.
// Emmet and VS Code's HTML features (completion, formatting) serve the "html" id only, and inside
// "{dede:…}" or "[field:…]" Emmet's abbreviation is picked above the tag names and turns the line
// into a <div> on Enter. For "dedecms-html" the extension asks the HTML features itself, on a
// copy of the document as "html": outside tag text their completions (Emmet's among them) come
// with the server's; inside tag text only the server's do; whole-document and range formatting
// are HTML's.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

const templateLanguages = ['html', 'dedecms-html'];
const htmlCopyScheme = 'vellumark-html';

let client;

// The "dedecms-html" documents' texts as "html" documents, for the HTML features to read:
// vellumark-html:<path>.html?<version> holds the text of the document at <path> in that version.
// A new version is a new document, so no copy is ever read stale.
class HtmlCopies {
  constructor() {
    this.texts = new Map(); // the copy's path: the text of its document's latest version
  }

  provideTextDocumentContent(uri) {
    return this.texts.get(uri.path) || '';
  }

  // The URI of DOCUMENT's copy in its present version.
  uriFor(document) {
    const uri = vscode.Uri.from({ scheme: htmlCopyScheme, path: document.uri.path + '.html',
                                  query: String(document.version) });
    this.texts.set(uri.path, document.getText());
    return uri;
  }

  forget(document) {
    this.texts.delete(document.uri.path + '.html');
  }
}

// Whether POSITION in DOCUMENT is inside a "{dede:" header or a "[field:" reference: after the
// last opening on the text before it that no closing brace or bracket (without a backslash
// before it) follows.
function inTagText(document, position) {
  const start = document.offsetAt(position);
  const before = document.getText(new vscode.Range(document.positionAt(Math.max(0, start - 2000)), position));
  const inside = (open, close) => {
    const at = before.lastIndexOf(open);
    if (at < 0) return false;
    for (let index = at + open.length; index < before.length; ++index) {
      if (before[index] === close && before[index - 1] !== '\\') return false;
    }
    return true;
  };
  return inside('{dede:', '}') || inside('[field:', ']');
}

function htmlFeatures(context) {
  const copies = new HtmlCopies();
  const selector = { language: 'dedecms-html' };
  context.subscriptions.push(
    vscode.workspace.registerTextDocumentContentProvider(htmlCopyScheme, copies),
    vscode.languages.registerCompletionItemProvider(selector, {
      async provideCompletionItems(document, position, _token, completionContext) {
        if (inTagText(document, position)) return [];
        const list = await vscode.commands.executeCommand('vscode.executeCompletionItemProvider', copies.uriFor(document),
                                                          position, completionContext.triggerCharacter);
        return list ? new vscode.CompletionList(list.items, list.isIncomplete) : [];
      },
    }, '.', ':', '<', '"', '=', '/'),
    vscode.languages.registerDocumentFormattingEditProvider(selector, {
      async provideDocumentFormattingEdits(document, options) {
        return vscode.commands.executeCommand('vscode.executeFormatDocumentProvider', copies.uriFor(document), options);
      },
    }),
    vscode.languages.registerDocumentRangeFormattingEditProvider(selector, {
      async provideDocumentRangeFormattingEdits(document, range, options) {
        return vscode.commands.executeCommand('vscode.executeFormatRangeProvider', copies.uriFor(document), range,
                                              options);
      },
    }),
    vscode.workspace.onDidCloseTextDocument((document) => copies.forget(document)),
  );
}

function startClient() {
  const command = vscode.workspace.getConfiguration('vellumark').get('path', 'vellumark');
  const serverOptions = { command, args: ['lsp'] };
  const clientOptions = {
    documentSelector: [
      { scheme: 'file', language: 'html', pattern: '**/templets/**/*.{htm,html}' },
      { scheme: 'file', language: 'dedecms-html' },
    ],
  };
  client = new LanguageClient('vellumark', 'Vellumark', serverOptions, clientOptions);
  return client.start();
}

function activate(context) {
  htmlFeatures(context);
  context.subscriptions.push(
    // The open template as DedeCMS HTML (no Emmet in tag text), or back to plain HTML.
    vscode.commands.registerCommand('vellumark.asDedecmsHtml', (uri) => setLanguage(uri, 'dedecms-html')),
    vscode.commands.registerCommand('vellumark.asHtml', (uri) => setLanguage(uri, 'html')),
    vscode.commands.registerCommand('vellumark.restartServer', async () => {
      if (client) await client.stop();
      await startClient();
    }),
  );
  return startClient();
}

async function setLanguage(uri, language) {
  const editor = vscode.window.activeTextEditor;
  const document = uri instanceof vscode.Uri ? await vscode.workspace.openTextDocument(uri) : editor && editor.document;
  if (document && templateLanguages.includes(document.languageId)) {
    await vscode.languages.setTextDocumentLanguage(document, language);
  }
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate, inTagText };
