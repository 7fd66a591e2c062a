// Starts "vellumark lsp" for the HTML templates of a DedeCMS site (files under a templets folder)
// and stops it with the window.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function activate() {
  const command = vscode.workspace.getConfiguration('vellumark').get('path', 'vellumark');
  const serverOptions = { command, args: ['lsp'] };
  const clientOptions = {
    documentSelector: [{ scheme: 'file', language: 'html', pattern: '**/templets/**/*.{htm,html}' }],
  };
  client = new LanguageClient('vellumark', 'Vellumark', serverOptions, clientOptions);
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
