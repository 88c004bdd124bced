#!/usr/bin/python3
"""The web-page book played in a real browser: headless Chromium driven through chromedriver
with real key presses and mouse clicks (Selenium's ActionChains), never scripted DOM events.

    book_page_test.py TOOL DATA_DIR OUT_DIR

TOOL is clue20-tool, DATA_DIR the test data (book.txt, hard_puzzles.txt), OUT_DIR where the
books, the printed PDF and the screenshots are left to look at: desktop.png (a hint shown),
desktop-check.png (wrong digits and clashes), desktop-x-wing.png (hints that run out),
phone.png, and print-N.png for each printed page. Names of tests after the three arguments
run only those.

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

    def open(self, number=1, url=None, fresh=True):
        """Loads the book anew at puzzle `number`; when `fresh`, restarts that puzzle, as its
        button does, so that no earlier test's progress is in the way."""
        d = self.driver
        d.get('about:blank')
        d.get((url or self.url) + '#' + str(number))
        self.wait_ready()
        self.wait_for(lambda _: d.find_element(By.ID, 'puzzle-name').text.startswith('Puzzle %d ' % number))
        if fresh:
            self.restart()

    def restart(self):
        self.click(self.button('restart'))
        self.wait_for(expected_conditions.alert_is_present()).accept()
        self.wait_for(lambda _: self.status() == 'Restarted.')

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
        self.assertTrue(row.find_elements(By.TAG_NAME, 'td')[4].get_attribute('textContent').startswith('solved in '))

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
        self.click(self.cell(b))
        self.keys('p', '4', '7', 'p')
        self.wait_for(lambda _: self.label(b).endswith('pencil marks 4 and 7'))
        # The clock runs, and stops while paused.
        self.wait_for(lambda _: self.button('timer').text != '0:00')
        self.click(self.button('pause'))
        self.wait_for(expected_conditions.visibility_of_element_located((By.ID, 'paused-cover')))
        self.click(self.cell(empty[2]))
        self.keys('5')
        self.assertTrue(self.label(empty[2]).endswith(', empty'))
        self.assertEqual(self.status(), 'The game is paused.')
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
        self.assertEqual(first[:4], ['Puzzle 1', 'easy', 'half turn', record])
        self.assertEqual(self.driver.find_element(By.ID, 'puzzle-facts').text,
                         'Symmetry: half turn · record: ' + record)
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

    def test_phone_sized_window_shows_the_whole_grid(self):
        d = self.driver
        try:
            d.set_window_size(390, 844)
            self.open(5)
            self.wait_for(lambda _: d.execute_script('return innerWidth') <= 400)
            box = d.execute_script(
                'var r = document.getElementById("board").getBoundingClientRect();'
                'return [r.left, r.top, r.right, r.bottom, document.documentElement.clientWidth,'
                ' innerHeight, document.documentElement.scrollWidth];')
            left, top, right, bottom, width, height, scroll_width = box
            self.assertGreaterEqual(left, 0)
            self.assertLessEqual(right, width)
            self.assertLessEqual(bottom, height, 'the grid runs below the first screen')
            wide = d.execute_script(
                'var w = document.documentElement.clientWidth, out = [];'
                'document.querySelectorAll("*").forEach(function (e) {'
                '  var r = e.getBoundingClientRect();'
                '  if (r.right > w + 0.5) out.push(e.tagName + "#" + e.id + "." + e.className + " " + r.right); });'
                'return out;')
            self.assertLessEqual(scroll_width, width, 'the page scrolls sideways: %s' % wide)
            # The digit pad is there and fills a cell when tapped.
            empty = self.empty_cells(5)[0]
            self.click(self.cell(empty))
            pad = d.find_elements(By.CSS_SELECTOR, '#pad button')
            self.assertEqual(len(pad), 10)
            self.click(pad[int(self.solutions[4][empty]) - 1])
            self.wait_for(lambda _: self.label(empty).endswith(', ' + self.solutions[4][empty]))
            d.execute_script('window.scrollTo(0, 0)')
            self.wait_for(lambda _: d.execute_script('return scrollY') == 0)
            d.save_screenshot(os.path.join(OUT, 'phone.png'))
        finally:
            d.set_window_size(1280, 900)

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
        pages = {self.url, self.hard_url, self.injected_url, url}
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
