// Watches the slideshow blocks of the fixture page and writes what it saw into <pre id="result">,
// one "PASS: ..." or "FAIL: ..." line per check, then "done". The page's hash picks the run:
//   #moving    scripts on: first slide, the move after the interval, buttons, dots, keys, pauses
//   #calm      reduced motion asked for: no move by itself, no sliding, the buttons still work
//   #noscript  the blocks without their scripts: the first slide and no controls
//   #shot      nothing is checked; the page is left as it loads, for a screenshot
// Chromium runs the page in virtual time, where timers fire on time but CSS transitions stand
// still, so a check first notes whether a transition is running and then finishes it.
(function () {
  var mode = location.hash.slice(1);
  // The slideshows' own timers start as their scripts run, before the pictures have loaded and
  // so before the checks begin: when the first block first moves is taken from the moment this
  // script runs (in the page's head, just before theirs), however long loading takes.
  var start = performance.now();
  var firstMove = null; // { at: ms after start, sliding: whether a transition ran }
  var results = [];
  var problems = [];
  var first = 'vm280x192n5-1';
  var second = 'vm280x192n5-2';
  var fluid = 'vmxn5-3';

  // Anything that goes wrong on the page: script errors, failed pictures, console errors.
  window.addEventListener('error', function (e) {
    var target = e.target && e.target.tagName ? e.target.tagName + ' ' + (e.target.src || '') : '';
    problems.push('error: ' + (e.message || target));
  }, true);
  window.addEventListener('unhandledrejection', function (e) { problems.push('rejection: ' + e.reason); });
  ['error', 'warn'].forEach(function (level) {
    var original = console[level];
    console[level] = function () {
      problems.push('console.' + level + ': ' + [].join.call(arguments, ' '));
      return original.apply(console, arguments);
    };
  });

  function check(name, ok, detail) {
    results.push((ok ? 'PASS: ' : 'FAIL: ') + name + (ok ? '' : ' (' + detail + ')'));
  }
  function equal(name, actual, expected) {
    check(name, actual === expected, 'got ' + JSON.stringify(actual) + ', expected ' + JSON.stringify(expected));
  }
  function root(p) { return document.getElementById(p); }
  function part(p, name) { return root(p).querySelector('.' + p + '-' + name); }
  function track(p) { return part(p, 'track'); }
  function slides(p) { return [].slice.call(track(p).children); }

  // Finishes any transition on the track; tells whether one was running.
  function settle(p) {
    var running = track(p).getAnimations().filter(function (a) { return a.playState === 'running'; });
    running.forEach(function (a) { a.finish(); });
    return running.length > 0;
  }
  // The numbers (from 1) of the slides that overlap the frame, e.g. "2".
  function inView(p) {
    var frame = root(p).getBoundingClientRect();
    return slides(p).map(function (slide, i) {
      var r = slide.getBoundingClientRect();
      return r.right > frame.left + 1 && r.left < frame.right - 1 ? String(i + 1) : '';
    }).filter(Boolean).join(',');
  }
  // The picture drawn at the frame's centre, as the visitor sees it.
  function pictureSeen(p) {
    var frame = root(p).getBoundingClientRect();
    var element = document.elementFromPoint(frame.left + frame.width / 2, frame.top + frame.height / 3);
    return element && element.tagName === 'IMG' ? element.getAttribute('src') : String(element && element.tagName);
  }
  // The title strip drawn just above the frame's bottom edge.
  function titleSeen(p) {
    var frame = root(p).getBoundingClientRect();
    var element = document.elementFromPoint(frame.left + 40, frame.bottom - 6);
    return element && element.className === p + '-title' ? element.textContent : String(element && element.className);
  }
  function shown(p) { settle(p); return inView(p) + ' ' + pictureSeen(p); }
  function slide(n) { return String(n) + ' p' + n + '.svg'; }
  function drawn(element) {
    return !element.hidden && getComputedStyle(element).display !== 'none' && element.getClientRects().length > 0;
  }
  function key(p, name) {
    root(p).dispatchEvent(new KeyboardEvent('keydown', { key: name, bubbles: true, cancelable: true }));
  }
  function size(p) {
    var r = root(p).getBoundingClientRect();
    return Math.round(r.width) + 'x' + Math.round(r.height);
  }

  function startChecks(scripted) {
    [first, second, fluid].forEach(function (p) {
      equal(p + ': three slides from the loop', slides(p).length, 3);
      equal(p + ': the first slide shows first', shown(p), slide(1));
      equal(p + ': the first title shows in the strip', titleSeen(p), '第一篇：春天的花');
    });
    equal('the first block is 280 by 192', size(first), '280x192');
    equal('the block without sizes fills its 300px column at 35:24', size(fluid), '300x206');
    var pictures = [].slice.call(document.images);
    check('every picture loaded', pictures.length === 9 && pictures.every(function (img) {
      return img.complete && img.naturalWidth > 0;
    }), pictures.length + ' pictures');
    var controls = [part(first, 'prev'), part(first, 'next'), part(first, 'dots')];
    if (scripted) {
      check('the controls show', controls.every(drawn), controls.map(drawn).join(','));
      var dots = [].slice.call(part(first, 'dots').children);
      equal('one dot per slide, the first current', dots.map(function (d) {
        return d.getAttribute('aria-current');
      }).join(','), 'true,false,false');
      equal('slides out of view are hidden from screen readers', slides(first).map(function (s) {
        return s.getAttribute('aria-hidden');
      }).join(','), 'false,true,true');
    } else {
      check('no controls without the script', !controls.some(drawn), controls.map(drawn).join(','));
    }
  }

  document.addEventListener('DOMContentLoaded', function () {
    var watched = document.getElementById(first);
    if (!watched || mode !== 'moving') return;
    var observer = new MutationObserver(function () {
      if (firstMove || track(first).style.transform === 'translateX(0%)' || !track(first).style.transform) return;
      firstMove = {
        at: performance.now() - start,
        sliding: track(first).getAnimations().some(function (a) { return a.playState === 'running'; }) ||
          getComputedStyle(track(first)).transitionDuration !== '0s'
      };
    });
    observer.observe(track(first), { attributes: true, attributeFilter: ['style'] });
  });

  var steps = {
    moving: [
      [50, function () { startChecks(true); }],
      [3800, function () {
        // Loading may have taken long enough for the move to have come already: then its time
        // tells whether it came only after the interval.
        if (firstMove)
          check('nothing moves before the interval', firstMove.at >= 3900, 'moved after ' + Math.round(firstMove.at) + ' ms');
        else
          equal('nothing moves before the interval', shown(first), slide(1));
      }],
      [300, function () {
        check('the move slides', firstMove ? firstMove.sliding : settle(first), 'no transition running');
        equal('the second slide shows after the interval', shown(first), slide(2));
        equal('its title shows in the strip', titleSeen(first), '第二篇：夏日 & 海');
        equal('the second block moved on too', shown(second), slide(2));
        part(first, 'next').click();
      }],
      [100, function () {
        equal('the next button moves on', shown(first), slide(3));
        equal('the other block stays where it was', shown(second), slide(2));
        equal('the dots follow', [].map.call(part(first, 'dots').children, function (d) {
          return d.getAttribute('aria-current');
        }).join(','), 'false,false,true');
        key(first, 'ArrowRight');
      }],
      [100, function () {
        equal('Right after the last goes back to the first', shown(first), slide(1));
        key(first, 'ArrowLeft');
      }],
      [100, function () {
        equal('Left goes back to the last', shown(first), slide(3));
        part(first, 'prev').click();
      }],
      [100, function () {
        equal('the previous button goes back', shown(first), slide(2));
        part(first, 'dots').children[0].click();
      }],
      [100, function () {
        equal('a dot picks its slide', shown(first), slide(1));
        root(first).dispatchEvent(new MouseEvent('mouseenter'));
      }],
      [4500, function () {
        equal('no move while the pointer is over it', shown(first), slide(1));
        root(first).dispatchEvent(new MouseEvent('mouseleave'));
      }],
      [4100, function () {
        equal('it moves on once the pointer leaves', shown(first), slide(2));
        root(first).focus();
        equal('the frame takes the focus', document.activeElement, root(first));
      }],
      [4500, function () {
        equal('no move while the focus is in it', shown(first), slide(2));
        root(first).blur();
      }],
      [4100, function () { equal('it moves on once the focus leaves', shown(first), slide(3)); }]
    ],
    calm: [
      [50, function () {
        check('reduced motion is asked for', matchMedia('(prefers-reduced-motion: reduce)').matches, 'not asked');
        startChecks(true);
      }],
      [8200, function () {
        equal('no move by itself', shown(first), slide(1));
        part(first, 'next').click();
      }],
      [50, function () {
        check('the move does not slide', !settle(first), 'a transition is running');
        equal('the next button still moves on', shown(first), slide(2));
      }]
    ],
    noscript: [
      [50, function () { startChecks(false); }],
      [4500, function () { equal('nothing moves', shown(first), slide(1)); }]
    ],
    shot: []
  }[mode];

  function finish() {
    check('no error on the page', problems.length === 0, problems.join('; '));
    var out = document.getElementById('result');
    out.textContent = results.join('\n') + '\ndone\n';
  }
  function run(i) {
    if (i === steps.length) return finish();
    setTimeout(function () {
      try {
        steps[i][1]();
      } catch (e) {
        results.push('FAIL: step ' + (i + 1) + ' threw ' + e);
      }
      run(i + 1);
    }, steps[i][0]);
  }
  window.addEventListener('load', function () {
    if (!steps) return results.push('FAIL: unknown run ' + mode);
    if (mode !== 'shot') run(0);
  });
})();
