// Distant hills: bands of directions placed just in front of the far plane.
precision highp float;
layout(location = 0) in vec4 aDir;  // xyz: direction, w: 0 at the foot, 1 at the crest
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uDistance;
out float vT;
void main() {
  vT = aDir.w;
  gl_Position = uViewProj * vec4(uCamPos + aDir.xyz * uDistance, 1.0);
  gl_Position.z = gl_Position.w * 0.9999995;
}
