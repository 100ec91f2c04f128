// Meshes: flat faces get the same light at every pixel, so the light, the ambient and
// the haze are worked out per vertex; a pixel adds at most one shadow lookup.
precision highp float;
#include "fog.glsl"
#include "shadow_coord.glsl"
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform vec4 uColor;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uFogMax;
uniform float uTwoSided;  // open meshes light the side the camera sees
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
out vec3 vBase;  // ambient share, hazed
out vec3 vSun;   // sunlit share, hazed: what a shadow takes away
out vec3 vHaze;
out vec2 vUv;
out vec3 vLight;
out float vAlpha;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(uModel) * aNormal);
  vLight = shadowCoord(w.xyz, n);
  if (uTwoSided > 0.5 && dot(n, uCamPos - w.xyz) < 0.0) n = -n;
  float ndl = max(dot(n, -uLightDir), 0.0);
  vec3 amb = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float fog = min(fogAt(w.xyz - uCamPos), uFogMax);
  vBase = uColor.rgb * amb * (1.0 - fog);
  vSun = uColor.rgb * uLightColor * (ndl * (1.0 - fog));
  vAlpha = uColor.a;
  vHaze = uFogColor * fog;
  vUv = aUv;
  gl_Position = uViewProj * w;
}
