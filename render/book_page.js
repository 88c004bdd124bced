// The book's web page: one puzzle at a time to play, an index of them all, and the whole book
// built for printing. Everything it needs is in the page's data (#book-data): the puzzles,
// their solutions and the steps the solver took, so nothing is ever fetched and nothing is
// solved here. Cells are numbered 0 to 80 row by row and named r1c1 to r9c9, as the steps
// name them.
(function () {
  'use strict';

  var book = JSON.parse(document.getElementById('book-data').textContent);
  var puzzles = book.puzzles;
  // Every word the page shows or says, in the book's language (book_texts.h names them).
  var T = book.texts.page;

  // `text` with each {name} replaced by values[name]; a name without a value stays.
  function fill(text, values) {
    return text.replace(/\{(\w+)\}/g, function (whole, name) {
      return Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : whole;
    });
  }

  // ===== The grid's units =====

  // Units 0-8 the rows, 9-17 the columns, 18-26 the boxes (row by row), as the steps number them.
  var units = [];
  var peers = [];
  (function () {
    var u, k, c;
    for (u = 0; u < 9; u++) {
      var row = [], col = [], box = [];
      for (k = 0; k < 9; k++) {
        row.push(u * 9 + k);
        col.push(k * 9 + u);
        box.push((Math.floor(u / 3) * 3 + Math.floor(k / 3)) * 9 + (u % 3) * 3 + k % 3);
      }
      units[u] = row;
      units[9 + u] = col;
      units[18 + u] = box;
    }
    for (c = 0; c < 81; c++) {
      var list = [];
      for (var o = 0; o < 81; o++) {
        if (o !== c && (rowOf(o) === rowOf(c) || colOf(o) === colOf(c) || boxOf(o) === boxOf(c))) list.push(o);
      }
      peers[c] = list;
    }
  })();

  function rowOf(c) { return Math.floor(c / 9); }
  function colOf(c) { return c % 9; }
  function boxOf(c) { return Math.floor(rowOf(c) / 3) * 3 + Math.floor(colOf(c) / 3); }
  function cellName(c) { return 'r' + (rowOf(c) + 1) + 'c' + (colOf(c) + 1); }
  function digitAt(text, c) { var ch = text.charAt(c); return ch >= '1' && ch <= '9' ? ch.charCodeAt(0) - 48 : 0; }

  // "2", "2 and 6", "2, 6 and 8", in the book's language.
  function wordList(items) {
    if (items.length < 2) return items.join('');
    return items.slice(0, -1).join(T.list_comma) + T.list_and + items[items.length - 1];
  }

  function clockText(ms) {
    var s = Math.floor(ms / 1000), h = Math.floor(s / 3600), m = Math.floor(s / 60) % 60;
    s %= 60;
    return (h > 0 ? h + ':' + (m < 10 ? '0' : '') : '') + m + ':' + (s < 10 ? '0' : '') + s;
  }

  function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // Thick lines after the third and sixth row and column; none along the outer border,
  // which the grid draws itself.
  function edgeClasses(c) {
    var r = rowOf(c), k = colOf(c), names = [];
    if (k % 3 === 2 && k < 8) names.push('edge-right');
    if (r % 3 === 2 && r < 8) names.push('edge-bottom');
    if (k === 8) names.push('last-col');
    if (r === 8) names.push('last-row');
    return names.join(' ');
  }

  // ===== Progress kept in the browser =====

  // A game is kept under its givens, so the same puzzle in another book carries on where it
  // stood. Where the browser keeps nothing (storage turned off), games last until the page
  // closes.
  var memory = {};
  function storeKey(p) { return 'clue20-book:' + p.givens; }
  function readStored(key) {
    try {
      var text = window.localStorage.getItem(key);
      return text === null ? memory[key] || null : text;
    } catch (e) {
      return memory[key] || null;
    }
  }
  function writeStored(key, text) {
    memory[key] = text;
    try {
      if (text === null) window.localStorage.removeItem(key); else window.localStorage.setItem(key, text);
    } catch (e) { /* kept in memory */ }
    if (text === null) delete memory[key];
  }

  // values: the digit in each cell, givens included, 0 when empty; marks: pencil marks, bit
  // d-1 for digit d; undo and redo: the changes, each a list of [cell, value before, marks
  // before, value after, marks after]; elapsed: milliseconds played; paused; solved: false,
  // or once solved the milliseconds it took; mistakes: digits entered wrong while instant
  // checking was on (undo does not take them back).
  function newGame(p) {
    var values = [], marks = [];
    for (var c = 0; c < 81; c++) { values.push(digitAt(p.givens, c)); marks.push(0); }
    return { values: values, marks: marks, undo: [], redo: [], elapsed: 0, paused: false, solved: false,
             mistakes: 0 };
  }

  function loadGame(p) {
    var text = readStored(storeKey(p));
    if (text) {
      try {
        var g = JSON.parse(text);
        if (g && g.values && g.values.length === 81 && g.marks && g.marks.length === 81) {
          for (var c = 0; c < 81; c++) if (digitAt(p.givens, c)) g.values[c] = digitAt(p.givens, c);
          g.undo = g.undo || [];
          g.redo = g.redo || [];
          g.elapsed = g.elapsed || 0;
          g.mistakes = g.mistakes || 0;
          return g;
        }
      } catch (e) { /* a damaged record starts the game afresh */ }
    }
    return newGame(p);
  }

  // The player's settings, kept for every book: theme ('dark', 'light', or none to follow
  // the system), instant (each digit checked as it is entered), digitFirst (a digit is
  // chosen first, then the cells it goes in).
  var settingsKey = 'clue20-book:settings';
  var settings = (function () {
    try {
      var s = JSON.parse(readStored(settingsKey));
      if (s && typeof s === 'object') return s;
    } catch (e) { /* damaged settings are the defaults */ }
    return {};
  })();
  function saveSettings() { writeStored(settingsKey, JSON.stringify(settings)); }

  // ===== The state of the page =====

  var current = -1;        // index of the puzzle shown
  var puzzle = null;       // puzzles[current]
  var game = null;
  var chosen = 0;          // the chosen cell
  var chosenDigit = 0;     // in digit-first mode, the digit chosen, 0 for none
  var pencil = false;      // pencil-mark mode
  var wrongShown = {};     // cells that Check found wrong, until they change
  var hintCells = null;    // {focus, unit, removed}: cells the shown hint names
  var runningSince = null; // performance.now() when the clock last started, or null

  var boardEl = document.getElementById('board');
  var cellEls = [];
  var statusEl = document.getElementById('status');
  var timerEl = document.getElementById('timer');
  var hintBox = document.getElementById('hint-box');
  var hintList = document.getElementById('hint-steps');
  var hintNote = document.getElementById('hint-note');

  // ===== The clock =====

  function clockShouldRun() {
    return game !== null && !game.paused && !game.solved && document.visibilityState !== 'hidden';
  }
  function elapsedNow() {
    return game.elapsed + (runningSince === null ? 0 : performance.now() - runningSince);
  }
  // Folds the running time into the game, and starts or stops the clock as the state says.
  function settleClock() {
    if (game === null) return;
    if (runningSince !== null) {
      game.elapsed += performance.now() - runningSince;
      runningSince = null;
    }
    if (clockShouldRun()) runningSince = performance.now();
    showTime();
  }
  function showTime() {
    if (game !== null) timerEl.textContent = clockText(game.solved ? game.solved : elapsedNow());
  }

  function save() {
    settleClock();
    writeStored(storeKey(puzzle), JSON.stringify(game));
    updateIndexRow(current);
  }

  // ===== Drawing the board =====

  function buildBoard() {
    for (var r = 0; r < 9; r++) {
      var row = element('div', 'row');
      row.setAttribute('role', 'row');
      for (var k = 0; k < 9; k++) {
        var c = r * 9 + k;
        var cell = element('div', 'cell');
        cell.setAttribute('role', 'gridcell');
        cell.setAttribute('tabindex', '-1');
        cell.id = 'cell-' + c;
        cell.dataset.cell = String(c);
        cell.appendChild(element('span', 'digit'));
        var marks = element('div', 'marks');
        marks.setAttribute('aria-hidden', 'true');
        for (var d = 1; d <= 9; d++) marks.appendChild(element('span'));
        cell.appendChild(marks);
        cell.addEventListener('click', onCellClick);
        row.appendChild(cell);
        cellEls.push(cell);
      }
      boardEl.appendChild(row);
    }
  }

  // Cells whose digit repeats in a row, column or box.
  function clashingCells() {
    var clash = {};
    for (var u = 0; u < 27; u++) {
      var seen = {};
      for (var k = 0; k < 9; k++) {
        var c = units[u][k], d = game.values[c];
        if (!d) continue;
        if (seen[d] !== undefined) { clash[c] = true; clash[seen[d]] = true; } else seen[d] = c;
      }
    }
    return clash;
  }

  function markDigits(m) {
    var list = [];
    for (var d = 1; d <= 9; d++) if (m & (1 << (d - 1))) list.push(String(d));
    return list;
  }

  function cellLabel(c, clash, wrong) {
    var parts = [fill(T.cell_place, { row: rowOf(c) + 1, column: colOf(c) + 1 })];
    var d = game.values[c];
    if (digitAt(puzzle.givens, c)) parts.push(fill(T.cell_given, { digit: d }));
    else if (d) parts.push(String(d));
    else if (game.marks[c]) parts.push(fill(T.cell_marks, { digits: wordList(markDigits(game.marks[c])) }));
    else parts.push(T.cell_empty);
    if (wrong) parts.push(T.cell_wrong);
    if (clash) parts.push(T.cell_clash);
    return parts.join(T.label_join);
  }

  // How many of each digit are still to place: index d for digit d, never below 0.
  function digitsLeft() {
    var left = [0, 9, 9, 9, 9, 9, 9, 9, 9, 9];
    for (var c = 0; c < 81; c++) if (game.values[c]) left[game.values[c]]--;
    return left.map(function (n) { return Math.max(0, n); });
  }

  // Whether the cell shows as wrong: found by Check until it changes, or with instant
  // checking on, whenever its digit is not the solution's.
  function shownWrong(c) {
    if (wrongShown[c]) return true;
    return !!settings.instant && game.values[c] !== 0 && !digitAt(puzzle.givens, c) &&
        game.values[c] !== digitAt(puzzle.solution, c);
  }

  function render() {
    var clash = clashingCells();
    // The digit whose cells are highlighted: the one chosen in digit-first mode, otherwise
    // the chosen cell's.
    var sameDigit = settings.digitFirst && chosenDigit ? chosenDigit : game.values[chosen];
    var focus = {}, unit = {}, removed = {};
    if (hintCells) {
      hintCells.focus.forEach(function (c) { focus[c] = true; });
      hintCells.unit.forEach(function (c) { unit[c] = true; });
      hintCells.removed.forEach(function (c) { removed[c] = true; });
    }
    for (var c = 0; c < 81; c++) {
      var el = cellEls[c], d = game.values[c];
      var given = digitAt(puzzle.givens, c) !== 0;
      var names = ['cell', edgeClasses(c)];
      if (given) names.push('given');
      if (c === chosen) names.push('chosen');
      else if (sameDigit && d === sameDigit) names.push('same');
      else if (peers[chosen].indexOf(c) >= 0) names.push('peer');
      if (focus[c]) names.push('hint-focus');
      else if (removed[c]) names.push('hint-removed');
      else if (unit[c]) names.push('hint-unit');
      var wrong = shownWrong(c);
      if (clash[c]) names.push('clash');
      if (wrong) names.push('wrong');
      el.className = names.join(' ');
      el.firstChild.textContent = d ? String(d) : '';
      var marks = d ? 0 : game.marks[c];
      for (var k = 0; k < 9; k++) el.lastChild.children[k].textContent = marks & (1 << k) ? String(k + 1) : '';
      el.setAttribute('aria-label', cellLabel(c, clash[c], wrong));
      el.setAttribute('aria-selected', c === chosen ? 'true' : 'false');
      el.setAttribute('aria-readonly', given ? 'true' : 'false');
      el.setAttribute('tabindex', c === chosen ? '0' : '-1');
    }
    document.getElementById('undo').disabled = game.undo.length === 0 || !!game.solved;
    document.getElementById('redo').disabled = game.redo.length === 0 || !!game.solved;
    var pauseButton = document.getElementById('pause');
    pauseButton.textContent = game.paused ? T.resume : T.pause;
    pauseButton.setAttribute('aria-pressed', game.paused ? 'true' : 'false');
    pauseButton.disabled = !!game.solved;
    document.getElementById('paused-cover').hidden = !game.paused;
    boardEl.setAttribute('aria-hidden', game.paused ? 'true' : 'false');
    var pencilButton = document.getElementById('pencil');
    pencilButton.setAttribute('aria-pressed', pencil ? 'true' : 'false');
    document.body.classList.toggle('pencil', pencil);
    renderPad();
    var mistakes = document.getElementById('mistakes');
    mistakes.hidden = !settings.instant;
    mistakes.textContent = fill(T.mistakes, { count: game.mistakes || 0 });
    document.getElementById('instant').setAttribute('aria-pressed', settings.instant ? 'true' : 'false');
    document.getElementById('digit-first').setAttribute('aria-pressed', settings.digitFirst ? 'true' : 'false');
    showTime();
  }

  // Each digit key with the count of that digit still to place; a digit all placed is
  // greyed out. In digit-first mode the chosen digit's key is pressed.
  function renderPad() {
    var left = digitsLeft();
    for (var d = 1; d <= 9; d++) {
      var key = padKeys[d];
      key.lastChild.textContent = String(left[d]);
      key.classList.toggle('complete', left[d] === 0);
      key.setAttribute('aria-label', fill(T.key_digit, { digit: d, left: left[d] }));
      if (settings.digitFirst) key.setAttribute('aria-pressed', chosenDigit === d ? 'true' : 'false');
      else key.removeAttribute('aria-pressed');
    }
  }

  function say(text, className) {
    statusEl.textContent = text;
    statusEl.className = className || '';
  }

  function clearHint() {
    hintCells = null;
    hintBox.hidden = true;
    hintList.textContent = '';
    hintNote.textContent = '';
  }

  // ===== Changes, undo and redo =====

  // Whether the board takes input now; says why not when it does not.
  function playable() {
    if (game.solved) { say(T.solved_play); return false; }
    if (game.paused) { say(T.paused_play); return false; }
    return true;
  }

  // Applies one change (a list of [cell, value before, marks before, value after, marks
  // after]) in the given direction (3 forward, 1 back).
  function applyChange(change, at) {
    change.forEach(function (step) {
      game.values[step[0]] = step[at];
      game.marks[step[0]] = step[at + 1];
      delete wrongShown[step[0]];
    });
  }

  function commit(change, message) {
    if (change.length === 0) return;
    applyChange(change, 3);
    game.undo.push(change);
    game.redo = [];
    afterChange(message);
  }

  function afterChange(message) {
    clearHint();
    say(message || '');
    if (isSolved()) {
      settleClock();
      game.solved = game.elapsed || 1;
      settleClock();
      say(fill(T.solved_done, { time: clockText(game.solved) }), 'solved');
    }
    save();
    render();
  }

  function isSolved() {
    for (var c = 0; c < 81; c++) if (game.values[c] !== digitAt(puzzle.solution, c)) return false;
    return true;
  }

  function undo() {
    if (!playable() || game.undo.length === 0) return;
    var change = game.undo.pop();
    applyChange(change, 1);
    game.redo.push(change);
    afterChange();
  }

  function redo() {
    if (!playable() || game.redo.length === 0) return;
    var change = game.redo.pop();
    applyChange(change, 3);
    game.undo.push(change);
    afterChange();
  }

  // Digit d into cell c: placed (its pencil marks go, and the digit leaves its peers'
  // marks), or in pencil-mark mode toggled among the cell's marks. With instant checking
  // on, a digit that is not the solution's counts as a mistake. `toggle` (a tap in
  // digit-first mode) takes the digit out again when the cell holds it already.
  function enterDigit(d, c, toggle) {
    if (!playable()) return;
    if (digitAt(puzzle.givens, c)) { say(fill(T.given_fixed, { cell: cellName(c) })); return; }
    var value = game.values[c], marks = game.marks[c];
    if (pencil) {
      if (value) { say(fill(T.clear_first, { cell: cellName(c) })); return; }
      commit([[c, 0, marks, 0, marks ^ (1 << (d - 1))]]);
      return;
    }
    if (value === d) {
      if (toggle) commit([[c, value, marks, 0, 0]]);
      return;
    }
    var change = [[c, value, marks, d, 0]];
    peers[c].forEach(function (p) {
      var m = game.marks[p];
      if (!game.values[p] && m & (1 << (d - 1))) change.push([p, 0, m, 0, m & ~(1 << (d - 1))]);
    });
    var message = '';
    if (settings.instant && d !== digitAt(puzzle.solution, c)) {
      game.mistakes = (game.mistakes || 0) + 1;
      message = fill(T.wrong_now, { cell: cellName(c), digit: d });
    }
    commit(change, message);
  }

  // Clears the chosen cell's digit, or when it has none, its pencil marks.
  function clearCell() {
    if (!playable()) return;
    var c = chosen;
    if (digitAt(puzzle.givens, c)) { say(fill(T.given_fixed, { cell: cellName(c) })); return; }
    if (game.values[c]) commit([[c, game.values[c], game.marks[c], 0, 0]]);
    else if (game.marks[c]) commit([[c, 0, game.marks[c], 0, 0]]);
  }

  // Every empty cell's pencil marks set to the digits that no digit in its row, column or
  // box rules out; one change, undone as one.
  function fillMarks() {
    if (!playable()) return;
    var change = [];
    for (var c = 0; c < 81; c++) {
      if (game.values[c]) continue;
      var m = 511;
      peers[c].forEach(function (p) { if (game.values[p]) m &= ~(1 << (game.values[p] - 1)); });
      if (m !== game.marks[c]) change.push([c, 0, game.marks[c], 0, m]);
    }
    commit(change, T.marks_filled);
    if (change.length === 0) say(T.marks_filled);
  }

  // Every pencil mark taken away; one change.
  function clearMarks() {
    if (!playable()) return;
    var change = [];
    for (var c = 0; c < 81; c++) {
      if (!game.values[c] && game.marks[c]) change.push([c, 0, game.marks[c], 0, 0]);
    }
    if (change.length === 0) say(T.no_marks);
    else commit(change, T.marks_cleared);
  }

  // A digit from the pad or the keys: in digit-first mode it becomes the chosen digit
  // (chosen again, none), otherwise it goes into the chosen cell.
  function digitPressed(d) {
    if (!settings.digitFirst) { enterDigit(d, chosen, false); return; }
    chosenDigit = chosenDigit === d ? 0 : d;
    say(chosenDigit ? fill(T.digit_chosen, { digit: d }) : '');
    render();
  }

  // A cell tapped, or Enter or Space on the chosen cell, in digit-first mode: the chosen
  // digit goes in (or comes out, when the cell holds it).
  function placeChosenDigit() {
    if (!chosenDigit) { say(T.choose_digit); return; }
    enterDigit(chosenDigit, chosen, true);
  }

  // ===== Check and hint =====

  // Entered digits that differ from the solution, in row order.
  function wrongCells() {
    var list = [];
    for (var c = 0; c < 81; c++) {
      if (game.values[c] && game.values[c] !== digitAt(puzzle.solution, c)) list.push(c);
    }
    return list;
  }

  function emptyCount() {
    var n = 0;
    for (var c = 0; c < 81; c++) if (!game.values[c]) n++;
    return n;
  }

  function check() {
    if (game.solved) { say(fill(T.solved_in, { time: clockText(game.solved) }), 'solved'); return; }
    if (game.paused) { say(T.paused_play); return; }
    var wrong = wrongCells();
    wrongShown = {};
    wrong.forEach(function (c) { wrongShown[c] = true; });
    var left = emptyCount();
    if (wrong.length === 0) {
      say(left === 1 ? T.no_wrong_one : fill(T.no_wrong_many, { left: left }));
    } else {
      say(fill(wrong.length === 1 ? T.wrong_one : T.wrong_many,
               { count: wrong.length, cells: wordList(wrong.map(cellName)) }));
    }
    render();
  }

  function isPlacement(step) { return step[1] >= 0; }

  // The hint: a wrong digit first, if there is one; otherwise the first step of the solver
  // that the board has not done, which is the first placement whose cell is still empty,
  // told together with the steps that rule digits out just before it (they are what lead
  // to it). After the last placement only the steps that rule digits out can remain, and
  // the solver went no further.
  function hint() {
    if (game.solved) { say(fill(T.solved_in, { time: clockText(game.solved) }), 'solved'); return; }
    if (game.paused) { say(T.paused_play); return; }
    clearHint();
    var lines = [], note = '', cells = { focus: [], unit: [], removed: [] };
    var wrong = wrongCells();
    if (wrong.length > 0) {
      var c = wrong[0];
      note = fill(T.hint_wrong, { cell: cellName(c), digit: game.values[c] }) +
             (wrong.length > 1 ? fill(wrong.length === 2 ? T.hint_more_one : T.hint_more_many,
                                      { count: wrong.length - 1 }) : '');
      cells.focus.push(c);
    } else {
      var steps = puzzle.steps, k = 0;
      while (k < steps.length && !(isPlacement(steps[k]) && !game.values[steps[k][1]])) k++;
      // Back over the steps that rule digits out just before it (or, when every placement
      // is done, over those at the end).
      var first = k;
      while (first > 0 && !isPlacement(steps[first - 1])) first--;
      for (var i = first; i < Math.min(k + 1, steps.length); i++) {
        var s = steps[i];
        lines.push(s[0]);
        if (isPlacement(s)) cells.focus.push(s[1]);
        if (s.length > 2 && s[2] >= 0) cells.unit = cells.unit.concat(units[s[2]]);
        if (s.length > 3) cells.focus = cells.focus.concat(s[3]);
        if (s.length > 4) cells.removed = cells.removed.concat(s[4]);
      }
      if (k === steps.length) {
        note = T.no_step_left;
      }
    }
    lines.forEach(function (line) { hintList.appendChild(element('li', '', line)); });
    hintNote.textContent = note;
    hintBox.hidden = false;
    hintCells = cells;
    render();
  }

  // ===== Pause and restart =====

  function togglePause() {
    if (game.solved) return;
    game.paused = !game.paused;
    save();
    say(game.paused ? T.paused : '');
    render();
    if (!game.paused) cellEls[chosen].focus();
  }

  function restart() {
    if (!window.confirm(fill(T.restart_ask, { number: puzzle.number }))) return;
    runningSince = null;
    game = newGame(puzzle);
    wrongShown = {};
    clearHint();
    writeStored(storeKey(puzzle), null);
    settleClock();
    updateIndexRow(current);
    say(T.restarted);
    render();
    cellEls[chosen].focus();
  }

  // ===== Choosing cells and keys =====

  function choose(c, focus) {
    chosen = c;
    render();
    if (focus) cellEls[c].focus();
  }

  function onCellClick(event) {
    choose(Number(event.currentTarget.dataset.cell), true);
    if (settings.digitFirst) placeChosenDigit();
  }

  function move(dr, dc) {
    var r = Math.min(8, Math.max(0, rowOf(chosen) + dr));
    var k = Math.min(8, Math.max(0, colOf(chosen) + dc));
    choose(r * 9 + k, true);
  }

  function togglePencil() {
    pencil = !pencil;
    say(pencil ? T.pencil_on : T.pencil_off);
    render();
  }

  var arrows = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] };

  function onKey(event) {
    if (event.altKey || game === null) return;
    var key = event.key;
    if (event.ctrlKey || event.metaKey) {
      var lower = key.toLowerCase();
      if (lower === 'z' && !event.shiftKey) undo();
      else if (lower === 'y' || (lower === 'z' && event.shiftKey)) redo();
      else return;
      event.preventDefault();
      return;
    }
    if (arrows[key]) {
      // Elsewhere the arrows scroll the page as ever.
      if (!boardEl.contains(document.activeElement)) return;
      move(arrows[key][0], arrows[key][1]);
    } else if (key >= '1' && key <= '9' && key.length === 1) {
      digitPressed(key.charCodeAt(0) - 48);
    } else if ((key === 'Enter' || key === ' ') && settings.digitFirst && boardEl.contains(document.activeElement)) {
      placeChosenDigit();
    } else if (key === '0' || key === 'Backspace' || key === 'Delete') {
      clearCell();
    } else if (key === 'p' || key === 'P') {
      togglePencil();
    } else {
      return;
    }
    event.preventDefault();
  }

  // ===== Many puzzles =====

  var indexRows = [];

  function buildIndex() {
    var body = document.getElementById('index-rows');
    puzzles.forEach(function (p, i) {
      var tr = element('tr');
      var link = element('a', '', fill(T.puzzle_link, { number: p.number }));
      link.href = '#' + p.number;
      var first = element('td');
      first.appendChild(link);
      tr.appendChild(first);
      tr.appendChild(element('td', '', p.level));
      tr.appendChild(element('td', '', p.symmetry));
      tr.appendChild(element('td', 'progress'));
      body.appendChild(tr);
      indexRows.push(tr);
      updateIndexRow(i);
    });
  }

  function updateIndexRow(i) {
    if (i < 0 || !indexRows[i]) return;
    var g = i === current ? game : null;
    if (g === null) {
      var text = readStored(storeKey(puzzles[i]));
      try { g = text ? JSON.parse(text) : null; } catch (e) { g = null; }
    }
    var words = '';
    if (g && g.solved) words = fill(T.progress_solved, { time: clockText(g.solved) });
    else if (g && g.undo && g.undo.length > 0) words = T.progress_started;
    indexRows[i].lastChild.textContent = words;
    indexRows[i].className = i === current ? 'current' : '';
  }

  function show(i) {
    if (i < 0 || i >= puzzles.length || i === current) return;
    if (game !== null) save();
    runningSince = null;
    var before = current;
    current = i;
    puzzle = puzzles[i];
    game = loadGame(puzzle);
    wrongShown = {};
    clearHint();
    chosen = 0;
    settleClock();
    var name = fill(T.puzzle_name, { number: puzzle.number, level: puzzle.level });
    document.getElementById('puzzle-name').textContent = name;
    document.getElementById('puzzle-symmetry').textContent = fill(T.symmetry_line, { symmetry: puzzle.symmetry });
    document.getElementById('puzzle-record').textContent = fill(T.record_line, { record: puzzle.record });
    document.getElementById('position').textContent = fill(T.position, { at: i + 1, count: puzzles.length });
    document.getElementById('prev').disabled = i === 0;
    document.getElementById('next').disabled = i === puzzles.length - 1;
    document.title = fill(T.page_title, { puzzle: name, title: document.getElementById('book-title').textContent });
    say(game.solved ? fill(T.solved_in, { time: clockText(game.solved) }) : '', game.solved ? 'solved' : '');
    updateIndexRow(before);
    updateIndexRow(i);
    render();
  }

  // "#7" shows the puzzle numbered 7, brought into view when the page stood elsewhere (at the index);
  // any other address leaves the puzzle as it is.
  function showFromAddress() {
    var m = /^#(\d+)$/.exec(window.location.hash);
    if (!m) return;
    show(Math.min(puzzles.length, Math.max(1, Number(m[1]) - puzzles[0].number + 1)) - 1);
    var top = boardEl.getBoundingClientRect().top;
    if (top < 0 || top > window.innerHeight / 2) window.scrollTo(0, 0);
  }

  function go(step) {
    var i = current + step;
    if (i < 0 || i >= puzzles.length) return;
    window.location.hash = '#' + puzzles[i].number;
  }

  // ===== The rules, for the screen and for paper =====

  function rulesInto(parent) {
    book.texts.rules.forEach(function (text) { parent.appendChild(element('p', '', text)); });
    var list = element('dl', 'levels');
    book.texts.levels.forEach(function (l) {
      list.appendChild(element('dt', '', l[0]));
      list.appendChild(element('dd', '', l[1]));
    });
    parent.appendChild(list);
  }

  // ===== The printed book =====

  // The paper as the book names it: width, height and margin in millimetres.
  var paper = book.paper;
  var margin = paper[2];
  var slotsFor = { 1: [1, 1], 2: [1, 2], 4: [2, 2], 6: [2, 3], 12: [3, 4] };

  // A printed grid as SVG markup, 10 units a cell: its lines, then its digits row by row,
  // so that text taken from the printed page reads in the grid's order. A solution shows
  // every digit, the givens in bold and the rest in grey.
  var gridLines = (function () {
    var thin = '', thick = '';
    for (var at = 10; at < 90; at += 10) {
      var path = 'M0 ' + at + 'H90M' + at + ' 0V90';
      if (at % 30 === 0) thick += path; else thin += path;
    }
    return '<path d="' + thin + '" stroke="#555" stroke-width="0.4" fill="none"/>' +
           '<path d="' + thick + '" stroke="#000" stroke-width="1.4" fill="none"/>' +
           '<rect x="0.9" y="0.9" width="88.2" height="88.2" stroke="#000" stroke-width="1.8" fill="none"/>';
  })();

  function printGrid(p, solution, side) {
    var markup = '<svg class="pgrid" viewBox="0 0 90 90" width="' + side.toFixed(2) + 'mm" height="' +
        side.toFixed(2) + 'mm" role="img" aria-label="' + (solution ? T.print_solution : T.print_puzzle) + '">' +
        gridLines;
    for (var c = 0; c < 81; c++) {
      var given = digitAt(p.givens, c);
      var shown = solution ? digitAt(p.solution, c) : given;
      if (!shown) continue;
      markup += '<text x="' + (colOf(c) * 10 + 5) + '" y="' + (rowOf(c) * 10 + 5.3) + '" text-anchor="middle"' +
          ' dominant-baseline="central" font-size="6.2"' + (given ? ' font-weight="700"' : '') +
          ' fill="' + (given || !solution ? '#000' : '#555') + '">' + shown + '</text>';
    }
    return markup + '</svg>';
  }

  // Pages of `per` grids each, laid out as the PDF book lays them.
  function printPages(root, per, solutions) {
    var width = paper[0] - 2 * margin, height = paper[1] - 2 * margin - 4;
    var shape = slotsFor[per] || slotsFor[6];
    var top = solutions ? 10 : 0;
    var slotW = width / shape[0], slotH = (height - top) / shape[1];
    var captionH = solutions ? 6 : 9;
    var side = Math.min(slotW * 0.86, (slotH - captionH) * 0.9);
    for (var first = 0; first < puzzles.length; first += per) {
      var sheet = element('section', 'sheet' + (solutions ? ' solutions' : ''));
      sheet.style.height = height + 'mm';
      if (solutions) sheet.appendChild(element('h2', '', book.texts.solutions));
      var slots = element('div', 'slots');
      slots.style.gridTemplateColumns = 'repeat(' + shape[0] + ', ' + slotW.toFixed(2) + 'mm)';
      slots.style.gridTemplateRows = 'repeat(' + shape[1] + ', ' + slotH.toFixed(2) + 'mm)';
      for (var i = first; i < Math.min(first + per, puzzles.length); i++) {
        var slot = element('div', 'slot');
        slot.innerHTML = printGrid(puzzles[i], solutions, side);
        var caption = element('div', 'caption', solutions ? String(puzzles[i].number) : puzzles[i].caption);
        caption.style.fontSize = (solutions ? 7.5 : Math.min(12, Math.max(9, slotW * 0.12))) + 'pt';
        slot.appendChild(caption);
        slots.appendChild(slot);
      }
      sheet.appendChild(slots);
      root.appendChild(sheet);
    }
  }

  // The book as the PDF book prints it: a title page (with a title), how to play (unless
  // left out), the puzzles, the solutions, the index; each part starts a page, and every page
  // but the title page has its number at the foot, where the browser draws page margins.
  function buildPrint() {
    // A sheet built through the style-sheet API, not a style element: the page's policy lets
    // no inline style apply but its own, named by its digest, and this one depends on the paper.
    var pageRules = new CSSStyleSheet();
    pageRules.replaceSync('@page { size: ' + paper[0] + 'mm ' + paper[1] + 'mm; margin: ' + margin + 'mm; ' +
        '@bottom-center { content: counter(page); font: 9pt system-ui, sans-serif; color: #555; } }\n' +
        '@page title { @bottom-center { content: none; } }');
    document.adoptedStyleSheets = document.adoptedStyleSheets.concat([pageRules]);
    var root = document.getElementById('print');
    root.lang = book.lang;
    if (book.title) {
      var titleSheet = element('section', 'sheet title-sheet');
      titleSheet.appendChild(element('h1', '', book.title));
      titleSheet.appendChild(element('p', '', book.texts.titleLine));
      root.appendChild(titleSheet);
    }
    if (book.rules) {
      var rules = element('section', 'sheet');
      rules.appendChild(element('h2', '', book.texts.howToPlay));
      rulesInto(rules);
      rules.appendChild(element('p', '', book.texts.solutionsFrom));
      root.appendChild(rules);
    }
    printPages(root, slotsFor[book.perPage] ? book.perPage : 6, false);
    printPages(root, 12, true);
    // The index from the printed numbers to the records, its heading row on every page.
    var index = element('section', 'sheet print-index');
    index.appendChild(element('h2', '', book.texts.index));
    var table = element('table'), head = element('tr');
    book.texts.indexColumns.forEach(function (name) { head.appendChild(element('th', '', name)); });
    table.appendChild(element('thead')).appendChild(head);
    var body = table.appendChild(element('tbody'));
    puzzles.forEach(function (p) {
      var row = body.appendChild(element('tr'));
      [String(p.number), p.level, p.score, p.record].forEach(function (text) {
        row.appendChild(element('td', '', text));
      });
    });
    index.appendChild(table);
    root.appendChild(index);
  }

  // ===== Start =====

  // The pad: keys 1 to 9, each with the count of its digit still to place, then the key
  // that clears the chosen cell.
  var padKeys = [];
  function buildPad() {
    var pad = document.getElementById('pad');
    function key(text, label, action, className) {
      var b = element('button', className);
      b.appendChild(element('span', 'key-digit', text));
      b.type = 'button';
      b.setAttribute('aria-label', label);
      // The pad leaves the focus on the grid, so typing carries on where it was.
      b.addEventListener('mousedown', function (event) { event.preventDefault(); });
      b.addEventListener('click', action);
      pad.appendChild(b);
      return b;
    }
    for (var d = 1; d <= 9; d++) {
      (function (digit) {
        padKeys[digit] = key(String(digit), '', function () { digitPressed(digit); }, 'digit-key');
        padKeys[digit].appendChild(element('span', 'key-left'));
        padKeys[digit].lastChild.setAttribute('aria-hidden', 'true');
      })(d);
    }
    key('⌫', T.key_clear, clearCell, 'clear-key');
  }

  // ===== Settings =====

  // The theme: the one chosen with the switch, or the system's; the page follows a change
  // of the system's while none is chosen.
  var systemDark = window.matchMedia ? window.matchMedia('(prefers-color-scheme: dark)') : null;
  function applyTheme() {
    var dark = settings.theme ? settings.theme === 'dark' : !!(systemDark && systemDark.matches);
    document.documentElement.dataset.theme = dark ? 'dark' : 'light';
    document.getElementById('dark').setAttribute('aria-pressed', dark ? 'true' : 'false');
  }
  function toggleDark() {
    settings.theme = document.documentElement.dataset.theme === 'dark' ? 'light' : 'dark';
    saveSettings();
    applyTheme();
  }
  function toggleInstant() {
    settings.instant = !settings.instant;
    saveSettings();
    say(settings.instant ? T.instant_on : T.instant_off);
    render();
  }
  function toggleDigitFirst() {
    settings.digitFirst = !settings.digitFirst;
    chosenDigit = 0;
    saveSettings();
    say(settings.digitFirst ? T.digit_first_on : T.digit_first_off);
    render();
  }

  applyTheme();
  if (systemDark && systemDark.addEventListener) systemDark.addEventListener('change', applyTheme);
  buildBoard();
  buildPad();
  document.getElementById('rules-name').textContent = book.texts.howToPlay;
  buildIndex();
  rulesInto(document.querySelector('#rules .rules-text'));
  buildPrint();
  document.getElementById('prev').addEventListener('click', function () { go(-1); });
  document.getElementById('next').addEventListener('click', function () { go(1); });
  document.getElementById('pause').addEventListener('click', togglePause);
  document.getElementById('pencil').addEventListener('click', togglePencil);
  document.getElementById('undo').addEventListener('click', undo);
  document.getElementById('redo').addEventListener('click', redo);
  document.getElementById('check').addEventListener('click', check);
  document.getElementById('hint').addEventListener('click', hint);
  document.getElementById('restart').addEventListener('click', restart);
  document.getElementById('fill-marks').addEventListener('click', fillMarks);
  document.getElementById('clear-marks').addEventListener('click', clearMarks);
  document.getElementById('digit-first').addEventListener('click', toggleDigitFirst);
  document.getElementById('instant').addEventListener('click', toggleInstant);
  document.getElementById('dark').addEventListener('click', toggleDark);
  document.addEventListener('keydown', onKey);
  document.addEventListener('visibilitychange', function () { if (game) save(); });
  window.addEventListener('pagehide', function () { if (game) save(); });
  window.addEventListener('hashchange', showFromAddress);
  window.setInterval(function () { if (game) showTime(); }, 250);
  // Time played is written down now and then, so that a browser that closes without
  // notice loses little of it.
  window.setInterval(function () { if (clockShouldRun()) save(); }, 10000);
  show(0);
  showFromAddress();
  document.body.dataset.ready = 'true';
})();
