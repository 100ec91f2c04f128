// Under load the page draws fewer pixels a frame: a phone's 3x page without a GPU cannot
// draw, read back and compose the screen's seven million pixels a second and more. The
// 3D view has a canvas of its own under the interface's, which keeps every pixel of the
// screen. The page watches the match's frames; while their median misses 60 frames a
// second the view's pixels per point step down (2, 1.5, 1), the browser scaling its
// canvas up, and after those the interface's changes are drawn every second, third,
// then fourth frame (the view still every frame): in software compositing each new frame
// of a canvas is read back whole, and the interface's has every pixel of the screen. It
// never steps back up within a visit. The game reads the caps as Module.kitesSceneRatio
// and Module.kitesInterfaceStride.
(function () {
  var kSteps = [2, 1.5, 1];
  var kMaxStride = 4;      // the interface's changes at 15 a second at the least
  var kFrames = 60;        // frames a median is taken over
  var kSlowFactor = 1.25;  // a median this much over 60 frames a second is too slow
  var times = [];
  // Windows of frames in a row without a step: a check waits for one before it measures.
  window.kitesResolutionKept = 0;
  function tick(t) {
    requestAnimationFrame(tick);
    // Only the running match's frames count: not the loading, the menu (no 3D view), nor
    // a tab coming back.
    var c = document.getElementById("kites-scene");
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
    var stride = Module.kitesInterfaceStride || 1;
    if (median <= (1000 / 60) * kSlowFactor || (next === undefined && stride >= kMaxStride)) {
      ++window.kitesResolutionKept;
      return;
    }
    window.kitesResolutionKept = 0;
    var took = "kites: frames took " + median.toFixed(1) + " ms with the 3D view at " + now.toFixed(2) + "x: ";
    if (next !== undefined) {
      Module.kitesSceneRatio = next;
      console.log(took + "it now draws at " + next + "x");
    } else {
      Module.kitesInterfaceStride = stride + 1;
      console.log(took + "the interface now draws its changes every " + (stride + 1) + " frames");
    }
  }
  requestAnimationFrame(tick);
})();
