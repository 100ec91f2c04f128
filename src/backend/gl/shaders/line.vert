// String segments as quads widened on screen: never thinner than uMinPixels.
precision highp float;
#include "fog.glsl"
layout(location = 0) in vec3 aA;
layout(location = 1) in vec3 aB;
layout(location = 2) in vec3 aCorner;  // x: side -1/+1, y: end 0/1, z: world radius
layout(location = 3) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
uniform vec2 uViewport;
uniform float uNear;
uniform float uMinPixels;
uniform vec3 uFogColor;
out vec4 vColor;
void main() {
  vec4 va = uView * vec4(aA, 1.0);
  vec4 vb = uView * vec4(aB, 1.0);
  vColor = aColor;
  float n = uNear * 1.01;
  if (va.z < n && vb.z < n) {
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    return;
  }
  if (va.z < n) va = mix(va, vb, (n - va.z) / (vb.z - va.z));
  if (vb.z < n) vb = mix(vb, va, (n - vb.z) / (va.z - vb.z));
  vec4 ca = uProj * va;
  vec4 cb = uProj * vb;
  vec2 halfPx = uViewport * 0.5;
  vec2 d = (cb.xy / cb.w - ca.xy / ca.w) * halfPx;
  float len = length(d);
  vec2 dir = len > 1e-4 ? d / len : vec2(1.0, 0.0);
  vec2 nrm = vec2(-dir.y, dir.x);
  bool atB = aCorner.y > 0.5;
  vec4 c = atB ? cb : ca;
  vec4 v = atB ? vb : va;
  float radiusPx = aCorner.z * uProj[1][1] * halfPx.y / v.z;
  float w = max(radiusPx, uMinPixels * 0.5);
  vec2 off = nrm * aCorner.x * w + dir * (atB ? 1.0 : -1.0) * w * 0.5;
  c.xy += off / halfPx * c.w;
  float fog = clamp(fogAt(v.xyz), 0.0, 0.85);  // the eye is at the view's origin
  vColor.rgb = mix(aColor.rgb, uFogColor, fog);
  gl_Position = c;
}
