// Under load the canvas draws fewer pixels than the screen has: a phone's 3x page without
// a GPU cannot draw, read back and scale seven million pixels a second and more. The
// page watches its frames; while their median misses 60 frames a second the canvas's
// pixel ratio steps down (3, 2, 1.5, 1) and the browser scales the canvas up. It never
// steps back up within a visit. The game reads the ratio through devicePixelRatio,
// which this caps; the screen's own ratio still sets the page's layout.
(function () {
  var own = Object.getOwnPropertyDescriptor(window, "devicePixelRatio") ||
            Object.getOwnPropertyDescriptor(Object.getPrototypeOf(window), "devicePixelRatio");
  if (!own || !own.get) return;
  function screenRatio() { return own.get.call(window) || 1; }
  var cap = Infinity;
  Object.defineProperty(window, "devicePixelRatio", {
    configurable: true,
    get: function () { return Math.min(screenRatio(), cap); },
  });
  var kSteps = [2, 1.5, 1];
  var kFrames = 60;        // frames a median is taken over
  var kSlowFactor = 1.25;  // a median this much over 60 frames a second is too slow
  var times = [];
  // Windows of frames in a row at one ratio: a check waits for one before it measures.
  window.kitesResolutionKept = 0;
  function tick(t) {
    requestAnimationFrame(tick);
    // Only the game's running frames count: not the loading, nor a tab coming back.
    if (!Module.kitesFrames || Module.kitesFrames < 30 || document.hidden) {
      times = [];
      return;
    }
    times.push(t);
    if (times.length <= kFrames) return;
    var d = times.slice(1).map(function (x, i) { return x - times[i]; }).sort(function (a, b) { return a - b; });
    times = [];
    // Against 60 frames a second, not the fastest frame seen: on a page whose every frame
    // is slow, that would be slow too and the canvas would stay too large.
    var median = d[d.length >> 1], now = window.devicePixelRatio;
    var next = kSteps.filter(function (s) { return s < now; })[0];
    if (median <= (1000 / 60) * kSlowFactor || next === undefined) {
      ++window.kitesResolutionKept;
      return;
    }
    cap = next;
    window.kitesResolutionKept = 0;
    console.log("kites: frames took " + median.toFixed(1) + " ms at " + now +
                "x: the canvas now draws at " + next + "x");
    window.dispatchEvent(new Event("resize"));  // the game takes the canvas's new size
  }
  requestAnimationFrame(tick);
})();
