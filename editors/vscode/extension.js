// Starts "vellumark lsp" for the templates of a DedeCMS site and stops it with the window.
//
// Templates are HTML files under a templets folder ("html") or files of the extension's own
// language, "dedecms-html" (every *.htm under a templets folder, or any file switched to it with
// the command): HTML's grammar, and VS Code's HTML features (completion, closing tags, formatting,
// hover) serve it as an HTML language participant, but Emmet does not. Inside "{dede:…}" and
// "[field:…]" Emmet's abbreviation would be picked above the tag names and turn the line into a
// <div> on Enter.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

const templateLanguages = ['html', 'dedecms-html'];

let client;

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
  // VS Code's HTML features start with the first "html" document, in whichever extension host
  // runs them; a window of templates may open none. An empty HTML document (never shown) starts
  // them for "dedecms-html".
  vscode.workspace.openTextDocument({ language: 'html', content: '' }).then(undefined, () => {});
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

module.exports = { activate, deactivate };
