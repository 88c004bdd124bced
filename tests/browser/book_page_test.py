#!/usr/bin/python3
"""The web-page book played in a real browser: headless Chromium driven through chromedriver
with real key presses and mouse clicks (Selenium's ActionChains), never scripted DOM events.

    book_page_test.py TOOL DATA_DIR OUT_DIR

TOOL is clue20-tool, DATA_DIR the test data (book.txt, hard_puzzles.txt), OUT_DIR where the
books, the printed PDF and the screenshots are left to look at: desktop.png (a hint shown),
desktop-check.png (wrong digits and clashes), desktop-x-wing.png (hints that run out),
light.png and dark.png (the two themes, with every kind of cell), phone.png and phone-ja.png
(a 390x700 phone), and print-N.png for each printed page. Names of tests after the three
arguments run only those.

Exits 77 (skipped) when Chromium, chromedriver or Python's selenium is missing, saying which;
scripts/install-deps.sh test installs them. Every wait is for something the page or a process
says (WebDriverWait on the page's state), never for a span of time.
"""

import base64
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import threading
import unittest

SKIP = 77
CHROMIUM = '/usr/lib/chromium/chromium'   # the browser itself; /usr/bin/chromium is a wrapper
CHROMEDRIVER = '/usr/bin/chromedriver'

try:
    from selenium import webdriver
    from selenium.common.exceptions import NoAlertPresentException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support import expected_conditions
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    webdriver = None

# The last hint once the ladder's placements are all done and the grid is not complete.
NO_STEP_LEFT = 'No step of the ladder is left: the empty cells need reasoning beyond its techniques.'

# Latin words that may stand in a Japanese page: the names printed on the keys the page's key
# help names.
KEY_NAMES = {'Backspace', 'Delete', 'Ctrl', 'Enter', 'Space'}

# The contrast ratio, as WCAG defines it, of every piece of text the page shows against the
# background it stands on (the nearest box with a background colour); those under `least`.
LOW_CONTRAST = """
var least = arguments[0], out = [];
function rgb(text) { var m = text.match(/[\\d.]+/g).map(Number); return m; }
function luminance(c) {
  var v = c.slice(0, 3).map(function (x) { x /= 255; return x <= 0.03928 ? x / 12.92 : Math.pow((x + 0.055) / 1.055, 2.4); });
  return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
}
function background(e) {
  for (; e; e = e.parentElement) {
    var c = rgb(getComputedStyle(e).backgroundColor);
    if (c.length < 4 || c[3] > 0) return c;
  }
  return [255, 255, 255];
}
var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (var n = walker.nextNode(); n; n = walker.nextNode()) {
  var e = n.parentElement;
  if (!n.textContent.trim() || !e.getClientRects().length || e.closest('[hidden], .print-only, noscript, script')) continue;
  if (getComputedStyle(e).visibility === 'hidden') continue;
  var a = luminance(rgb(getComputedStyle(e).color)), b = luminance(background(e));
  var ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
  if (ratio < least) {
    var where = e.closest('[id]');
    out.push((where ? where.id + ' ' + where.className : e.tagName) + ' "' + n.textContent.trim().slice(0, 20) + '" ' +
             ratio.toFixed(2) + ' ' + getComputedStyle(e).color + ' on ' + background(e));
  }
}
return out;
"""

TOOL, DATA, OUT = (sys.argv[1:4] + [None, None, None])[:3]
WAIT = 20  # seconds at most for the page to reach a state; a loaded machine is slow


def cell_index(name):
    """'r3c5' -> 22."""
    m = re.fullmatch(r'r(\d)c(\d)', name)
    return (int(m.group(1)) - 1) * 9 + int(m.group(2)) - 1


def solve_steps(path, ends=None):
    """`clue20-tool solve --steps` on the file: per puzzle, in order, its steps as printed;
    and into `ends`, when given, whether the ladder stopped short of each."""
    out = subprocess.run([TOOL, 'solve', '--steps', '--quiet', path], check=True, capture_output=True,
                         text=True).stdout
    puzzles = []
    for line in out.splitlines():
        if not line.startswith('  '):
            puzzles.append([])
            if ends is not None:
                ends.append(False)
            continue
        m = re.fullmatch(r'  \d+\. (.*)', line)
        if m:
            puzzles[-1].append(m.group(1))
        elif ends is not None and line.startswith('  stuck: '):
            ends[-1] = True
    return puzzles


def placement(step):
    """(cell, digit) of a step that fills a cell, or None: a single ("r3c7 = 4: ..."), or a
    direct technique, which rules digits out and then places the single it leaves ("...; so
    r5c7 = 3: hidden single in box 6")."""
    m = re.match(r'(r\dc\d) = (\d):', step) or re.search(r'; so (r\dc\d) = (\d):', step)
    return (cell_index(m.group(1)), m.group(2)) if m else None


class BookPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(OUT, exist_ok=True)
        cls.input = os.path.join(DATA, 'book.txt')
        cls.page = os.path.join(OUT, 'book.html')
        made = subprocess.run([TOOL, 'book', cls.input, '--out', cls.page, '--title', 'Twelve puzzles'],
                              capture_output=True, text=True)
        assert made.returncode == 0, made.stderr
        cls.url = 'file://' + os.path.abspath(cls.page)
        cls.steps = solve_steps(cls.input)
        # Puzzles beyond the solver's techniques, for the hints that run out.
        cls.hard_input = os.path.join(DATA, 'hard_puzzles.txt')
        cls.hard_url = 'file://' + os.path.abspath(os.path.join(OUT, 'hard.html'))
        made = subprocess.run([TOOL, 'book', cls.hard_input, '--out', os.path.join(OUT, 'hard.html')],
                              capture_output=True, text=True)
        assert made.returncode == 0, made.stderr
        cls.hard_stuck = []
        cls.hard_steps = solve_steps(cls.hard_input, cls.hard_stuck)
        # The same book in Japanese.
        cls.ja_url = 'file://' + os.path.abspath(os.path.join(OUT, 'ja.html'))
        made = subprocess.run([TOOL, 'book', cls.input, '--lang', 'ja', '--title', '十二の問題', '--out',
                               os.path.join(OUT, 'ja.html')], capture_output=True, text=True)
        assert made.returncode == 0, made.stderr
        # The book with an inline script and style smuggled in, as a hole in the escaping
        # would let them in: the page's policy names its own by their digests, so these must
        # neither run nor apply.
        with open(cls.page) as f:
            page = f.read()
        injected = page.replace('</body>', '<script>document.body.dataset.injected = "ran";</script>\n'
                                '<style>body { display: none; }</style>\n</body>', 1)
        assert injected != page
        cls.injected_page = os.path.join(OUT, 'injected.html')
        with open(cls.injected_page, 'w') as f:
            f.write(injected)
        cls.injected_url = 'file://' + os.path.abspath(cls.injected_page)
        with open(cls.input) as f:
            cls.givens = [l.strip() for l in f if re.fullmatch(r'[.1-9]{81}', l.strip())]
        cls.solutions = []
        solved = subprocess.run([TOOL, 'solve', '--quiet', cls.input], check=True, capture_output=True,
                                text=True).stdout
        for line in solved.splitlines():
            cls.solutions.append(line.split()[1])
        # Each puzzle's level word, as `solve` says it (book.txt needs no guessing).
        cls.levels = [line.split()[2].rstrip(',') for line in solved.splitlines()]
        assert len(cls.steps) == len(cls.givens) == len(cls.solutions) == 12

        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for a in ('--headless=new', '--no-sandbox', '--disable-gpu', '--window-size=1280,900',
                  '--disable-background-networking', '--no-first-run', '--disable-component-update',
                  '--disable-default-apps', '--disable-sync', '--user-data-dir=' + os.path.join(OUT, 'profile')):
            options.add_argument(a)
        options.set_capability('goog:loggingPrefs', {'performance': 'ALL', 'browser': 'ALL'})
        shutil.rmtree(os.path.join(OUT, 'profile'), ignore_errors=True)
        cls.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        cls.requests = []  # every request the browser made, from its performance log

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    # ----- helpers -----

    def open(self, number=1, url=None, fresh=True, defaults=True):
        """Loads the book anew at puzzle `number`; when `fresh`, restarts that puzzle, as its
        button does, so that no earlier test's progress is in the way; when `defaults`, turns
        off with their switches whatever settings an earlier test left on (dark, Check as I
        go, Digit first)."""
        d = self.driver
        d.get('about:blank')
        d.get((url or self.url) + '#' + str(number))
        self.wait_ready()
        name = ('問題%d・' if url == self.ja_url else 'Puzzle %d ') % number
        self.wait_for(lambda _: d.find_element(By.ID, 'puzzle-name').text.startswith(name))
        if fresh:
            self.restart('最初からやり直しました。' if url == self.ja_url else 'Restarted.')
        for switch in ('dark', 'instant', 'digit-first') if defaults else ():
            if self.pressed(switch):
                self.click(self.button(switch))
                self.wait_pressed(switch, False)

    def reload_until(self, condition, message=''):
        """Reloads the page until it shows what `condition` looks for. A setting written just
        before a reload can reach the reloaded page's storage late in Chromium (the new page
        then reads the value before it), so the page is asked again until it says so."""
        def reloaded(d):
            d.refresh()
            self.wait_ready()
            return condition(d)
        self.wait_for(reloaded, message)

    def restart(self, said='Restarted.'):
        self.click(self.button('restart'))
        self.wait_for(expected_conditions.alert_is_present()).accept()
        self.wait_for(lambda _: self.status() == said)

    def wait_ready(self):
        self.wait_for(lambda d: d.execute_script('return document.body.dataset.ready') == 'true')

    def wait_for(self, condition, message=''):
        return WebDriverWait(self.driver, WAIT).until(condition, message)

    def tearDown(self):
        self.collect_log()

    def collect_log(self):
        """Keeps the requests of the performance log; fails on any error in the console
        (a script error, or a load the page's policy refused)."""
        for entry in self.driver.get_log('performance'):
            message = json.loads(entry['message'])['message']
            if message['method'] == 'Network.requestWillBeSent':
                self.requests.append(message['params']['request']['url'])
        errors = [e for e in self.driver.get_log('browser') if e['level'] == 'SEVERE']
        self.assertEqual(errors, [])

    def cell(self, c):
        return self.driver.find_element(By.ID, 'cell-%d' % c)

    def label(self, c):
        return self.cell(c).get_attribute('aria-label')

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def control(self, key):
        """The key pressed with Ctrl held down."""
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(key).key_up(Keys.CONTROL).perform()

    def click(self, element):
        ActionChains(self.driver).move_to_element(element).click().perform()

    def button(self, name):
        return self.driver.find_element(By.ID, name)

    def status(self):
        return self.driver.find_element(By.ID, 'status').text

    def wait_label(self, c, text):
        self.wait_for(lambda _: self.label(c) == text, 'cell %d never read "%s" (it reads "%s")'
                      % (c, text, self.label(c)))

    def hint_lines(self):
        self.click(self.button('hint'))
        self.wait_for(expected_conditions.visibility_of_element_located((By.ID, 'hint-box')))
        lines = [li.text for li in self.driver.find_elements(By.CSS_SELECTOR, '#hint-steps li')]
        note = self.driver.find_element(By.ID, 'hint-note').text
        return lines + [note] if note else lines

    def empty_cells(self, number):
        return [c for c, ch in enumerate(self.givens[number - 1]) if ch == '.']

    def labels(self):
        """Every cell's label, in cell order, read in one go."""
        return self.driver.execute_script(
            'return Array.prototype.map.call(document.querySelectorAll(".cell"),'
            ' function (e) { return e.getAttribute("aria-label"); });')

    def classes(self, c):
        return self.cell(c).get_attribute('class').split()

    def pad_key(self, d):
        """The pad's key for digit d (1-9), or its clear key (0)."""
        return self.driver.find_elements(By.CSS_SELECTOR, '#pad button')[d - 1 if d else 9]

    def pressed(self, name):
        return self.button(name).get_attribute('aria-pressed') == 'true'

    def wait_pressed(self, name, want=True):
        self.wait_for(lambda _: self.pressed(name) == want, '%s never %s' % (name, 'pressed' if want else 'released'))

    @staticmethod
    def candidates(values, c):
        """The digits no digit in the cell's row, column or box rules out."""
        r, k = divmod(c, 9)
        seen = set()
        for o in range(81):
            if o != c and (o // 9 == r or o % 9 == k or (o // 27 == c // 27 and o % 9 // 3 == k // 3)):
                seen.add(values[o])
        return [str(d) for d in range(1, 10) if str(d) not in seen]

    # ----- the tests -----

    def test_a_whole_puzzle_by_keyboard_alone(self):
        self.open(1)
        # Tab from the top of the page to the grid.
        for _ in range(10):
            if self.driver.switch_to.active_element.get_attribute('role') == 'gridcell':
                break
            self.keys(Keys.TAB)
        self.assertEqual(self.driver.switch_to.active_element.get_attribute('id'), 'cell-0')
        givens, solution = self.givens[0], self.solutions[0]
        keys = []
        # Row by row, left to right then back, typing each missing digit.
        for r in range(9):
            cols = range(9) if r % 2 == 0 else range(8, -1, -1)
            for i, k in enumerate(cols):
                if givens[r * 9 + k] == '.':
                    keys.append(solution[r * 9 + k])
                if i < 8:
                    keys.append(Keys.ARROW_RIGHT if r % 2 == 0 else Keys.ARROW_LEFT)
            keys.append(Keys.ARROW_DOWN)
        self.keys(*keys)
        self.wait_for(lambda _: self.status().startswith('Solved in '), 'no "Solved" after the last digit')
        self.assertRegex(self.status(), r'^Solved in \d+:\d\d\. Well done!$')
        self.assertEqual(self.label(80), 'row 9, column 9, ' + ('given ' if givens[80] != '.' else '') + solution[80])
        # A solved puzzle takes no more digits, and the index says it is solved.
        self.keys(Keys.BACKSPACE)
        self.assertIn('solved', self.status())
        row = self.driver.find_elements(By.CSS_SELECTOR, '#index-rows tr')[0]
        self.assertTrue(row.find_elements(By.TAG_NAME, 'td')[3].get_attribute('textContent').startswith('solved in '))

    def test_check_marks_a_wrong_digit(self):
        self.open(2)
        empty = self.empty_cells(2)
        wrong_cell, right_cell = empty[0], empty[1]
        right = self.solutions[1][right_cell]
        wrong = str(int(self.solutions[1][wrong_cell]) % 9 + 1)
        self.click(self.cell(wrong_cell))
        self.keys(wrong)
        self.click(self.cell(right_cell))
        self.keys(right)
        self.click(self.button('check'))
        self.wait_for(lambda _: 'wrong' in self.cell(wrong_cell).get_attribute('class'))
        self.assertTrue(self.label(wrong_cell).endswith(', wrong'))
        self.assertNotIn('wrong', self.cell(right_cell).get_attribute('class'))
        name = 'r%dc%d' % (wrong_cell // 9 + 1, wrong_cell % 9 + 1)
        self.assertEqual(self.status(), '1 wrong digit: %s.' % name)
        # The hint names the wrong digit before any step.
        self.assertEqual(self.hint_lines()[0], '%s holds %s, which is wrong: clear it first.' % (name, wrong))
        # Changing the digit takes the mark away.
        self.click(self.cell(wrong_cell))
        self.keys(Keys.DELETE)
        self.wait_for(lambda _: 'wrong' not in self.cell(wrong_cell).get_attribute('class'))

    def test_pencil_marks_undo_and_redo(self):
        self.open(3)
        givens, solution = self.givens[2], self.solutions[2]
        # Two empty cells of one row: marks go in the first, the second gets its digit.
        r = next(r for r in range(9) if sum(givens[r * 9 + k] == '.' for k in range(9)) >= 2)
        a, b = [r * 9 + k for k in range(9) if givens[r * 9 + k] == '.'][:2]
        d = solution[b]
        other = next(str(x) for x in range(1, 10) if str(x) != d)
        row_col = 'row %d, column %d, ' % (a // 9 + 1, a % 9 + 1)
        self.click(self.cell(a))
        self.keys('p')
        self.wait_for(lambda _: self.button('pencil').get_attribute('aria-pressed') == 'true')
        self.keys(d, other)
        marks = sorted([d, other])
        self.wait_label(a, row_col + 'pencil marks %s and %s' % tuple(marks))
        self.keys(other)   # toggled off again
        self.wait_label(a, row_col + 'pencil marks ' + d)
        self.keys(other)
        self.wait_label(a, row_col + 'pencil marks %s and %s' % tuple(marks))
        self.click(self.button('pencil'))   # the button turns the mode off
        self.wait_for(lambda _: self.button('pencil').get_attribute('aria-pressed') == 'false')
        self.click(self.cell(b))
        self.keys(d)
        # The digit placed in b leaves the marks of its peer a.
        self.wait_label(a, row_col + 'pencil marks ' + other)
        self.assertTrue(self.label(b).endswith(', ' + d))
        # Undo takes back the digit and gives the mark back, as one change.
        self.control('z')
        self.wait_label(a, row_col + 'pencil marks %s and %s' % tuple(marks))
        self.assertTrue(self.label(b).endswith(', empty'))
        self.control('y')
        self.wait_label(a, row_col + 'pencil marks ' + other)
        self.assertTrue(self.label(b).endswith(', ' + d))
        # The buttons do the same.
        self.click(self.button('undo'))
        self.wait_for(lambda _: self.label(b).endswith(', empty'))
        self.click(self.button('undo'))
        self.wait_label(a, row_col + 'pencil marks ' + d)
        self.click(self.button('redo'))
        self.click(self.button('redo'))
        self.wait_for(lambda _: self.label(b).endswith(', ' + d))
        self.assertEqual(self.label(a), row_col + 'pencil marks ' + other)
        self.assertEqual(self.button('redo').get_attribute('disabled'), 'true')
        # Backspace clears the digit; a digit in a row that holds it already is a clash.
        self.click(self.cell(b))
        self.keys(Keys.BACKSPACE)
        self.wait_for(lambda _: self.label(b).endswith(', empty'))
        clash = next(ch for ch in givens[r * 9:r * 9 + 9] if ch != '.')
        self.keys(clash)
        self.wait_for(lambda _: 'clash' in self.cell(b).get_attribute('class'))
        self.assertTrue(self.label(b).endswith(', clashes'))

    def follow_hints(self, steps, stuck=False):
        """Plays the puzzle shown by its hints alone: each must begin with the first step not
        yet done, as `solve --steps` words it, and run on to the placement it leads to; the
        cells that the steps ruling digits out name are highlighted. Ends when the puzzle is
        solved, or (stuck) when no placement is left and the hint says so."""
        done = 0
        while done < len(steps):
            lines = self.hint_lines()
            k = next((i for i in range(done, len(steps)) if placement(steps[i])), None)
            if k is None:
                self.assertEqual(lines, steps[done:] + [NO_STEP_LEFT])
                self.assertGreater(len(self.driver.find_elements(By.CSS_SELECTOR, '.cell.hint-removed')), 0)
                return
            self.assertEqual(lines, steps[done:k + 1], 'hint after %d steps' % done)
            if any(not placement(s) for s in steps[done:k]):
                self.assertGreater(len(self.driver.find_elements(By.CSS_SELECTOR, '.cell.hint-removed')), 0)
            cell, digit = placement(steps[k])
            self.assertIn('hint-focus', self.cell(cell).get_attribute('class'))
            self.click(self.cell(cell))
            self.keys(digit)
            self.wait_for(lambda _: self.label(cell).endswith(', ' + digit))
            done = k + 1
        if stuck:
            self.assertEqual(self.hint_lines(), [NO_STEP_LEFT])
            return
        self.wait_for(lambda _: self.status().startswith('Solved in '))

    def test_hints_are_the_solvers_steps(self):
        # Puzzle 9 takes steps that rule digits out (locked candidates, subsets), so some hints do first.
        self.assertTrue(any(not placement(s) for s in self.steps[8]))
        self.open(9)
        self.assertEqual(self.hint_lines()[0], self.steps[8][0])
        self.follow_hints(self.steps[8])
        # Digits placed out of order: the hint is still the first step not done.
        self.open(1)
        steps = self.steps[0]
        later = placement(steps[5])
        self.click(self.cell(later[0]))
        self.keys(later[1])
        first = [placement(s) for s in steps[:5]]
        for cell, digit in first[:2]:
            self.click(self.cell(cell))
            self.keys(digit)
        self.assertEqual(self.hint_lines(), [steps[2]])

    def test_hints_run_out_beyond_the_techniques(self):
        # The first puzzle of hard_puzzles.txt that the ladder stops short of: its hints run
        # out where the ladder's steps do.
        stuck = [i for i, s in enumerate(self.hard_stuck) if s]
        if not stuck:
            self.skipTest('the ladder finishes every puzzle of hard_puzzles.txt')
        steps = self.hard_steps[stuck[0]]
        self.assertTrue(any(not placement(s) for s in steps), 'a step that rules digits out')
        self.open(stuck[0] + 1, url=self.hard_url)
        self.follow_hints(steps, stuck=True)
        self.driver.save_screenshot(os.path.join(OUT, 'desktop-x-wing.png'))
        self.assertFalse(self.status().startswith('Solved'))

    def test_progress_survives_a_reload_and_restart_clears_it(self):
        self.open(4)
        empty = self.empty_cells(4)
        a, b = empty[0], empty[1]
        self.click(self.cell(a))
        self.keys(self.solutions[3][a])
        # The reload below must find what was typed: each step waits until the page shows it.
        self.wait_for(lambda _: self.label(a).endswith(', ' + self.solutions[3][a]))
        self.click(self.cell(b))
        self.keys('p', '4', '7', 'p')
        self.wait_for(lambda _: self.label(b).endswith('pencil marks 4 and 7'))
        # The clock runs, and stops while paused.
        self.wait_for(lambda _: self.button('timer').text != '0:00')
        self.click(self.button('pause'))
        self.wait_for(expected_conditions.visibility_of_element_located((By.ID, 'paused-cover')))
        self.click(self.cell(empty[2]))
        self.keys('5')
        # The page's answer to the digit, so that the digit was read (and refused) before the reload.
        self.wait_for(lambda _: self.status() == 'The game is paused.')
        self.assertTrue(self.label(empty[2]).endswith(', empty'))
        paused_at = self.button('timer').text
        self.driver.refresh()
        self.wait_ready()
        self.assertTrue(self.label(a).endswith(', ' + self.solutions[3][a]))
        self.assertTrue(self.label(b).endswith(', pencil marks 4 and 7'))
        self.assertEqual(self.button('timer').text, paused_at)
        self.assertTrue(self.driver.find_element(By.ID, 'paused-cover').is_displayed())
        self.click(self.button('pause'))
        self.wait_for(expected_conditions.invisibility_of_element_located((By.ID, 'paused-cover')))
        # Undo history is kept too.
        self.control('z')
        self.wait_for(lambda _: self.label(b).endswith(', pencil marks 4'))
        self.control('y')
        self.wait_for(lambda _: self.label(b).endswith(', pencil marks 4 and 7'))
        # Another puzzle has its own game; back again, this one is as it was.
        self.click(self.button('next'))
        self.wait_for(lambda _: self.driver.find_element(By.ID, 'puzzle-name').text.startswith('Puzzle 5 '))
        self.assertFalse(self.label(b).endswith(', pencil marks 4 and 7'))
        self.click(self.button('prev'))
        self.wait_for(lambda _: self.driver.find_element(By.ID, 'puzzle-name').text.startswith('Puzzle 4 '))
        self.assertTrue(self.label(a).endswith(', ' + self.solutions[3][a]))
        # Restart asks first, then clears the game.
        self.restart()
        self.assertTrue(self.label(a).endswith(', empty'))
        self.assertTrue(self.label(b).endswith(', empty'))
        self.driver.refresh()
        self.wait_ready()
        self.assertTrue(self.label(a).endswith(', empty'))

    def test_index_and_record_ids(self):
        self.open(1)
        rows = self.driver.find_elements(By.CSS_SELECTOR, '#index-rows tr')
        self.assertEqual(len(rows), 12)
        first = [td.text for td in rows[0].find_elements(By.TAG_NAME, 'td')]
        record = self.input + ':3'   # as the PDF book names it
        self.assertEqual(first, ['Puzzle 1', 'easy', 'half turn', ''])
        # Where the puzzle came from shows only when the player opens Details.
        record_line = self.driver.find_element(By.ID, 'puzzle-record')
        self.assertFalse(record_line.is_displayed())
        self.assertNotIn(record, self.driver.find_element(By.TAG_NAME, 'body').text)
        self.click(self.driver.find_element(By.CSS_SELECTOR, '#details summary'))
        self.wait_for(lambda _: record_line.is_displayed())
        self.assertEqual(record_line.text, 'Record: ' + record)
        self.assertEqual(self.driver.find_element(By.ID, 'puzzle-symmetry').text, 'Symmetry: half turn')
        link = rows[8].find_element(By.TAG_NAME, 'a')
        self.driver.execute_script('arguments[0].scrollIntoView({block: "end"})', rows[11])
        self.wait_for(lambda d: d.execute_script('return scrollY') > 0)
        self.click(link)
        self.wait_for(lambda _: self.driver.find_element(By.ID, 'puzzle-name').text == 'Puzzle 9 · ' + self.levels[8])
        self.assertEqual(self.driver.find_element(By.ID, 'position').text, '9 of 12')
        # From the foot of the index, the page goes back up to the grid.
        self.assertEqual(self.driver.execute_script('return scrollY'), 0)
        # The givens are fixed.
        given = next(c for c, ch in enumerate(self.givens[8]) if ch != '.')
        self.click(self.cell(given))
        self.keys(Keys.DELETE)
        self.assertEqual(self.label(given), 'row %d, column %d, given %s'
                         % (given // 9 + 1, given % 9 + 1, self.givens[8][given]))

    def phone(self, width=390, height=700):
        """The page in a phone's viewport, as a phone's browser lays it out."""
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': 2, 'mobile': True})

    def test_phone_shows_grid_pad_check_and_hint_without_scrolling(self):
        d = self.driver
        try:
            self.phone()
            for url, shot in ((self.url, 'phone.png'), (self.ja_url, 'phone-ja.png')):
                self.open(5, url=url)
                self.wait_for(lambda _: d.execute_script('return [innerWidth, innerHeight]') == [390, 700])
                # Restart (in open) is below the first screen, so the page scrolled to it.
                d.execute_script('window.scrollTo(0, 0)')
                self.wait_for(lambda _: d.execute_script('return scrollY') == 0)
                boxes = d.execute_script(
                    'var out = {}, w = document.documentElement.clientWidth;'
                    'function box(name, e) { var r = e.getBoundingClientRect();'
                    '  out[name] = [r.left, r.top, r.right, r.bottom, r.width, r.height]; }'
                    '["board", "check", "hint", "pencil", "undo", "status"].forEach(function (id) {'
                    '  box(id, document.getElementById(id)); });'
                    'document.querySelectorAll("#pad button").forEach(function (e, i) { box("key " + i, e); });'
                    'out.scroll = [document.documentElement.scrollWidth, w];'
                    'return out;')
                scroll_width, width = boxes.pop('scroll')
                self.assertLessEqual(scroll_width, width, 'the page scrolls sideways')
                for name, (left, top, right, bottom, w, h) in boxes.items():
                    self.assertGreaterEqual(left, 0, name)
                    self.assertGreaterEqual(top, 0, name)
                    self.assertLessEqual(right, width, name)
                    self.assertLessEqual(bottom, 700, '%s runs below the first screen (%s)' % (name, url))
                    if name.startswith('key'):
                        self.assertGreaterEqual(min(w, h), 44, '%s is %gx%g px' % (name, w, h))
                self.assertGreaterEqual(boxes['board'][4], 300, 'the grid is squeezed')
                # The digit pad fills a cell when tapped.
                empty = self.empty_cells(5)[0]
                self.click(self.cell(empty))
                self.click(self.pad_key(int(self.solutions[4][empty])))
                self.wait_for(lambda _: self.label(empty).split('、')[-1].endswith(self.solutions[4][empty]))
                self.assertEqual(d.execute_script('return scrollY'), 0, 'a tap scrolled the page')
                d.save_screenshot(os.path.join(OUT, shot))
        finally:
            d.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})

    def test_dark_theme_follows_the_system_and_the_switch_is_remembered(self):
        d = self.driver

        def system(scheme):
            d.execute_cdp_cmd('Emulation.setEmulatedMedia',
                              {'features': [{'name': 'prefers-color-scheme', 'value': scheme}]})

        def theme():
            return d.execute_script('return [document.documentElement.dataset.theme,'
                                    ' getComputedStyle(document.documentElement).backgroundColor]')

        try:
            system('dark')
            self.open(6, defaults=False)
            self.assertEqual(theme(), ['dark', 'rgb(18, 20, 23)'])
            self.assertTrue(self.pressed('dark'))
            # The system changing its mind is followed while the player has chosen nothing.
            system('light')
            self.wait_for(lambda _: theme() == ['light', 'rgb(255, 255, 255)'])
            self.assertFalse(self.pressed('dark'))
            # The switch wins over the system, and is remembered.
            self.click(self.button('dark'))
            self.wait_for(lambda _: theme()[0] == 'dark')
            self.wait_pressed('dark')
            self.reload_until(lambda _: theme()[0] == 'dark', 'the dark theme chosen is forgotten')
            system('dark')
            self.click(self.button('dark'))
            self.wait_for(lambda _: theme()[0] == 'light')
            self.reload_until(lambda _: theme() == ['light', 'rgb(255, 255, 255)'], 'the light theme chosen is forgotten')
            # Paper is light whatever the screen shows.
            self.click(self.button('dark'))
            self.wait_for(lambda _: theme()[0] == 'dark')
            d.execute_cdp_cmd('Emulation.setEmulatedMedia', {'media': 'print'})
            self.assertEqual(theme()[1], 'rgb(255, 255, 255)')
        finally:
            d.execute_cdp_cmd('Emulation.setEmulatedMedia', {'media': '', 'features': []})

    def test_text_contrast_in_both_themes(self):
        # A board with every kind of cell: given, entered, pencil marks, wrong (by Check),
        # clashing, the chosen cell, its peers and digit, a hint's cells; a completed digit on
        # the pad, pressed and disabled buttons. Then every piece of text is measured.
        self.open(11)
        givens, solution = self.givens[10], self.solutions[10]
        empty = self.empty_cells(11)
        digit = min('123456789', key=lambda x: solution.count(x) - givens.count(x))
        rest = [c for c in empty if solution[c] == digit]
        for c in rest:
            self.click(self.cell(c))
            self.keys(digit)
        others = [c for c in empty if solution[c] != digit]
        self.click(self.cell(others[0]))
        self.keys(str(int(solution[others[0]]) % 9 + 1))
        self.click(self.cell(others[1]))
        self.keys('p', '1', '2', '9', 'p')
        clash_cell = others[-1]
        clash = next(ch for ch in givens[clash_cell // 9 * 9:clash_cell // 9 * 9 + 9] if ch != '.')
        self.click(self.cell(clash_cell))
        self.keys(clash)
        self.click(self.button('check'))
        self.wait_for(lambda _: 'wrong' in self.classes(others[0]))
        self.click(self.cell(others[0]))
        self.keys(Keys.DELETE)
        self.click(self.cell(clash_cell))
        self.keys(Keys.DELETE, clash)
        self.hint_lines()
        self.click(self.button('pencil'))
        self.wait_pressed('pencil')
        self.wait_for(lambda _: 'complete' in self.pad_key(int(digit)).get_attribute('class'))
        # Instant checking marks the wrong digits, and counts.
        self.click(self.button('instant'))
        self.wait_for(lambda _: 'wrong' in self.classes(clash_cell))
        self.assertTrue(self.button('mistakes').is_displayed())

        def measure(shot):
            for name in ('light', 'dark'):
                if self.pressed('dark') != (name == 'dark'):
                    self.click(self.button('dark'))
                    self.wait_pressed('dark', name == 'dark')
                low = self.driver.execute_script(LOW_CONTRAST, 4.5)
                self.assertEqual(low, [], 'text under 4.5:1 in the %s theme' % name)
                if shot:
                    self.driver.save_screenshot(os.path.join(OUT, name + '.png'))

        measure(True)
        # Then no wrong digit: the hint is a step, with the row, column or box it works in.
        for c in (clash_cell, others[0]):
            self.click(self.cell(c))
            self.keys(Keys.DELETE)
            self.wait_for(lambda _: 'wrong' not in self.classes(c))
        self.hint_lines()
        measure(False)

    def test_instant_checking_counts_mistakes_and_is_remembered(self):
        self.open(6)
        givens, solution = self.givens[5], self.solutions[5]
        values = list(givens)
        # Cells where a digit that is neither the solution's nor a clash can go.
        spots = [(c, next(x for x in self.candidates(values, c) if x != solution[c]))
                 for c in self.empty_cells(6) if len(self.candidates(values, c)) > 1]
        (a, wrong_a), (b, wrong_b) = spots[0], spots[1]
        right = next(c for c, _ in spots[2:] if solution[c] not in (wrong_a, wrong_b))
        # Off at first: a wrong digit that clashes with nothing shows nothing.
        self.assertFalse(self.pressed('instant'))
        self.assertFalse(self.button('mistakes').is_displayed())
        self.click(self.cell(a))
        self.keys(wrong_a)
        self.wait_for(lambda _: self.label(a).endswith(', ' + wrong_a))
        self.assertNotIn('wrong', self.classes(a))
        # On: the digits on the board are checked, and each wrong one entered counts.
        self.click(self.button('instant'))
        self.wait_pressed('instant')
        self.assertEqual(self.button('mistakes').text, 'Mistakes: 0')
        self.wait_for(lambda _: 'wrong' in self.classes(a))
        self.assertTrue(self.label(a).endswith(', wrong'))
        self.click(self.cell(b))
        self.keys(wrong_b)
        self.wait_for(lambda _: self.button('mistakes').text == 'Mistakes: 1')
        self.assertIn('wrong', self.classes(b))
        self.assertEqual(self.status(), 'r%dc%d = %s is wrong.' % (b // 9 + 1, b % 9 + 1, wrong_b))
        self.click(self.cell(right))
        self.keys(solution[right])
        self.wait_for(lambda _: self.label(right).endswith(', ' + solution[right]))
        self.assertNotIn('wrong', self.classes(right))
        self.assertEqual(self.button('mistakes').text, 'Mistakes: 1')
        # Undo takes the digit back but not the mistake; both survive a reload.
        self.control('z')
        self.control('z')
        self.wait_for(lambda _: self.label(b).endswith(', empty'))
        self.reload_until(lambda _: self.pressed('instant') and self.button('mistakes').text == 'Mistakes: 1'
                          and 'wrong' in self.classes(a), 'instant checking or its count is forgotten')
        # Off again: nothing marked, no count.
        self.click(self.button('instant'))
        self.wait_pressed('instant', False)
        self.assertNotIn('wrong', self.classes(a))
        self.assertFalse(self.button('mistakes').is_displayed())

    def test_pad_counts_the_digits_left(self):
        self.open(7)
        givens, solution = self.givens[6], self.solutions[6]

        def counts():
            return [self.pad_key(x).find_element(By.CLASS_NAME, 'key-left').text for x in range(1, 10)]

        left = {x: 9 - givens.count(str(x)) for x in range(1, 10)}
        self.assertEqual(counts(), [str(left[x]) for x in range(1, 10)])
        digit = min(range(1, 10), key=lambda x: left[x])
        cells = [c for c in self.empty_cells(7) if solution[c] == str(digit)]
        for i, c in enumerate(cells):
            self.click(self.cell(c))
            self.click(self.pad_key(digit))
            self.wait_for(lambda _: counts()[digit - 1] == str(left[digit] - i - 1))
        key = self.pad_key(digit)
        self.assertIn('complete', key.get_attribute('class'))
        self.assertEqual(key.get_attribute('aria-label'), 'digit %d, 0 left' % digit)
        self.assertEqual([k for k in range(1, 10) if 'complete' in self.pad_key(k).get_attribute('class')], [digit])
        # The clear key takes one back.
        self.click(self.pad_key(0))
        self.wait_for(lambda _: counts()[digit - 1] == '1')
        self.assertNotIn('complete', key.get_attribute('class'))

    def test_fill_in_and_clear_every_pencil_mark(self):
        self.open(8)
        givens, solution = self.givens[7], self.solutions[7]
        placed = self.empty_cells(8)[0]
        self.click(self.cell(placed))
        self.keys(solution[placed])
        values = list(givens)
        values[placed] = solution[placed]
        self.click(self.button('fill-marks'))
        self.wait_for(lambda _: self.status().startswith('Pencil marks filled in'))
        labels = self.labels()
        for c in self.empty_cells(8):
            if c == placed:
                continue
            marks = self.candidates(values, c)
            words = marks[0] if len(marks) == 1 else ', '.join(marks[:-1]) + ' and ' + marks[-1]
            self.assertEqual(labels[c], 'row %d, column %d, pencil marks %s' % (c // 9 + 1, c % 9 + 1, words))
        self.assertTrue(labels[placed].endswith(', ' + solution[placed]))
        # One change: one undo takes every mark away, and redo brings them back.
        self.control('z')
        self.wait_for(lambda _: all(l.endswith(', empty') for c, l in enumerate(self.labels())
                                    if givens[c] == '.' and c != placed))
        self.control('y')
        self.wait_for(lambda _: self.labels() == labels)
        self.click(self.button('clear-marks'))
        self.wait_for(lambda _: self.status() == 'Pencil marks cleared.')
        self.assertTrue(all('pencil marks' not in l for l in self.labels()))
        self.click(self.button('clear-marks'))
        self.wait_for(lambda _: self.status() == 'There are no pencil marks to clear.')
        self.control('z')
        self.wait_for(lambda _: self.labels() == labels)

    def test_digit_first_mode(self):
        self.open(10)
        givens, solution = self.givens[9], self.solutions[9]
        self.click(self.button('digit-first'))
        self.wait_pressed('digit-first')
        # A tap on a cell with no digit chosen asks for one.
        empty = self.empty_cells(10)
        self.click(self.cell(empty[0]))
        self.wait_for(lambda _: self.status() == 'Choose a digit first.')
        digit = solution[empty[0]]
        cells = [c for c in empty if solution[c] == digit][:3]
        self.click(self.pad_key(int(digit)))
        self.wait_for(lambda _: self.pad_key(int(digit)).get_attribute('aria-pressed') == 'true')
        self.assertEqual(self.status(), 'Digit %s: tap cells to place it.' % digit)
        for c in cells:
            self.click(self.cell(c))
            self.wait_for(lambda _: self.label(c).endswith(', ' + digit))
        # Every cell of that digit is highlighted, wherever the chosen cell is.
        self.assertTrue(all('same' in self.classes(c) or c == cells[-1] for c in range(81)
                            if givens[c] == digit))
        # A tap on a cell holding it takes it out again; a given stays.
        self.click(self.cell(cells[0]))
        self.wait_for(lambda _: self.label(cells[0]).endswith(', empty'))
        given = next(c for c in range(81) if givens[c] != '.' and givens[c] != digit)
        self.click(self.cell(given))
        self.wait_for(lambda _: self.status() == 'r%dc%d is given and cannot change.' % (given // 9 + 1, given % 9 + 1))
        # By keys: a digit chooses it, Enter puts it in the chosen cell.
        # The chosen digit's key again chooses none; then a tap on a cell only chooses it.
        self.click(self.pad_key(int(digit)))
        self.wait_for(lambda _: self.pad_key(int(digit)).get_attribute('aria-pressed') == 'false')
        other = next(c for c in empty if solution[c] != digit)
        self.click(self.cell(other))
        self.wait_for(lambda _: self.status() == 'Choose a digit first.')
        self.keys(solution[other])
        self.wait_for(lambda _: self.pad_key(int(solution[other])).get_attribute('aria-pressed') == 'true')
        self.assertTrue(self.label(other).endswith(', empty'))
        self.keys(Keys.ENTER)
        self.wait_for(lambda _: self.label(other).endswith(', ' + solution[other]))
        # The mode is remembered; off again, a digit goes straight into the chosen cell.
        self.reload_until(lambda _: self.pressed('digit-first'), 'digit first is forgotten')
        self.click(self.button('digit-first'))
        self.wait_pressed('digit-first', False)
        self.click(self.cell(cells[0]))
        self.click(self.pad_key(int(digit)))
        self.wait_for(lambda _: self.label(cells[0]).endswith(', ' + digit))

    def test_japanese_page_has_no_english_word(self):
        d = self.driver
        self.open(2, url=self.ja_url, fresh=False)
        self.click(self.button('restart'))
        alert = self.wait_for(expected_conditions.alert_is_present())
        said = [alert.text]
        alert.accept()
        self.assertEqual(d.execute_script('return document.documentElement.lang'), 'ja')
        empty = self.empty_cells(2)
        # What the page says as it is played: each message, and the board and pad with marks,
        # digits, a wrong one and a completed one.
        self.click(self.cell(empty[0]))
        self.keys(str(int(self.solutions[1][empty[0]]) % 9 + 1))
        for button in ('check', 'instant', 'pencil', 'fill-marks', 'pencil', 'digit-first', 'digit-first',
                       'clear-marks', 'clear-marks', 'pause', 'pause', 'dark', 'check'):
            before = self.status()
            self.click(self.button(button))
            self.wait_for(lambda _: self.status() != before or button in ('pause', 'dark', 'pencil'))
            said.append(self.status())
        self.click(self.cell(empty[1]))
        self.keys('p', '3', '4', 'p')
        self.click(self.button('hint'))
        self.wait_for(expected_conditions.visibility_of_element_located((By.ID, 'hint-box')))
        said.append(d.find_element(By.ID, 'hint-note').text)
        self.click(d.find_element(By.CSS_SELECTOR, '#details summary'))
        texts = d.execute_script(
            'var out = [document.title, document.body.innerText];'
            'document.querySelectorAll("[aria-label]").forEach(function (e) { out.push(e.getAttribute("aria-label")); });'
            'return out;')
        # The record names the input file, which is not the page's own word.
        record = d.find_element(By.ID, 'puzzle-record').text
        words = set()
        for text in texts + said:
            text = text.replace(record, '')
            # Cell names (r1c1), and the Latin letters of a technique's name as Japanese books
            # print it (XYウィング), are no English words.
            text = re.sub(r'r\dc\d|[A-Z]+(?=[\u30a0-\u30ff])', '', text)
            words |= set(re.findall(r'[A-Za-z]{2,}', text))
        self.assertEqual(words - KEY_NAMES, set())
        self.assertTrue(record.startswith('出典：'))

    def test_desktop_screenshots(self):
        # A game under way: digits, pencil marks, a wrong digit found by check and a clash
        # (desktop-check.png); then the wrong digit cleared and a hint shown (desktop.png).
        self.open(12)
        givens, solution = self.givens[11], self.solutions[11]
        empty = self.empty_cells(12)
        for c in empty[:6]:
            self.click(self.cell(c))
            self.keys(solution[c])
        self.click(self.cell(empty[6]))
        self.keys(str(int(solution[empty[6]]) % 9 + 1))
        self.click(self.cell(empty[7]))
        self.keys('p', '1', '3', '8', 'p')
        self.wait_for(lambda _: self.label(empty[7]).endswith('pencil marks 1, 3 and 8'))
        clash_cell = empty[-1]
        clash = next(ch for ch in givens[clash_cell // 9 * 9:clash_cell // 9 * 9 + 9] if ch != '.')
        self.click(self.cell(clash_cell))
        self.keys(clash)
        self.click(self.button('check'))
        self.wait_for(lambda _: 'wrong' in self.cell(empty[6]).get_attribute('class'))
        self.driver.save_screenshot(os.path.join(OUT, 'desktop-check.png'))
        for c in (empty[6], clash_cell):
            self.click(self.cell(c))
            self.keys(Keys.DELETE)
        self.hint_lines()
        self.click(self.cell(empty[3]))
        self.driver.save_screenshot(os.path.join(OUT, 'desktop.png'))

    def test_print_has_the_grids_and_no_buttons(self):
        self.open(1)
        pdf = self.driver.execute_cdp_cmd('Page.printToPDF', {'preferCSSPageSize': True})
        path = os.path.join(OUT, 'print.pdf')
        with open(path, 'wb') as f:
            f.write(base64.b64decode(pdf['data']))
        info = subprocess.run(['pdfinfo', path], check=True, capture_output=True, text=True).stdout
        self.assertIn('(A4)', info)
        # A title page, the rules, 6 puzzles a page, 12 solutions a page, the index.
        self.assertRegex(info, r'Pages:\s+6\n')
        text = subprocess.run(['pdftotext', '-raw', path, '-'], check=True, capture_output=True,
                              text=True).stdout
        pages = [re.sub(r'\s', '', p) for p in text.split('\f')][:6]
        # Every page but the title page has its number, drawn in the page's margin: taken
        # from the page before or after its content.
        self.assertEqual(pages[0], 'Twelvepuzzles12puzzles·solutionsfrompage5')
        for i, page in enumerate(pages[1:], start=2):
            number = str(i)
            if page.startswith(number) and not page.startswith(number + '·'):
                pages[i - 1] = page[len(number):]
            else:
                self.assertTrue(page.endswith(number), 'page %d has no number: %s' % (i, page))
                pages[i - 1] = page[:-len(number)]
        self.assertTrue(pages[1].startswith('Howtoplay'))
        self.assertTrue(pages[1].endswith('Thesolutionsareatthebackofthebook,frompage5.'))
        for word in ('easySinglesareenough', 'mediumAlsolockedcandidates', 'hardAlsofish', 'unfairAlsolongpatterns',
                     'extremeAlsoforcingchains'):
            self.assertIn(word, pages[1])
        want = ['', '', 'Solutions']
        for i, g in enumerate(self.givens):
            want[i // 6] += g.replace('.', '') + '%d·' % (i + 1)
        for i, s in enumerate(self.solutions):
            want[2] += s + str(i + 1)
        for i, page in enumerate(pages[2:5]):
            got = re.sub(r'(\d+·)(easy|medium|hard|unfair|extreme|needsguessing)', r'\1', page)
            self.assertEqual(got, want[i], 'page %d' % (i + 3))
        # The index: number, difficulty, scale and record of each puzzle.
        index = 'IndexNo.DifficultyScaleRecord'
        solved = subprocess.run([TOOL, 'solve', '--quiet', self.input], check=True, capture_output=True,
                                text=True).stdout.splitlines()
        for i, line in enumerate(solved):
            m = re.search(r' (easy|medium|hard|unfair|extreme), scale (\d+\.\d)', line)
            index += '%d%s%s%s:%s' % (i + 1, m.group(1), m.group(2), self.input, line.split()[0].split(':')[-1])
        self.assertEqual(pages[5], re.sub(r'\s', '', index))
        for word in ('Undo', 'Redo', 'Hint', 'Check', 'Pencil', 'Restart', 'Pause', 'Previous', 'Next'):
            self.assertNotIn(word, text)
        subprocess.run(['pdftoppm', '-r', '60', '-png', path, os.path.join(OUT, 'print')], check=True)

    def test_an_injected_inline_script_does_not_run(self):
        d = self.driver
        d.get('about:blank')
        d.get(self.injected_url + '#1')
        # The page's own script runs, and the one smuggled in does not.
        self.wait_ready()
        self.assertIsNone(d.execute_script('return document.body.dataset.injected || null'))
        self.assertNotEqual(d.execute_script('return getComputedStyle(document.body).display'), 'none')
        self.assertTrue(self.cell(0).is_displayed())
        # The browser says why: the policy refused them. Taken from the log here, so that
        # tearDown sees no other error.
        refused = [e['message'] for e in d.get_log('browser') if e['level'] == 'SEVERE']
        self.assertTrue(any('Content Security Policy' in m and 'inline script' in m for m in refused), refused)
        self.assertTrue(any('Content Security Policy' in m and 'inline style' in m for m in refused), refused)

    def test_z_no_request_but_the_page(self):
        # Served over HTTP as well as opened from disk: a server sees each request.
        seen = []

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=OUT, **kwargs)

            def log_message(self, *args):
                seen.append(self.path)

        server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            url = 'http://127.0.0.1:%d/book.html' % server.server_address[1]
            self.open(10, url=url)
            self.hint_lines()
            self.click(self.cell(self.empty_cells(10)[0]))
            self.keys('5')
            self.click(self.button('next'))
            self.driver.execute_cdp_cmd('Page.printToPDF', {})
        finally:
            server.shutdown()
            server.server_close()
        self.collect_log()
        pages = {self.url, self.hard_url, self.ja_url, self.injected_url, url}
        for request in self.requests:
            # The browser's own pages (its new-tab page at start) are not the book's doing, and
            # a data: address is no request to anywhere.
            if request.startswith(('chrome://', 'about:', 'data:')):
                continue
            self.assertIn(request.split('#')[0], pages, 'a request for something other than the page')
        self.assertTrue(any(r.startswith('file://') for r in self.requests), 'no request logged at all')
        self.assertEqual(set(seen), {'/book.html'})


def main():
    if None in (TOOL, DATA, OUT):
        print(__doc__)
        return 2
    missing = [name for name, there in (('python3-selenium', webdriver is not None),
                                        ('chromium', os.path.exists(CHROMIUM)),
                                        ('chromium-driver', os.path.exists(CHROMEDRIVER)),
                                        ('poppler-utils', shutil.which('pdftotext') is not None))
               if not there]
    if missing:
        print('skipped: not installed: ' + ', '.join(missing) + ' (scripts/install-deps.sh test installs them)')
        return SKIP
    # Names after the three arguments pick tests, as unittest takes them.
    result = unittest.main(argv=[sys.argv[0], '-v'] + sys.argv[4:], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(main())
