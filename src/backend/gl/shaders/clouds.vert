// Clouds as solid meshes whose colour fades into the sky's at their rims: no texel and
// no blending per pixel, and the sky is not drawn under them.
precision highp float;
#include "sky_color.glsl"
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;  // rgb, and a: how much of it covers the sky
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uOpacity;
out vec3 vColor;
void main() {
  vec4 w = uModel * vec4(aPos, 0.0, 1.0);
  vColor = mix(skyColor(normalize(w.xyz - uCamPos)), aColor.rgb, aColor.a * uOpacity);
  gl_Position = uViewProj * w;
  gl_Position.z = gl_Position.w * 0.9999999;  // the sky's depth: the hills stand in front
}
