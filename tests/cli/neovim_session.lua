-- Neovim's own LSP client on "vellumark lsp", set up by the README's init.lua (loaded before this
-- file, with the template open): waits for the diagnostics, applies the quick fix on the last line
-- through vim.lsp.buf.code_action(), then types as a user does and accepts completions from the
-- omnifunc (<C-x><C-o>): a tag name after "{dede:arc", a field after "[field:ti", the paging
-- snippet on an empty line. After each step the whole buffer is written to OUTPUT/<step>.txt, byte
-- for byte (a NUL in a line as NUL), for the calling script to compare. The steps' other results
-- (diagnostics, hover, how the server ended) go to OUTPUT/seen.txt, one a line.
-- Environment: TEMPLATE (the file open in the window), OUTPUT (a folder).
local template, output = os.getenv('TEMPLATE'), os.getenv('OUTPUT')
local lines = {}
local function say(text) table.insert(lines, text) end

-- The steps run in a coroutine that a timer resumes, so that the keys they feed are typed by the
-- main loop (in insert mode, with the completion menu open) while they wait.
local waiting
local function wait_for(condition, milliseconds)
  if condition() then return true end
  waiting = { condition = condition, deadline = vim.loop.now() + milliseconds }
  return coroutine.yield()
end
local function type_keys(keys)
  vim.api.nvim_feedkeys(vim.api.nvim_replace_termcodes(keys, true, false, true), 'n', false)
end
-- Through Lua's io: a line holding a NUL would reach writefile() as a Blob.
local function dump(step)
  local file = io.open(output .. '/' .. step .. '.txt', 'wb')
  file:write(table.concat(vim.api.nvim_buf_get_lines(0, 0, -1, false), '\n'))
  file:close()
end
local function buffer_text() return table.concat(vim.api.nvim_buf_get_lines(0, 0, -1, false), '\n') end

-- Types KEYS ending in <C-x><C-o>, waits for the omnifunc's menu, picks the entry whose menu text
-- (the item's label) is LABEL and ends the completion with it, as <C-n>… and <C-y> do, types
-- AFTER, leaves insert mode.
local function complete(step, keys, label, after)
  type_keys(keys)
  if not wait_for(function() return vim.fn.pumvisible() == 1 end, 10000) then
    say(step .. ': no completion menu')
    type_keys('<Esc>')
    wait_for(function() return vim.api.nvim_get_mode().mode == 'n' end, 5000)
    dump(step)
    return
  end
  local items = vim.fn.complete_info({ 'items' }).items
  local chosen
  for index, item in ipairs(items) do
    if item.abbr == label then chosen = index end
  end
  if chosen then
    vim.api.nvim_select_popupmenu_item(chosen - 1, true, true, {})
  else
    say(step .. ': no "' .. label .. '" among ' .. #items .. ' items')
  end
  wait_for(function() return vim.fn.pumvisible() == 0 end, 5000)
  type_keys((after or '') .. '<Esc>')
  wait_for(function() return vim.api.nvim_get_mode().mode == 'n' end, 5000)
  dump(step)
end

local function steps()
  wait_for(function() return next(vim.lsp.buf_get_clients(0)) ~= nil end, 20000)
  local client_id = next(vim.lsp.buf_get_clients(0))
  if not client_id then
    say('no language server attached to ' .. vim.api.nvim_buf_get_name(0) .. ' (filetype ' .. vim.bo.filetype .. ')')
    return
  end
  if not wait_for(function() return #vim.diagnostic.get(0) > 0 end, 20000) then
    say('no diagnostics')
    return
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

  -- The quick fix of the last line's finding, chosen from the list code_action() offers.
  local offered = 0
  vim.ui.select = function(choices, _, on_choice)
    offered = #choices
    on_choice(choices[1], 1)
  end
  local before = buffer_text()
  vim.api.nvim_win_set_cursor(0, { vim.api.nvim_buf_line_count(0), 1 })
  vim.lsp.buf.code_action()
  wait_for(function() return buffer_text() ~= before end, 10000)
  say('actions: ' .. offered)
  dump('fix')

  local hover = vim.lsp.buf_request_sync(0, 'textDocument/hover', {
    textDocument = vim.lsp.util.make_text_document_params(),
    position = { line = 1, character = 13 },
  }, 10000)
  local contents = hover and hover[client_id] and hover[client_id].result and hover[client_id].result.contents
  say('hover: ' .. (contents and vim.split(contents.value, '\n')[1] or 'none'))

  -- The menu shows even for one entry, as many users set it.
  vim.o.completeopt = 'menuone'
  complete('tag', 'Go{dede:arc<C-x><C-o>', 'arclist', " row='3'}")
  complete('field', 'o<li>[field:ti<C-x><C-o>', 'title', '/]</li><CR>{/dede:arclist}')
  complete('snippet', 'o<C-x><C-o>', '分页标签')

  -- The server ends by itself when the client stops it, with code 0.
  local client = vim.lsp.get_client_by_id(client_id)
  local exit_code
  client.config.on_exit = function(code) exit_code = code end
  client.stop()
  wait_for(function() return exit_code ~= nil end, 10000)
  say('exit code: ' .. tostring(exit_code))
end

local co = coroutine.create(function()
  local ok, message = pcall(steps)
  if not ok then say('error: ' .. tostring(message)) end
  vim.fn.writefile(lines, output .. '/seen.txt')
  vim.cmd('qall!')
end)
local timer = vim.loop.new_timer()
local function resume(...)
  local ok, message = coroutine.resume(co, ...)
  if not ok then
    vim.fn.writefile({ 'error: ' .. tostring(message) }, output .. '/seen.txt')
    vim.cmd('qall!')
  end
end
timer:start(20, 20, vim.schedule_wrap(function()
  if not waiting then return end
  if waiting.condition() then
    waiting = nil
    resume(true)
  elseif vim.loop.now() > waiting.deadline then
    waiting = nil
    resume(false)
  end
end))
resume()
