// The sky behind everything: a dome coloured per vertex, drawn after the opaque things
// at the far plane so that only uncovered pixels pay for it.
precision highp float;
#include "sky_color.glsl"
layout(location = 0) in vec3 aDir;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uDistance;
out vec3 vColor;
void main() {
  vColor = skyColor(aDir);
  gl_Position = uViewProj * vec4(uCamPos + aDir * uDistance, 1.0);
  gl_Position.z = gl_Position.w * 0.9999999;  // behind the hills, inside the far plane
}
