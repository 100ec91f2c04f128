// Under load the 3D view draws fewer pixels: a phone's 3x page without a GPU cannot draw
// the view at the screen's seven million pixels a second and more. The view has a canvas
// of its own under the interface's, which keeps every pixel of the screen; the page
// watches the match's frames, and while their median misses 60 frames a second the view's
// pixels per point step down (2, 1.5, 1) and the browser scales its canvas up. It never
// steps back up within a visit. The game reads the cap as Module.kitesSceneRatio.
(function () {
  var kSteps = [2, 1.5, 1];
  var kFrames = 60;        // frames a median is taken over
  var kSlowFactor = 1.25;  // a median this much over 60 frames a second is too slow
  var times = [];
  // Windows of frames in a row at one size: a check waits for one before it measures.
  window.kitesResolutionKept = 0;
  function view() { return document.getElementById("kites-scene"); }
  function tick(t) {
    requestAnimationFrame(tick);
    // Only the running match's frames count: not the loading, the menu (no 3D view), nor
    // a tab coming back.
    var c = view();
    if (!Module.kitesFrames || Module.kitesFrames < 30 || document.hidden || !c ||
        c.style.visibility !== "visible" || !c.clientWidth) {
      times = [];
      return;
    }
    times.push(t);
    if (times.length <= kFrames) return;
    var d = times.slice(1).map(function (x, i) { return x - times[i]; }).sort(function (a, b) { return a - b; });
    times = [];
    // Against 60 frames a second, not the fastest frame seen: on a page whose every frame
    // is slow, that would be slow too and the view would stay too large.
    var median = d[d.length >> 1], now = c.width / c.clientWidth;
    var next = kSteps.filter(function (s) { return s < now - 0.01; })[0];
    if (median <= (1000 / 60) * kSlowFactor || next === undefined) {
      ++window.kitesResolutionKept;
      return;
    }
    Module.kitesSceneRatio = next;
    window.kitesResolutionKept = 0;
    console.log("kites: frames took " + median.toFixed(1) + " ms with the 3D view at " +
                now.toFixed(2) + "x: it now draws at " + next + "x");
  }
  requestAnimationFrame(tick);
})();
