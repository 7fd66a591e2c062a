// Drives code-server in headless Chromium as a user would, with the keyboard: opens the template
// through Quick Open, reads the Problems panel, types "{dede:arc" on the last line and accepts the
// suggestion with Enter, types "[field:ti" inside <li></li> and accepts, applies the quick fix of
// the last line with Ctrl+. and Enter, and, outside tag text, accepts HTML's own suggestion after
// "<labe"; saves after each step and prints the file's whole text.
// Prints what it saw to standard output, one a line; screenshots go to the given folder.
// Usage: node vscode_session.js URL TEMPLATE SCREENSHOT_FOLDER (puppeteer-core on NODE_PATH)
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, template, shots] = process.argv.slice(2);
const log = (...words) => console.error(new Date().toISOString(), ...words);
const say = (text) => process.stdout.write(text + '\n');
const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

async function waitUntil(what, condition, milliseconds = 30000) {
  const deadline = Date.now() + milliseconds;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > deadline) throw new Error('timed out waiting for ' + what);
    await sleep(100);
  }
}

async function main() {
  fs.mkdirSync(shots, { recursive: true });
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--window-size=1400,900'],
    defaultViewport: { width: 1400, height: 900 },
  });
  const page = await browser.newPage();
  page.on('pageerror', (error) => log('page error:', error.message));
  let shot = 0;
  const screenshot = (name) => page.screenshot({ path: path.join(shots, `${++shot}-${name}.png`) });
  const keys = async (...combination) => {
    for (const key of combination) await page.keyboard.down(key);
    for (const key of combination.reverse()) await page.keyboard.up(key);
  };
  const fileText = () => fs.readFileSync(template, 'utf8');
  // Saves the editor's text; waits for the file to change from BEFORE and then to stay the same
  // for half a second.
  const save = async (before) => {
    await keys('Control', 's');
    let last = before;
    let since = Date.now();
    await waitUntil('the file to be saved', () => {
      const now = fileText();
      if (now !== last) {
        last = now;
        since = Date.now();
      }
      return last !== before && Date.now() - since >= 500;
    }, 10000).catch(() => {});
    return fileText();
  };
  // Waits for the keyboard to be in the quick input (Quick Open, Go to Line).
  const quickInput = () => waitUntil('the quick input', () => page.evaluate(() =>
    Boolean(document.activeElement && document.activeElement.closest('.quick-input-widget'))), 10000);
  const goTo = async (line, column) => {
    await keys('Control', 'g');
    await quickInput();
    await page.keyboard.type(`${line}:${column}`);
    await page.keyboard.press('Enter');
    await sleep(300);
  };
  // The focused suggestion's label once it has been WANTED for half a second (the list fills in
  // and is filtered again as answers come), or the one focused after 10 seconds.
  const suggestion = async (wanted) => {
    let label;
    let since = null;
    await waitUntil('the suggestions', async () => {
      label = await page.evaluate(() => {
        const row = document.querySelector('.suggest-widget.visible .monaco-list-row.focused');
        return row && row.getAttribute('aria-label');
      });
      if (label !== wanted) since = null;
      else if (since === null) since = Date.now();
      return since !== null && Date.now() - since >= 500;
    }, 10000).catch(() => screenshot(`without-${wanted}`));
    log('focused suggestion:', label);
    return label;
  };

  try {
    log('opening', url);
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await page.waitForSelector('.monaco-workbench', { timeout: 60000 });
    await sleep(3000);
    await screenshot('workbench');

    await keys('Control', 'p');
    await quickInput();
    await page.keyboard.type(path.basename(template));
    await waitUntil('the file among the results', () => page.evaluate((name) =>
      [...document.querySelectorAll('.quick-input-list .monaco-list-row')].some((row) => row.textContent.includes(name)),
    path.basename(template)));
    await sleep(300);
    await page.keyboard.press('Enter');
    await page.waitForSelector('.monaco-editor .view-lines', { visible: true });
    const language = await waitUntil('the language in the status bar', () => page.evaluate(() => {
      const item = document.querySelector('[id="status.editor.mode"]');
      return item && item.textContent.trim();
    }));
    say(`language: ${language}`);

    // The Problems panel: one row per finding, sorted by line.
    const problems = await waitUntil('the diagnostics', async () => {
      await keys('Control', 'Shift', 'm');
      await sleep(500);
      const rows = await page.evaluate(() => [...document.querySelectorAll('.markers-panel .monaco-list-row')]
        .map((row) => row.getAttribute('aria-label') || row.textContent));
      return rows.filter((row) => /vellumark/.test(row)).length >= 2 ? rows : null;
    });
    await screenshot('problems');
    const findings = problems.filter((row) => /vellumark/.test(row));
    say(`problems: ${findings.length}`);
    for (const row of findings) say(row);

    // Back to the editor; the tag name on the empty last line.
    await keys('Control', '1');
    await keys('Control', 'End');
    let before = fileText();
    await page.keyboard.type('{dede:arc');
    say(`tag suggestion: ${await suggestion('arclist')}`);
    await screenshot('tag-suggestions');
    await page.keyboard.press('Enter');
    await sleep(300);
    await page.keyboard.press('Escape');
    say('tag:');
    say((await save(before)).replace(/\n$/, ''));

    // The field inside <li></li> on line 2.
    await goTo(2, 44);
    before = fileText();
    await page.keyboard.type('[field:ti');
    say(`field suggestion: ${await suggestion('title')}`);
    await screenshot('field-suggestions');
    await page.keyboard.press('Enter');
    await sleep(300);
    await page.keyboard.type('/]');
    await page.keyboard.press('Escape');
    say('field:');
    say((await save(before)).replace(/\n$/, ''));

    // The quick fix of the last finding, on line 4.
    await goTo(4, 2);
    before = fileText();
    await keys('Control', '.');
    await page.waitForSelector('.action-widget .monaco-list-row', { visible: true });
    await screenshot('quick-fixes');
    await page.keyboard.press('Enter');
    await sleep(500);
    say('fix:');
    say((await save(before)).replace(/\n$/, ''));
    await screenshot('fixed');

    // HTML's own completion and closing tag, on a new last line.
    await keys('Control', 'End');
    await page.keyboard.press('Enter');
    before = fileText();
    await page.keyboard.type('<labe');
    say(`html suggestion: ${await suggestion('label')}`);
    await screenshot('html-suggestions');
    await page.keyboard.press('Enter');
    await sleep(300);
    await page.keyboard.type('>');
    await waitUntil('the closing tag', () => page.evaluate(() =>
      document.querySelector('.monaco-editor .view-lines').textContent.includes('</label>')), 5000).catch(() => {});
    await page.keyboard.press('Escape');
    say('html:');
    say((await save(before)).replace(/\n$/, ''));
    await screenshot('html');

    // The paging snippet, accepted on an indented new line: its lines as the window copies them,
    // none indented again.
    await keys('Control', 'End');
    await page.keyboard.press('Enter');
    before = fileText();
    await page.keyboard.type('  pager');
    await keys('Control', 'Space'); // Trigger Suggest
    say(`snippet suggestion: ${await suggestion('分页标签')}`);
    await page.keyboard.press('Enter');
    await sleep(300);
    await page.keyboard.press('Escape');
    say('snippet:');
    say((await save(before)).replace(/\n$/, ''));
    await screenshot('snippet');
  } catch (error) {
    log('error:', error.message);
    await screenshot('error').catch(() => {});
    process.exitCode = 1;
  } finally {
    await browser.close();
  }
}

main();
