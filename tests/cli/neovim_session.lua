-- Neovim's own LSP client on "vellumark lsp": opens the template, waits for its diagnostics,
-- applies the quick fix on the last line, asks for a hover, then stops the server. Writes what
-- it saw to the output file, one line each, for the calling script to compare.
-- Environment: VELLUMARK (the program), TEMPLATE (the file), OUTPUT (where to write).
local program, template, output = os.getenv('VELLUMARK'), os.getenv('TEMPLATE'), os.getenv('OUTPUT')
local lines = {}
local function say(text) table.insert(lines, text) end
local function finish()
  vim.fn.writefile(lines, output)
  vim.cmd('qall!')
end

vim.cmd('edit ' .. vim.fn.fnameescape(template))
local exit_code
local client_id = vim.lsp.start_client({
  name = 'vellumark',
  cmd = { program, 'lsp' },
  root_dir = vim.fn.fnamemodify(template, ':h'),
  on_exit = function(code) exit_code = code end,
})
vim.lsp.buf_attach_client(0, client_id)

if not vim.wait(20000, function() return #vim.diagnostic.get(0) > 0 end, 20) then
  say('no diagnostics')
  finish()
end
local names = { [vim.diagnostic.severity.ERROR] = 'error', [vim.diagnostic.severity.WARN] = 'warning',
                [vim.diagnostic.severity.INFO] = 'note' }
local diagnostics = vim.diagnostic.get(0)
table.sort(diagnostics, function(a, b) return a.lnum < b.lnum or (a.lnum == b.lnum and a.col < b.col) end)
for _, diagnostic in ipairs(diagnostics) do
  local text = vim.api.nvim_buf_get_lines(0, diagnostic.lnum, diagnostic.lnum + 1, false)[1]
  local column = vim.str_utfindex(text, diagnostic.col) + 1
  say(string.format('%s:%d:%d: %s: %s [%s]', template, diagnostic.lnum + 1, column, names[diagnostic.severity],
                    diagnostic.message, diagnostic.code))
end

-- The quick fix of the last line's finding, applied as the editor applies it.
local last = vim.api.nvim_buf_line_count(0) - 1
local actions = vim.lsp.buf_request_sync(0, 'textDocument/codeAction', {
  textDocument = vim.lsp.util.make_text_document_params(),
  range = { start = { line = last, character = 1 }, ['end'] = { line = last, character = 1 } },
  context = { diagnostics = {} },
}, 10000)
local result = actions and actions[client_id] and actions[client_id].result or {}
say('actions: ' .. #result)
if result[1] then
  vim.lsp.util.apply_workspace_edit(result[1].edit, 'utf-16')
end
say('fixed: ' .. vim.api.nvim_buf_get_lines(0, last, last + 1, false)[1])

local hover = vim.lsp.buf_request_sync(0, 'textDocument/hover', {
  textDocument = vim.lsp.util.make_text_document_params(),
  position = { line = 1, character = 13 },
}, 10000)
local contents = hover and hover[client_id] and hover[client_id].result and hover[client_id].result.contents
say('hover: ' .. (contents and vim.split(contents.value, '\n')[1] or 'none'))

vim.lsp.stop_client(client_id)
vim.wait(10000, function() return exit_code ~= nil end, 20)
say('exit code: ' .. tostring(exit_code))
finish()
